#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "acoustics/reflection_points.h"
#include "optimizer/optimization_results.h"
#include "views/grp_view.h"
#include "views/test_data_view_support.h"

namespace tessaly {
namespace {

using test::char_width;
using test::view_fixture;

const rectangle screen_area{0, 0, 1000, 700};

// Title line (heading font, 21 pixels), then the rule 3 steps below and 3 more: where the
// column headings of a rectangle with this top are written when the fonts have no leading.
constexpr int heading_cell = 21;
constexpr int normal_cell = 16;
int column_heading_y(int top) { return top + heading_cell + 3 + 3; }

constexpr int side = 0;   // (x, z)
constexpr int plan = 1;   // (x, y)
constexpr int front = 2;  // (y, z)
constexpr int floor_wall = 1;

// One independent loudspeaker unless a test adds more; every point 1 m along its wall.
struct grp_case {
    optimization_results results{};
    room_configuration configuration{};

    grp_case() {
        configuration.room_dimensions[0] = 6.0f;
        configuration.room_dimensions[1] = 4.0f;
        configuration.room_dimensions[2] = 3.0f;
        configuration.independent_count = 1;
        configuration.dependent_count = 0;
        for (auto& row : results.best_reflection_points)
            for (auto& plane : row)
                for (float& v : plane) v = 1.0f;
        results.evaluations_recorded = 1;
    }
    void set(int loudspeaker, int plane, int wall, float metres) {
        results.best_reflection_points[loudspeaker][plane][wall] = metres;
    }
    grp_view_source source() const { return grp_view_source{&results, &configuration}; }
};

// The pieces written at a column's left (every line of a column starts there), title aside.
std::vector<recorded_text> column_pieces(const recording_canvas& r, int left) {
    std::vector<recorded_text> found;
    for (const recorded_text& t : r.texts())
        if (t.x == left && t.font.weight != weight_bold) found.push_back(t);
    return found;
}

std::vector<std::string> column_texts(const recording_canvas& r, int left) {
    std::vector<std::string> texts;
    for (const recorded_text& t : column_pieces(r, left)) texts.push_back(t.text);
    return texts;
}

// The texts written after `line` in a column, up to the next wall line (one without " =").
std::vector<std::string> values_under(const std::vector<std::string>& column, const std::string& line) {
    std::vector<std::string> values;
    std::size_t i = 0;
    while (i < column.size() && column[i] != line) ++i;
    for (++i; i < column.size() && column[i].find(" =") != std::string::npos; ++i) values.push_back(column[i]);
    return values;
}

int width_of(const std::string& text) { return recording_canvas::characters(text) * char_width; }

// The title is centred in the heading font, a text-pen rule spans the rectangle under it, and
// the three column headings follow underlined on one line at the columns' lefts.
TEST(grp_view, title_rule_and_column_headings) {
    view_fixture f;
    grp_case c;
    draw_grp_view(f.context(screen_area), c.source());

    const auto title = test::find(f.target, "Geometric reflection point data");
    ASSERT_TRUE(title.has_value());
    EXPECT_EQ(title->x, (1000 - width_of("Geometric reflection point data")) / 2);
    EXPECT_EQ(title->y, 0);
    EXPECT_EQ(title->font.weight, weight_bold);

    const std::vector<recorded_line> rules = test::straight_lines(f.target);
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0].x0, 0);
    EXPECT_EQ(rules[0].x1, 1000);
    EXPECT_EQ(rules[0].y0, heading_cell + 3);
    EXPECT_EQ(rules[0].y1, heading_cell + 3);
    EXPECT_EQ(rules[0].pen_value.colour_value, f.colours.text_pen.colour_value);

    const struct {
        const char* text;
        int x;
    } expected_headings[] = {
        {"xz plane - Side elevation", 0}, {"xy plane - plan", 334}, {"yz plane - Front elevation", 668}};
    for (const auto& e : expected_headings) {
        const auto heading = test::find(f.target, e.text);
        ASSERT_TRUE(heading.has_value()) << e.text;
        EXPECT_EQ(heading->x, e.x) << e.text;
        EXPECT_EQ(heading->y, column_heading_y(0)) << e.text;
        EXPECT_EQ(heading->font.underline, 1) << e.text;
    }
}

// With one loudspeaker each of the twelve wall lines is followed by exactly its one value, as
// the axis letter, " =" and the length, one normal line apart, in the order of the walls.
TEST(grp_view, one_loudspeaker_one_value_under_each_wall) {
    view_fixture f;
    grp_case c;
    const float values[reflection_planes][plane_walls] = {
        {1.25f, 2.5f, 0.75f, 3.125f}, {1.5f, 2.25f, 0.5f, 4.75f}, {0.625f, 1.75f, 2.875f, 3.5f}};
    for (int p = 0; p < reflection_planes; ++p)
        for (int k = 0; k < plane_walls; ++k) c.set(0, p, k, values[p][k]);
    draw_grp_view(f.context(screen_area), c.source());

    const std::vector<std::string> expected_columns[reflection_planes] = {
        {"xz plane - Side elevation", "front wall absorb/diffuse", "z =1.25", "floor absorb/diffuse", "x =2.5",
         "rear wall diffuse", "z =0.75", "ceiling absorb", "x =3.125"},
        {"xy plane - plan", "front wall absorb/diffuse", "y =1.5", "left wall absorb", "x =2.25", "rear wall diffuse",
         "y =0.5", "right wall absorb", "x =4.75"},
        {"yz plane - Front elevation", "left wall absorb", "z =0.625", "floor absorb/diffuse", "y =1.75",
         "right wall absorb", "z =2.875", "ceiling absorb", "y =3.5"}};
    const int lefts[reflection_planes] = {0, 334, 668};
    for (int p = 0; p < reflection_planes; ++p) {
        EXPECT_EQ(column_texts(f.target, lefts[p]), expected_columns[p]) << "column " << p;
        const std::vector<recorded_text> pieces = column_pieces(f.target, lefts[p]);
        for (std::size_t i = 0; i < pieces.size(); ++i)
            EXPECT_EQ(pieces[i].y, column_heading_y(0) + static_cast<int>(i) * normal_cell) << pieces[i].text;
    }
}

// Values are remembered per projection and wall: equal values on different walls are each
// listed.
TEST(grp_view, equal_values_on_different_walls_all_listed) {
    view_fixture f;
    grp_case c;  // every point 1 m along its wall
    c.configuration.independent_count = 2;
    draw_grp_view(f.context(screen_area), c.source());

    int values = 0;
    for (const std::string& text : f.target.text_strings())
        if (text.find(" =") != std::string::npos) ++values;
    EXPECT_EQ(values, reflection_planes * plane_walls);
}

// A stereo pair mirrored about the room's centre line, the listener on it: in the side
// elevation the two loudspeakers' points coincide and each wall lists one value, while the
// front elevation, which sees them apart, lists two floor points. The count is independent
// plus dependent loudspeakers.
TEST(grp_view, symmetric_pair_coincident_points_listed_once) {
    view_fixture f;
    grp_case c;
    c.configuration.independent_count = 1;
    c.configuration.dependent_count = 1;
    const float listener[3] = {3.0f, 2.0f, 1.2f};
    const float left_speaker[3] = {1.0f, 1.0f, 0.8f};
    const float right_speaker[3] = {1.0f, 3.0f, 0.8f};
    find_reflection_points(c.results.best_reflection_points[0], left_speaker, listener,
                           c.configuration.room_dimensions);
    find_reflection_points(c.results.best_reflection_points[1], right_speaker, listener,
                           c.configuration.room_dimensions);
    draw_grp_view(f.context(screen_area), c.source());

    const std::vector<std::string> side_column = column_texts(f.target, 0);
    EXPECT_EQ(side_column.size(), 9u);
    EXPECT_EQ(values_under(side_column, "floor absorb/diffuse"), std::vector<std::string>{"x =1.8"});
    EXPECT_EQ(values_under(column_texts(f.target, 668), "floor absorb/diffuse"),
              (std::vector<std::string>{"y =1.4", "y =2.6"}));
    EXPECT_EQ(values_under(column_texts(f.target, 334), "left wall absorb"),
              (std::vector<std::string>{"x =1.667", "x =2.2"}));
}

// A second loudspeaker's floor point at `offset_m` from the first's: listed only when it lies
// at least half a millimetre away.
struct tolerance_row {
    const char* name;
    float offset_m;
    std::vector<std::string> expected;
};

void PrintTo(const tolerance_row& r, std::ostream* os) { *os << r.name; }

class grp_view_tolerance : public testing::TestWithParam<tolerance_row> {};

const tolerance_row tolerance_rows[] = {
    {"equal", 0.0f, {"x =2"}},
    {"0.4 mm above", 0.0004f, {"x =2"}},
    {"0.4 mm below", -0.0004f, {"x =2"}},
    {"0.6 mm above", 0.0006f, {"x =2", "x =2.001"}},
    {"0.6 mm below", -0.0006f, {"x =2", "x =1.999"}},
};

TEST_P(grp_view_tolerance, second_floor_point) {
    view_fixture f;
    grp_case c;
    c.configuration.independent_count = 2;
    c.set(0, side, floor_wall, 2.0f);
    c.set(1, side, floor_wall, 2.0f + GetParam().offset_m);
    draw_grp_view(f.context(screen_area), c.source());
    EXPECT_EQ(values_under(column_texts(f.target, 0), "floor absorb/diffuse"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(rows, grp_view_tolerance, testing::ValuesIn(tolerance_rows), [](const auto& row) {
    std::string n = row.param.name;
    for (char& ch : n)
        if (ch == ' ' || ch == '.') ch = '_';
    return n;
});

// A point is compared with every value already listed for its wall, not only the last one.
TEST(grp_view, near_any_earlier_value_skipped) {
    view_fixture f;
    grp_case c;
    c.configuration.independent_count = 2;
    c.configuration.dependent_count = 1;
    c.set(0, side, floor_wall, 2.0f);
    c.set(1, side, floor_wall, 3.0f);
    c.set(2, side, floor_wall, 2.0003f);
    draw_grp_view(f.context(screen_area), c.source());
    EXPECT_EQ(values_under(column_texts(f.target, 0), "floor absorb/diffuse"),
              (std::vector<std::string>{"x =2", "x =3"}));
}

// Values are length texts in the units the preferences choose: metres without a unit, or feet
// and inches.
struct units_row {
    const char* name;
    int32_t metric_units;
    float metres;
    const char* expected;
};

void PrintTo(const units_row& r, std::ostream* os) { *os << r.name; }

class grp_view_units : public testing::TestWithParam<units_row> {};

const units_row units_rows[] = {
    {"metres", 1, 1.5f, "x =1.5"},
    {"metres_from_ten", 1, 12.5f, "x =12.5"},
    {"feet", 0, 1.5f, "x =4'11.1\""},
    {"feet_three_metres", 0, 3.0f, "x =9'10.1\""},
};

TEST_P(grp_view_units, floor_value_text) {
    view_fixture f(GetParam().metric_units);
    grp_case c;
    c.set(0, side, floor_wall, GetParam().metres);
    draw_grp_view(f.context(screen_area), c.source());
    EXPECT_EQ(values_under(column_texts(f.target, 0), "floor absorb/diffuse"),
              std::vector<std::string>{GetParam().expected});
}

INSTANTIATE_TEST_SUITE_P(rows, grp_view_units, testing::ValuesIn(units_rows),
                         [](const auto& row) { return std::string(row.param.name); });

// In a column 99 pixels wide (12 characters of 8) a wall line breaks at its last space that
// fits, and a word longer than the column at the character that no longer fits; each
// continuation starts at the column's left one line lower, and the column's next line follows
// the last piece. The wrapped heading pushes only its own column down.
TEST(grp_view, long_wall_line_wraps_inside_its_column) {
    view_fixture f;
    grp_case c;
    c.set(0, side, 0, 2.5f);
    const rectangle narrow{0, 0, 300, 400};  // columns 0..99, 101..199, 201..300
    draw_grp_view(f.context(narrow), c.source());

    const int y0 = column_heading_y(0);
    const struct {
        const char* text;
        int y;
    } expected_side[] = {
        {"xz plane -", y0},
        {"Side", y0 + normal_cell},
        {"elevation", y0 + 2 * normal_cell},
        {"front wall", y0 + 3 * normal_cell},
        {"absorb/diffu", y0 + 4 * normal_cell},
        {"se", y0 + 5 * normal_cell},
        {"z =2.5", y0 + 6 * normal_cell},
    };
    const std::vector<recorded_text> pieces = column_pieces(f.target, 0);
    ASSERT_GE(pieces.size(), std::size(expected_side));
    for (std::size_t i = 0; i < std::size(expected_side); ++i) {
        EXPECT_EQ(pieces[i].text, expected_side[i].text);
        EXPECT_EQ(pieces[i].y, expected_side[i].y) << pieces[i].text;
    }

    // The plan column's heading takes two lines, so its wall line starts a line higher.
    const std::vector<recorded_text> plan_pieces = column_pieces(f.target, 101);
    ASSERT_GE(plan_pieces.size(), 5u);
    EXPECT_EQ(plan_pieces[0].text, "xy plane -");
    EXPECT_EQ(plan_pieces[1].text, "plan");
    EXPECT_EQ(plan_pieces[2].text, "front wall");
    EXPECT_EQ(plan_pieces[2].y, y0 + 2 * normal_cell);
}

// The external leading of the heading font lengthens the title line, that of the normal font
// spaces the rule and every column line.
TEST(grp_view, external_leading_in_line_heights_and_rule) {
    view_fixture f;
    f.target.set_external_leading(2);
    grp_case c;
    draw_grp_view(f.context(screen_area), c.source());

    const std::vector<recorded_line> rules = test::straight_lines(f.target);
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0].y0, heading_cell + 2 + 3 * 2);
    const std::vector<recorded_text> pieces = column_pieces(f.target, 0);
    ASSERT_GE(pieces.size(), 3u);
    const int headings_y = heading_cell + 2 + 6 * 2;
    EXPECT_EQ(pieces[0].y, headings_y);
    EXPECT_EQ(pieces[1].y, headings_y + normal_cell + 2);
    EXPECT_EQ(pieces[2].y, headings_y + 2 * (normal_cell + 2));
}

// Column lefts and rights: a third of the width each (integer division), the first ending a
// pixel short of it, the second a pixel short of a third from the right, each next starting
// two pixels on. The rights show in where the headings and the first wall lines break.
struct columns_row {
    const char* name;
    rectangle area;
    int lefts[reflection_planes];
    int rights[reflection_planes];
};

void PrintTo(const columns_row& r, std::ostream* os) { *os << r.name; }

class grp_view_columns : public testing::TestWithParam<columns_row> {};

const columns_row columns_rows[] = {
    // Widths 200, 199, 200: 25 characters fit in the outer columns, 24 in the middle one.
    {"width_603", {0, 0, 603, 600}, {0, 202, 403}, {200, 401, 603}},
    // Widths 199, 200, 199.
    {"width_602_negative_left", {-20, 0, 582, 500}, {-20, 181, 383}, {179, 381, 582}},
    {"offset", {37, 10, 640, 600}, {37, 239, 440}, {237, 438, 640}},
    {"all_negative", {-700, 0, -97, 500}, {-700, -498, -297}, {-500, -299, -97}},
    {"narrow", {0, 0, 260, 400}, {0, 87, 175}, {85, 173, 260}},
    {"width_1001", {5, 0, 1006, 700}, {5, 339, 674}, {337, 672, 1006}},
};

// The first line of `text` in a column of `fitting` characters: up to the last space that
// lets it fit, or cut after `fitting` characters when its first word is longer.
std::string first_line(const std::string& text, int fitting) {
    const std::size_t limit = static_cast<std::size_t>(std::max(fitting, 1));
    if (text.size() <= limit) return text;
    const std::size_t space = text.rfind(' ', limit);
    return space == std::string::npos || space == 0 ? text.substr(0, limit) : text.substr(0, space);
}

TEST_P(grp_view_columns, lefts_rights_and_nothing_outside) {
    const columns_row& row = GetParam();
    view_fixture f(0);  // feet and inches: the longest value texts
    grp_case c;
    c.configuration.independent_count = 2;
    for (int j = 0; j < 2; ++j)
        for (int p = 0; p < reflection_planes; ++p)
            for (int k = 0; k < plane_walls; ++k) c.set(j, p, k, 0.37f * (j + 1) + 1.1f * k + 0.9f * p);
    draw_grp_view(f.context(row.area), c.source());

    const char* headings[reflection_planes] = {"xz plane - Side elevation", "xy plane - plan",
                                               "yz plane - Front elevation"};
    const char* first_walls[reflection_planes] = {"front wall absorb/diffuse", "front wall absorb/diffuse",
                                                  "left wall absorb"};
    const int heading_y = column_heading_y(row.area.top);
    for (int p = 0; p < reflection_planes; ++p) {
        const std::vector<recorded_text> pieces = column_pieces(f.target, row.lefts[p]);
        ASSERT_GE(pieces.size(), 2u) << "column " << p;
        const int fitting = (row.rights[p] - row.lefts[p]) / char_width;
        EXPECT_EQ(pieces[0].y, heading_y) << "column " << p;
        EXPECT_EQ(pieces[0].text, first_line(headings[p], fitting)) << "column " << p;
        const std::string wall = first_walls[p];
        bool found_wall = false;
        for (const recorded_text& t : pieces)
            if (t.text == first_line(wall, fitting)) found_wall = true;
        EXPECT_TRUE(found_wall) << "column " << p;
        for (const recorded_text& t : pieces) EXPECT_LE(t.x + width_of(t.text), row.rights[p]) << t.text;
    }

    // Every piece, the title included, starts at a column's left or lies inside the
    // rectangle, and nothing reaches past either side.
    for (const recorded_text& t : f.target.texts()) {
        EXPECT_GE(t.x, row.area.left) << t.text;
        EXPECT_LE(t.x + width_of(t.text), row.area.right) << t.text;
        if (t.font.weight != weight_bold) {
            EXPECT_TRUE(t.x == row.lefts[0] || t.x == row.lefts[1] || t.x == row.lefts[2]) << t.text;
        }
    }
    for (const recorded_line& l : f.target.lines()) {
        EXPECT_GE(std::min(l.x0, l.x1), row.area.left);
        EXPECT_LE(std::max(l.x0, l.x1), row.area.right);
    }
}

INSTANTIATE_TEST_SUITE_P(rows, grp_view_columns, testing::ValuesIn(columns_rows),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tessaly
