#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "config/units.h"
#include "optimizer/optimization_results.h"
#include "views/coordinate_line.h"
#include "views/data_view.h"
#include "views/test_data_view_support.h"

namespace tessaly {
namespace {

using test::view_fixture;

const rectangle screen_area{0, 0, 1000, 700};

// A 6 x 4 x 3 m room with one unnamed independent loudspeaker and no dependent ones; the
// run has recorded evaluations, and its best arrangement puts the loudspeaker at (1, 1, 0.8)
// and the listener at (3, 2, 1.2).
struct data_view_case {
    optimization_results results{};
    room_configuration configuration{};
    speaker_name_list names{};
    int32_t solutions_found = 0;

    data_view_case() {
        configuration.room_dimensions[0] = 6.0f;
        configuration.room_dimensions[1] = 4.0f;
        configuration.room_dimensions[2] = 3.0f;
        configuration.independent_count = 1;
        configuration.dependent_count = 0;
        set_best(0, 1.0f, 1.0f, 0.8f);
        set_listener(3.0f, 2.0f, 1.2f);
        results.errors[result_worst] = 12.5f;
        results.errors[result_best] = 0.5f;
        results.errors[result_current] = 3.0f;
        results.history_count = 1;
        results.evaluations_recorded = 1;
        set_speaker_name(names, 0, "Unnamed");
        set_speaker_name(names, 1, "Left front");
        set_speaker_name(names, 2, "Right front");
        set_speaker_name(names, 3, "ABCDEFGHIJKLMNOPQRSTUVWX");  // the longest a name can be
        names.speaker_name_count = 4;
    }
    void set_best(int loudspeaker, float x, float y, float z) {
        float* v = &results.positions[result_best][3 * loudspeaker];
        v[0] = x;
        v[1] = y;
        v[2] = z;
    }
    void set_listener(float x, float y, float z) { set_best(configuration.independent_count, x, y, z); }
    // Adds a dependent loudspeaker that follows independent loudspeaker 1.
    void add_dependent(int32_t flags, float dx, float dy, float dz, int32_t name_index = 0) {
        dependent_driver& d = configuration.dependent[configuration.dependent_count++];
        d.controlling_driver = 1;
        d.displacement[0] = dx;
        d.displacement[1] = dy;
        d.displacement[2] = dz;
        d.mode_flags = flags;
        d.name_index = name_index;
    }
    data_view_source source() const { return data_view_source{&results, solutions_found, &configuration, &names}; }
};

bool has_line(const recording_canvas& r, const std::string& line) {
    for (const std::string& l : test::written_lines(r))
        if (l == line) return true;
    return false;
}

// The title is centred at the top in the bold heading font, followed by a rule.
TEST(data_view, title_centred_in_heading_font_then_separator) {
    view_fixture f;
    data_view_case c;
    draw_data_view(f.context(screen_area), c.source());

    const auto title = test::find(f.target, "Optimization data");
    ASSERT_TRUE(title.has_value());
    const int width = static_cast<int>(std::strlen("Optimization data")) * test::char_width;
    EXPECT_EQ(title->x, (screen_area.left + screen_area.right - width) / 2);
    EXPECT_EQ(title->y, screen_area.top);
    EXPECT_EQ(title->font.weight, weight_bold);
    ASSERT_FALSE(test::straight_lines(f.target).empty());
    const recorded_line rule = test::straight_lines(f.target).front();
    EXPECT_GT(rule.y0, title->y);
    EXPECT_EQ(rule.x0, screen_area.left);
    EXPECT_EQ(rule.x1, screen_area.right);
    EXPECT_EQ(rule.pen_value.colour_value, f.colours.text_pen.colour_value);
}

// The three error values are written with 5 significant digits, one per line.
TEST(data_view, error_values_one_line_each) {
    view_fixture f;
    data_view_case c;
    c.results.errors[result_best] = 1.234567f;
    draw_data_view(f.context(screen_area), c.source());

    const std::vector<std::string> lines = test::written_lines(f.target);
    const std::vector<std::string> expected = {
        "Optimization data",
        "Best value so far: 1.2346",
        "Worst value so far: 12.5",
        "Last computed value: 3",
        "0 solutions found ",
        "Listener and Loudspeaker Coordinates for best solution so far: ",
        "Listener position: (3,2,1.2 ) m",
        "Independent loudspeaker 1: ( 1,1,0.8 ) m",
    };
    EXPECT_EQ(lines, expected);
}

// Consecutive lines of the normal font are one line height (16 pixels here) apart.
TEST(data_view, normal_lines_one_line_height_apart) {
    view_fixture f;
    data_view_case c;
    draw_data_view(f.context(screen_area), c.source());
    const auto best = test::find(f.target, "Best value so far: 0.5");
    const auto worst = test::find(f.target, "Worst value so far: 12.5");
    const auto last = test::find(f.target, "Last computed value: 3");
    ASSERT_TRUE(best && worst && last);
    EXPECT_EQ(worst->y - best->y, 16);
    EXPECT_EQ(last->y - worst->y, 16);
    EXPECT_EQ(best->x, screen_area.left);
}

// Line heights include the font's external leading, and the rules are spaced in steps of it.
TEST(data_view, external_leading_in_line_heights_and_rules) {
    view_fixture f;
    constexpr int leading = 2;
    f.target.set_external_leading(leading);
    data_view_case c;
    draw_data_view(f.context(screen_area), c.source());

    constexpr int heading_line = 21 + leading;
    constexpr int normal_line = 16 + leading;
    const std::vector<recorded_line> rules = test::straight_lines(f.target);
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].y0, heading_line + 3 * leading);
    const auto best = test::find(f.target, "Best value so far: 0.5");
    const auto worst = test::find(f.target, "Worst value so far: 12.5");
    const auto solutions = test::find(f.target, "0 solutions found ");
    ASSERT_TRUE(best && worst && solutions);
    EXPECT_EQ(best->y, heading_line + 6 * leading);
    EXPECT_EQ(worst->y - best->y, normal_line);
    EXPECT_EQ(rules[1].y0, solutions->y + normal_line + 3 * leading);
    const auto heading = test::find(f.target, "Listener and Loudspeaker Coordinates for best solution so far: ");
    ASSERT_TRUE(heading.has_value());
    EXPECT_EQ(heading->y, rules[1].y0 + 3 * leading);
}

struct solutions_row {
    const char* name;
    int32_t solutions_found;
    const char* expected;
};
void PrintTo(const solutions_row& row, std::ostream* os) { *os << row.name; }

const solutions_row solutions_rows[] = {
    {"none", 0, "0 solutions found "},
    {"one_digit", 9, "9 solutions found "},
    {"two_digit_field_from_ten", 10, "10 solutions found "},
    {"two_digits", 42, "42 solutions found "},
    {"wider_than_the_field", 123, "123 solutions found "},
};

class data_view_solutions : public testing::TestWithParam<solutions_row> {};

// Below 10 the count is written as it is, from 10 on in a field of at least two characters.
TEST_P(data_view_solutions, count_line) {
    view_fixture f;
    data_view_case c;
    c.solutions_found = GetParam().solutions_found;
    draw_data_view(f.context(screen_area), c.source());
    EXPECT_TRUE(has_line(f.target, GetParam().expected)) << GetParam().expected;
}
INSTANTIATE_TEST_SUITE_P(rows, data_view_solutions, testing::ValuesIn(solutions_rows),
                         [](const auto& row) { return std::string(row.param.name); });

// The heading of the coordinates is underlined, the coordinate lines are not.
TEST(data_view, coordinates_heading_underlined) {
    view_fixture f;
    data_view_case c;
    draw_data_view(f.context(screen_area), c.source());
    const auto heading = test::find(f.target, "Listener and Loudspeaker Coordinates for best solution so far: ");
    const auto listener = test::find(f.target, "Listener position: (");
    ASSERT_TRUE(heading && listener);
    EXPECT_EQ(heading->font.underline, 1);
    EXPECT_EQ(listener->font.underline, 0);
    EXPECT_EQ(listener->y - heading->y, 16);
}

struct label_row {
    const char* name;
    bool dependent;
    int number;
    int32_t name_index;
    const char* expected;
};
void PrintTo(const label_row& row, std::ostream* os) { *os << row.name; }

const label_row label_rows[] = {
    {"unnamed_independent", false, 1, 0, "Independent loudspeaker 1: ( "},
    {"unnamed_dependent", true, 2, 0, "Dependent loudspeaker 2: ( "},
    {"named_independent", false, 1, 1, "Left front (ILS1): ( "},
    {"named_dependent", true, 1, 2, "Right front (DLS1): ( "},
    {"name_of_24_characters", false, 2, 3, "ABCDEFGHIJKLMNOPQRSTUVWX (ILS2): ( "},
    {"index_beyond_the_table", false, 3, max_names, "Independent loudspeaker 3: ( "},
};

class data_view_labels : public testing::TestWithParam<label_row> {};

// A loudspeaker with a name is labelled by it and its kind and number, one without by the
// generic wording.
TEST_P(data_view_labels, label) {
    data_view_case c;
    const label_row& row = GetParam();
    EXPECT_EQ(loudspeaker_label(row.dependent, row.number, row.name_index, c.names), row.expected);
}
INSTANTIATE_TEST_SUITE_P(rows, data_view_labels, testing::ValuesIn(label_rows),
                         [](const auto& row) { return std::string(row.param.name); });

// Named and unnamed loudspeakers of both kinds appear in order: independent ones first,
// then the dependent ones numbered from 1.
TEST(data_view, loudspeakers_listed_independent_then_dependent) {
    view_fixture f;
    data_view_case c;
    c.configuration.independent_count = 2;
    c.configuration.independent[0].name_index = 1;
    c.configuration.independent[1].name_index = 0;
    c.set_best(0, 1.0f, 1.0f, 0.8f);
    c.set_best(1, 1.0f, 3.0f, 0.8f);
    c.set_listener(3.0f, 2.0f, 1.2f);
    c.add_dependent(displaced, 0.0f, 0.0f, 0.5f, 2);
    c.add_dependent(displaced, 0.0f, 0.0f, 1.0f, 0);
    draw_data_view(f.context(screen_area), c.source());

    const std::vector<std::string> lines = test::written_lines(f.target);
    ASSERT_GE(lines.size(), 5u);
    const std::vector<std::string> tail(lines.end() - 5, lines.end());
    const std::vector<std::string> expected = {
        "Listener position: (3,2,1.2 ) m",          "Left front (ILS1): ( 1,1,0.8 ) m",
        "Independent loudspeaker 2: ( 1,3,0.8 ) m", "Right front (DLS1): ( 1,1,1.3 ) m",
        "Dependent loudspeaker 2: ( 1,1,1.8 ) m",
    };
    EXPECT_EQ(tail, expected);
}

struct dependent_row {
    const char* name;
    int32_t flags;
    float displacement[3];
    float controlling[3];
    const char* expected_line;
};
void PrintTo(const dependent_row& row, std::ostream* os) { *os << row.name; }

// Room 6 x 4 x 3 m, listener at (3, 2, 1.2).
const dependent_row dependent_rows[] = {
    {"mirrored_in_y_about_the_room_centre",
     mirror_y,
     {0, 0, 0},
     {1.0f, 1.0f, 0.8f},
     "Dependent loudspeaker 1: ( 1,3,0.8 ) m"},
    {"mirrored_in_y_about_the_listener",
     mirror_y | mirror_about_listener,
     {0, 0, 0},
     {1.0f, 1.25f, 0.8f},
     "Dependent loudspeaker 1: ( 1,2.75,0.8 ) m"},
    {"displaced_then_mirrored",
     displaced | mirror_y,
     {0, 0.5f, 0.25f},
     {1.0f, 1.0f, 0.8f},
     "Dependent loudspeaker 1: ( 1,2.5,1.05 ) m"},
    {"mirrored_in_x_and_y_about_the_listener",
     mirror_x | mirror_y | mirror_about_listener,
     {0, 0, 0},
     {1.0f, 1.0f, 0.8f},
     "Dependent loudspeaker 1: ( 5,3,0.8 ) m"},
    // The controlling loudspeaker stands 2.5 m from the listener at its height; raised by
    // 1.5 m at that distance, the centre loudspeaker stands 2 m in front of the listener, on
    // the centre line.
    {"centre_front", centre_front, {0, 0, 1.5f}, {1.0f, 0.5f, 1.2f}, "Dependent loudspeaker 1: ( 1,2,2.7 ) m"},
};

class data_view_dependent : public testing::TestWithParam<dependent_row> {};

// A dependent loudspeaker is shown at the position its rule derives from the controlling
// loudspeaker, the listener and the room.
TEST_P(data_view_dependent, derived_position) {
    const dependent_row& row = GetParam();
    view_fixture f;
    data_view_case c;
    c.set_best(0, row.controlling[0], row.controlling[1], row.controlling[2]);
    c.add_dependent(row.flags, row.displacement[0], row.displacement[1], row.displacement[2]);
    draw_data_view(f.context(screen_area), c.source());
    EXPECT_EQ(test::written_lines(f.target).back(), row.expected_line);
}
INSTANTIATE_TEST_SUITE_P(rows, data_view_dependent, testing::ValuesIn(dependent_rows),
                         [](const auto& row) { return std::string(row.param.name); });

// In feet and inches the coordinates follow the length format and the closing bracket has
// no unit.
TEST(data_view, feet_and_inches) {
    view_fixture f(0);
    data_view_case c;
    c.set_best(0, 0.6096f, 0.4572f, 3.048f);
    c.set_listener(4.267f, 1.14f, 2.0f);
    draw_data_view(f.context(screen_area), c.source());
    EXPECT_TRUE(has_line(f.target, "Listener position: (14'0\",3'8.9\",6'6.7\" )"));
    EXPECT_TRUE(has_line(f.target, "Independent loudspeaker 1: ( 2'0\",1'6\",10'0\" )"));
}

// The same arrangement in metres closes each coordinate line with " ) m".
TEST(data_view, metres) {
    view_fixture f(1);
    data_view_case c;
    c.set_best(0, 0.6096f, 0.4572f, 3.048f);
    c.set_listener(4.267f, 1.14f, 12.5f);
    draw_data_view(f.context(screen_area), c.source());
    EXPECT_TRUE(has_line(f.target, "Listener position: (4.267,1.14,12.5 ) m"));
    EXPECT_TRUE(has_line(f.target, "Independent loudspeaker 1: ( 0.6096,0.4572,3.048 ) m"));
}

struct no_solution_row {
    const char* name;
    void (*arrange)(data_view_case&);
};
void PrintTo(const no_solution_row& row, std::ostream* os) { *os << row.name; }

// A run that recorded no evaluation: its start reset the errors and emptied the history, and
// the positions are still the previous run's.
void run_without_evaluation(data_view_case& c) {
    c.solutions_found = 0;
    reset_run_results(c.results);
}
// Before the first run every result is zero and the history empty.
void before_the_first_run(data_view_case& c) {
    c.solutions_found = 0;
    c.results = optimization_results{};
}

const no_solution_row no_solution_rows[] = {
    {"after_a_run_without_evaluation", run_without_evaluation},
    {"before_the_first_run", before_the_first_run},
};

class data_view_no_solution : public testing::TestWithParam<no_solution_row> {};

// Without a recorded evaluation the view says that no solution was found, in the normal font
// under the title's rule, and shows neither error values nor coordinates.
TEST_P(data_view_no_solution, says_so_without_values_or_coordinates) {
    view_fixture f;
    data_view_case c;
    GetParam().arrange(c);
    draw_data_view(f.context(screen_area), c.source());

    EXPECT_EQ(test::written_lines(f.target),
              (std::vector<std::string>{"Optimization data", "No solution found so far"}));
    const auto line = test::find(f.target, "No solution found so far");
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->x, screen_area.left);
    EXPECT_EQ(line->y, 21 + 6 * 1);  // the title line, then the rule's three steps either side
    EXPECT_EQ(std::abs(line->font.height), 16);
    EXPECT_EQ(line->font.underline, 0);
    EXPECT_EQ(test::straight_lines(f.target).size(), 1u);  // the rule under the title alone
}
INSTANTIATE_TEST_SUITE_P(rows, data_view_no_solution, testing::ValuesIn(no_solution_rows),
                         [](const auto& row) { return std::string(row.param.name); });

// The first evaluation of a run brings the values and the coordinates back.
TEST(data_view, first_evaluation_shows_values_and_coordinates) {
    view_fixture f;
    data_view_case c;
    reset_run_results(c.results);
    c.results.errors[result_best] = c.results.errors[result_worst] = 0.5f;
    c.results.errors[result_current] = 0.5f;
    c.results.history_count = 1;
    c.results.evaluations_recorded = 1;
    draw_data_view(f.context(screen_area), c.source());
    EXPECT_FALSE(f.target.wrote("No solution found so far"));
    EXPECT_TRUE(has_line(f.target, "Best value so far: 0.5"));
    EXPECT_TRUE(has_line(f.target, "Listener position: (3,2,1.2 ) m"));
}

// The data view draws inside a rectangle that does not start at the origin (a printed page).
TEST(data_view, offset_rectangle) {
    view_fixture f;
    data_view_case c;
    const rectangle page{100, 50, 900, 1200};
    draw_data_view(f.context(page), c.source());
    const auto title = test::find(f.target, "Optimization data");
    const auto listener = test::find(f.target, "Listener position: (");
    ASSERT_TRUE(title && listener);
    EXPECT_EQ(title->y, page.top);
    EXPECT_EQ(listener->x, page.left);
    for (const recorded_text& t : f.target.texts()) {
        EXPECT_GE(t.x, page.left) << t.text;
        EXPECT_LE(t.x + static_cast<int>(t.text.size()) * test::char_width, page.right) << t.text;
    }
}

// With seats, each seat's offset and its own error parameter for the best arrangement follow
// the coordinates, one line a seat in the user's units.
TEST(data_view, seat_errors_after_the_coordinates) {
    struct row {
        const char* name;
        int metric_units;
        std::vector<std::string> seat_lines;
    };
    const row rows[] = {
        {"metres",
         1,
         {"Seat 1 (0, 0.6, 0) error parameter for best solution so far: 1.2345",
          "Seat 2 (0, -0.6, 0) error parameter for best solution so far: 0.75",
          "Seat 3 (-0.9, 0, -0.1) error parameter for best solution so far: 2"}},
        {"feet_and_inches",
         0,
         {"Seat 1 (0'0\", 1'11.6\", 0'0\") error parameter for best solution so far: 1.2345",
          "Seat 2 (0'0\", -1'11.6\", 0'0\") error parameter for best solution so far: 0.75",
          "Seat 3 (-2'11.4\", 0'0\", -0'3.9\") error parameter for best solution so far: 2"}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        view_fixture f(r.metric_units);
        data_view_case c;
        c.configuration.seats.count = 3;
        const float offsets[3][3] = {{0, 0.6f, 0}, {0, -0.6f, 0}, {-0.9f, 0, -0.1f}};
        const float errors[3] = {1.23449f, 0.75f, 2.0f};
        for (int k = 0; k < 3; ++k) {
            for (int axis = 0; axis < 3; ++axis) c.configuration.seats.offset[k][axis] = offsets[k][axis];
            c.results.seat_errors[result_best][k] = errors[k];
            // The other arrangements' seat errors are not the best's.
            c.results.seat_errors[result_worst][k] = 99.0f;
            c.results.seat_errors[result_current][k] = 98.0f;
        }
        draw_data_view(f.context(screen_area), c.source());
        const std::vector<std::string> lines = test::written_lines(f.target);
        ASSERT_GE(lines.size(), 3u);
        const std::vector<std::string> last(lines.end() - 3, lines.end());
        EXPECT_EQ(last, r.seat_lines);
        EXPECT_EQ(lines[lines.size() - 4].rfind("Independent loudspeaker 1: (", 0), 0u);
    }
}

// Before a run has a result the seats are not listed either.
TEST(data_view, no_seat_lines_without_a_result) {
    view_fixture f;
    data_view_case c;
    c.configuration.seats.count = 1;
    c.configuration.seats.offset[0][1] = 0.6f;
    c.results.evaluations_recorded = 0;
    c.results.history_count = 0;
    draw_data_view(f.context(screen_area), c.source());
    for (const std::string& line : test::written_lines(f.target)) EXPECT_EQ(line.find("Seat"), std::string::npos);
}

}  // namespace
}  // namespace tessaly
