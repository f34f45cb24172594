#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "acoustics/reflection_points.h"
#include "config/startup_data.h"
#include "config/units.h"
#include "define/wizards.h"
#include "optimizer/optimization_results.h"
#include "optimizer/positions.h"
#include "views/no_solution.h"
#include "views/recorded_calls_text.h"
#include "views/room_view.h"
#include "views/test_data_view_support.h"
#include "views/view_sources.h"
#include "views/wizard_choices.h"

namespace tessaly {
namespace {

using test::view_fixture;

// The fixture's fonts come from a 16-pixel base: the heading is 21 pixels high, both small
// fonts 12, and the recorder reports no external leading. So the title takes 21 pixels, its
// rule adds nothing, and S = R = 12.
constexpr int title_bottom = 21;
constexpr int small_line = 12;

// A 6 x 4 x 3 m room: the layout needs L + W = 10 m across and H + W = 7 m up.
constexpr float room_length = 6.0f;
constexpr float room_width = 4.0f;
constexpr float room_height = 3.0f;

// 1000 x 700 on the screen: the drawing stops at trunc(700 x 442 / 460) = 672, leaving
// 672 - 21 - 4 x 12 = 603 pixels up and 1000 - 4 x 12 = 952 across. 603 / 7 < 952 / 10, so
// the height sets the scale and the drawing is centred across.
const rectangle height_limited_area{0, 0, 1000, 700};
constexpr double height_limited_scale = 603.0 / 7.0;
constexpr int height_limited_pad = 45;  // trunc((952 - 10 x 603 / 7) / 2)

// 1000 x 1400: the limit is trunc(1400 x 442 / 460) = 1345, 1276 pixels up; 952 / 10 is now
// the smaller, so the width sets the scale and the drawing is centred vertically.
const rectangle width_limited_area{0, 0, 1000, 1400};
constexpr double width_limited_scale = 952.0 / 10.0;
constexpr int width_limited_pad = 304;  // trunc((1276 - 7 x 95.2) / 2)

// One loudspeaker; the three arrangements each put it and the listener somewhere else.
struct room_case {
    optimization_results results{};
    room_configuration configuration{};
    int32_t only_best = 0;
    view_options options{};

    room_case() {
        configuration.room_dimensions[0] = room_length;
        configuration.room_dimensions[1] = room_width;
        configuration.room_dimensions[2] = room_height;
        configuration.independent_count = 1;
        configuration.dependent_count = 0;
        for (int which = 0; which < 3; ++which) {
            set_loudspeaker(which, 0, 1.0f + which, 1.0f, 0.8f);
            set_listener(which, 3.0f, 2.0f, 1.2f);
        }
        results.evaluations_recorded = 1;
    }
    void set_loudspeaker(int which, int i, float x, float y, float z) {
        float* v = &results.positions[which][3 * i];
        v[0] = x;
        v[1] = y;
        v[2] = z;
    }
    void set_listener(int which, float x, float y, float z) {
        set_loudspeaker(which, configuration.independent_count, x, y, z);
    }
    void add_dependent(int32_t flags, float dx, float dy, float dz) {
        dependent_driver& d = configuration.dependent[configuration.dependent_count++];
        d.controlling_driver = 1;
        d.displacement[0] = dx;
        d.displacement[1] = dy;
        d.displacement[2] = dz;
        d.mode_flags = flags;
    }
    room_view_source source() const { return room_view_source{&results, &configuration, only_best, nullptr, options}; }
};

struct drawn {
    std::vector<canvas_call> outlines;  // closed five-point outlines: frames and symbols
    std::vector<canvas_call> markers;   // three-point chevrons
};

drawn shapes(const recording_canvas& r) {
    drawn d;
    for (const canvas_call& c : test::polylines(r)) {
        if (c.xs.size() == 5) d.outlines.push_back(c);
        if (c.xs.size() == 3) d.markers.push_back(c);
    }
    return d;
}

// The frames are the first three outlines, drawn side elevation, plan, front elevation.
rectangle frame_of(const drawn& d, int index) {
    const canvas_call& c = d.outlines.at(static_cast<std::size_t>(index));
    return {c.xs[0], c.ys[0], c.xs[2], c.ys[2]};
}
constexpr int side = 0;
constexpr int plan = 1;
constexpr int front = 2;
constexpr int frame_count = 3;

bool same_pen(const pen& a, const pen& b) { return a.style == b.style && a.colour_value == b.colour_value; }

drawn draw(view_fixture& f, const room_case& c, const rectangle& area, int font_set_index = font_set_screen) {
    draw_room_view(f.context(area), font_set_index, c.source());
    return shapes(f.target);
}

struct layout_row {
    const char* name;
    rectangle area;
    int font_set_index;
    rectangle side_frame, plan_frame, front_frame;  // left, top, right, bottom
};
void PrintTo(const layout_row& row, std::ostream* os) { *os << row.name; }

// Frames worked out by hand from the scales above: side elevation from xl + S to
// trunc(6 scale + xl + S) across and from trunc(B - 2R - 3 scale) to B - 2R up; the plan over
// it from y0 + R to trunc(4 scale + y0 + R); the front elevation ending at xr - S, 4 scale wide.
const layout_row layout_rows[] = {
    // scale 86.14: xl = 45, xr = 955, y0 = 21, B = 672.
    {"height_limited_centred_across",
     height_limited_area,
     font_set_screen,
     {57, 389, 573, 648},
     {57, 33, 573, 377},
     {598, 389, 943, 648}},
    // scale 95.2: xl = 0, xr = 1000, y0 = 21 + 304, B = 1345 - 304.
    {"width_limited_centred_vertically",
     width_limited_area,
     font_set_screen,
     {12, 731, 583, 1017},
     {12, 337, 583, 717},
     {607, 731, 988, 1017}},
    // On paper the drawing reaches the bottom: 631 pixels up, scale 90.14, xl = 25, xr = 975.
    {"printer_reaches_the_bottom",
     height_limited_area,
     font_set_printer,
     {37, 405, 577, 676},
     {37, 33, 577, 393},
     {602, 405, 963, 676}},
};

class room_view_layout : public testing::TestWithParam<layout_row> {};

// The tighter direction sets the scale, the space left over is split equally on both sides,
// and the three frames sit where the layout puts them.
TEST_P(room_view_layout, frames) {
    const layout_row& row = GetParam();
    view_fixture f;
    room_case c;
    const drawn d = draw(f, c, row.area, row.font_set_index);
    ASSERT_GE(d.outlines.size(), 3u);
    const rectangle expected[frame_count] = {row.side_frame, row.plan_frame, row.front_frame};
    for (int i = 0; i < frame_count; ++i) {
        const rectangle got = frame_of(d, i);
        EXPECT_EQ(got.left, expected[i].left) << i;
        EXPECT_EQ(got.top, expected[i].top) << i;
        EXPECT_EQ(got.right, expected[i].right) << i;
        EXPECT_EQ(got.bottom, expected[i].bottom) << i;
        const canvas_call& outline = d.outlines[static_cast<std::size_t>(i)];
        EXPECT_EQ(outline.xs.front(), outline.xs.back());
        EXPECT_EQ(outline.ys.front(), outline.ys.back());
        EXPECT_TRUE(same_pen(outline.pen_value, f.colours.text_pen));
    }
}
INSTANTIATE_TEST_SUITE_P(rows, room_view_layout, testing::ValuesIn(layout_rows),
                         [](const auto& row) { return std::string(row.param.name); });

// Height-limited: the frames span exactly the space up and leave equal margins across.
TEST(room_view, height_limited_fills_the_height_and_centres_across) {
    view_fixture f;
    room_case c;
    const drawn d = draw(f, c, height_limited_area);
    const rectangle side_frame = frame_of(d, side);
    const rectangle plan_frame = frame_of(d, plan);
    const rectangle front_frame = frame_of(d, front);
    EXPECT_EQ(plan_frame.top - small_line, title_bottom);
    EXPECT_EQ(side_frame.bottom + 2 * small_line, 672);
    EXPECT_EQ(side_frame.left - small_line - height_limited_area.left, height_limited_pad);
    EXPECT_EQ(height_limited_area.right - (front_frame.right + small_line), height_limited_pad);
    EXPECT_NEAR(side_frame.right - side_frame.left, room_length * height_limited_scale, 1.0);
    EXPECT_NEAR(front_frame.right - front_frame.left, room_width * height_limited_scale, 1.0);
}

// Width-limited: the frames span exactly the width and leave equal margins above and below.
TEST(room_view, width_limited_fills_the_width_and_centres_vertically) {
    view_fixture f;
    room_case c;
    const drawn d = draw(f, c, width_limited_area);
    const rectangle side_frame = frame_of(d, side);
    const rectangle plan_frame = frame_of(d, plan);
    const rectangle front_frame = frame_of(d, front);
    EXPECT_EQ(side_frame.left - small_line, width_limited_area.left);
    EXPECT_EQ(front_frame.right + small_line, width_limited_area.right);
    EXPECT_EQ(plan_frame.top - small_line - title_bottom, width_limited_pad);
    EXPECT_EQ(1345 - (side_frame.bottom + 2 * small_line), width_limited_pad);
    EXPECT_NEAR(plan_frame.bottom - plan_frame.top, room_width * width_limited_scale, 1.0);
    EXPECT_NEAR(side_frame.bottom - side_frame.top, room_height * width_limited_scale, 1.0);
}

// Each frame is labelled right-aligned, one small line inside its top right corner.
TEST(room_view, frame_labels_right_aligned_inside_the_top_right_corner) {
    view_fixture f;
    room_case c;
    const drawn d = draw(f, c, height_limited_area);
    const char* names[frame_count] = {"Side elevation", "plan", "Front elevation"};
    for (int i = 0; i < frame_count; ++i) {
        const auto label = test::find(f.target, names[i]);
        ASSERT_TRUE(label.has_value()) << names[i];
        const rectangle frame = frame_of(d, i);
        EXPECT_EQ(label->x, frame.right - small_line);
        EXPECT_EQ(label->y, frame.top + small_line);
        EXPECT_EQ(label->align_h, text_align_horizontal::right);
        EXPECT_EQ(label->font.height, -small_line);
    }
}

// The title is centred at the top in the heading font.
TEST(room_view, title_centred) {
    view_fixture f;
    room_case c;
    draw(f, c, height_limited_area);
    const auto title = test::find(f.target, "2D View of Room");
    ASSERT_TRUE(title.has_value());
    EXPECT_EQ(title->x, (1000 - 15 * test::char_width) / 2);
    EXPECT_EQ(title->y, 0);
    EXPECT_EQ(title->font.weight, weight_bold);
}

// The rule under the title is spaced by the heading's own leading, and the small fonts'
// leading widens S and R: with a leading of 2 the title line is 23, the rule 6 lower, and the
// plan starts R = 14 under that.
TEST(room_view, external_leading_spaces_the_rule_and_the_frames) {
    view_fixture f;
    constexpr int leading = 2;
    f.target.set_external_leading(leading);
    room_case c;
    const drawn d = draw(f, c, height_limited_area);
    const std::vector<recorded_line> lines = test::straight_lines(f.target);
    ASSERT_FALSE(lines.empty());
    constexpr int rule_y = 21 + leading + 3 * leading;
    EXPECT_EQ(lines.front().y0, rule_y);
    EXPECT_EQ(frame_of(d, plan).top, rule_y + 3 * leading + small_line + leading);
}

// A listener standing on the front wall (x = 0) shows only the inner half of its square in the
// side elevation: the corners outside the room are pulled onto the frame.
TEST(room_view, symbol_at_a_wall_is_cut_by_the_frame) {
    view_fixture f;
    room_case c;
    c.only_best = 1;
    c.set_listener(result_best, 0.0f, 2.0f, 1.2f);
    const drawn d = draw(f, c, height_limited_area);
    const rectangle side_frame = frame_of(d, side);
    const canvas_call& square = d.outlines.at(frame_count);  // the listener in the side elevation
    EXPECT_TRUE(same_pen(square.pen_value, f.colours.best_pen));
    constexpr int s = 6;  // trunc(910 x 0.00625 + 0.5)
    const std::vector<int> xs = {side_frame.left, side_frame.left, side_frame.left + s, side_frame.left + s,
                                 side_frame.left};
    EXPECT_EQ(square.xs, xs);
    // Fully inside vertically: its height is the whole 2s.
    const int centre_y = static_cast<int>(std::trunc(side_frame.bottom - height_limited_scale * 1.2));
    const std::vector<int> ys = {centre_y - s, centre_y + s, centre_y + s, centre_y - s, centre_y - s};
    EXPECT_EQ(square.ys, ys);
}

// A loudspeaker far outside the room is pulled onto the frame rather than drawn off it.
TEST(room_view, far_off_position_is_clamped_into_the_frame) {
    view_fixture f;
    room_case c;
    c.only_best = 1;
    c.set_loudspeaker(result_best, 0, 1.0e9f, 1.0f, 0.8f);
    const drawn d = draw(f, c, height_limited_area);
    const rectangle side_frame = frame_of(d, side);
    const canvas_call& diamond = d.outlines.at(frame_count + 3);  // after the listener's squares
    for (int x : diamond.xs) EXPECT_EQ(x, side_frame.right);
    for (int y : diamond.ys) {
        EXPECT_GE(y, side_frame.top);
        EXPECT_LE(y, side_frame.bottom);
    }
}

struct wall_row {
    const char* name;
    int projection;
    int wall;       // 0 across 0, 1 up 0, 2 across full, 3 up full
    int treatment;  // arrangement whose pen stands for the treatment
};
void PrintTo(const wall_row& row, std::ostream* os) { *os << row.name; }

// worst = absorption, best = diffusion, current = absorption/diffusion.
const wall_row wall_rows[] = {
    {"side_front_wall", side, 0, result_current}, {"side_floor", side, 1, result_current},
    {"side_rear_wall", side, 2, result_best},     {"side_ceiling", side, 3, result_worst},
    {"plan_front_wall", plan, 0, result_current}, {"plan_left_wall", plan, 1, result_worst},
    {"plan_rear_wall", plan, 2, result_best},     {"plan_right_wall", plan, 3, result_worst},
    {"front_left_wall", front, 0, result_worst},  {"front_floor", front, 1, result_current},
    {"front_right_wall", front, 2, result_worst}, {"front_ceiling", front, 3, result_worst},
};

const pen& pen_of(const view_fixture& f, int which) {
    if (which == result_worst) return f.colours.worst_pen;
    if (which == result_best) return f.colours.best_pen;
    return f.colours.current_pen;
}

class room_view_walls : public testing::TestWithParam<wall_row> {};

// Each wall's reflection-point marker is drawn in its treatment's pen, with its tip on that
// wall at the reflection point and its arms outside the room.
TEST_P(room_view_walls, marker) {
    const wall_row& row = GetParam();
    view_fixture f;
    room_case c;
    c.only_best = 1;
    constexpr float along = 1.0f;
    c.results.best_reflection_points[0][row.projection][row.wall] = along;
    const drawn d = draw(f, c, height_limited_area);
    ASSERT_EQ(d.markers.size(), 13u);  // 3 projections x 4 walls, and the legend's
    const canvas_call& m = d.markers[static_cast<std::size_t>(4 * row.projection + row.wall)];
    EXPECT_TRUE(same_pen(m.pen_value, pen_of(f, row.treatment)));

    const rectangle frame = frame_of(d, row.projection);
    const int tip_x = m.xs[1];
    const int tip_y = m.ys[1];
    const int across = static_cast<int>(std::trunc(along * height_limited_scale + frame.left));
    const int up = static_cast<int>(std::trunc(frame.bottom - height_limited_scale * along));
    // The far walls' edges and tips are truncated from different sums, so they may differ by
    // a pixel.
    switch (row.wall) {
        case 0:
            EXPECT_EQ(tip_x, frame.left);
            EXPECT_EQ(tip_y, up);
            EXPECT_LT(m.xs[0], frame.left);
            EXPECT_LT(m.xs[2], frame.left);
            break;
        case 1:
            EXPECT_EQ(tip_x, across);
            EXPECT_EQ(tip_y, frame.bottom);
            EXPECT_GT(m.ys[0], frame.bottom);
            EXPECT_GT(m.ys[2], frame.bottom);
            break;
        case 2:
            EXPECT_NEAR(tip_x, frame.right, 1);
            EXPECT_EQ(tip_y, up);
            EXPECT_GT(m.xs[0], frame.right);
            EXPECT_GT(m.xs[2], frame.right);
            break;
        default:
            EXPECT_EQ(tip_x, across);
            EXPECT_NEAR(tip_y, frame.top, 1);
            EXPECT_LT(m.ys[0], frame.top);
            EXPECT_LT(m.ys[2], frame.top);
            break;
    }
}
INSTANTIATE_TEST_SUITE_P(rows, room_view_walls, testing::ValuesIn(wall_rows),
                         [](const auto& row) { return std::string(row.param.name); });

// The arrangements are drawn worst, current, best, so the best lies on top, each listener and
// loudspeaker in its arrangement's pen; the legend's symbols follow in the text pen.
TEST(room_view, arrangements_drawn_worst_current_best) {
    view_fixture f;
    room_case c;
    const drawn d = draw(f, c, height_limited_area);
    std::vector<colour> order;
    for (std::size_t i = frame_count; i < d.outlines.size(); ++i) order.push_back(d.outlines[i].pen_value.colour_value);
    const colour worst = f.colours.worst_pen.colour_value;
    const colour current = f.colours.current_pen.colour_value;
    const colour best = f.colours.best_pen.colour_value;
    const colour text = f.colours.text_pen.colour_value;
    // Per arrangement: the listener in three frames, then the loudspeaker in three.
    const std::vector<colour> expected = {worst,   worst,   worst,   worst,   worst,   worst, current,
                                          current, current, current, current, current, best,  best,
                                          best,    best,    best,    best,    text,    text};
    EXPECT_EQ(order, expected);
    // The reflection markers belong to the best arrangement and are the same each time.
    ASSERT_EQ(d.markers.size(), 37u);
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(d.markers[i].xs, d.markers[i + 24].xs);
        EXPECT_EQ(d.markers[i].ys, d.markers[i + 12].ys);
    }
}

// The three arrangements put the loudspeaker at x = 1, 2 and 3 m: each diamond in the plan
// stands where its own vector says.
TEST(room_view, each_arrangement_at_its_own_positions) {
    view_fixture f;
    room_case c;
    const drawn d = draw(f, c, height_limited_area);
    const rectangle plan_frame = frame_of(d, plan);
    const int order[3] = {result_worst, result_current, result_best};
    for (int n = 0; n < 3; ++n) {
        const canvas_call& diamond = d.outlines.at(static_cast<std::size_t>(frame_count + 6 * n + 4));
        const double x = 1.0 + order[n];
        EXPECT_EQ(diamond.xs[0], static_cast<int>(std::trunc(x * height_limited_scale + plan_frame.left)));
        EXPECT_EQ(diamond.ys[1], static_cast<int>(std::trunc(plan_frame.bottom - height_limited_scale * 1.0)));
    }
}

// Printing the best solution alone draws only the best arrangement and its one legend line.
TEST(room_view, only_best_draws_the_best_alone) {
    view_fixture f;
    room_case c;
    c.only_best = 1;
    const drawn d = draw(f, c, height_limited_area);
    for (std::size_t i = frame_count; i + 2 < d.outlines.size(); ++i)
        EXPECT_TRUE(same_pen(d.outlines[i].pen_value, f.colours.best_pen)) << i;
    EXPECT_EQ(d.outlines.size(), static_cast<std::size_t>(frame_count + 6 + 2));
    EXPECT_TRUE(f.target.wrote("best"));
    EXPECT_FALSE(f.target.wrote("worst"));
    EXPECT_FALSE(f.target.wrote("current"));
    // The one legend line stands in the best row, two small lines under the top.
    int legend_lines = 0;
    for (const recorded_line& l : test::straight_lines(f.target)) {
        if (l.y0 == title_bottom + 2 * small_line && l.y1 == l.y0) {
            ++legend_lines;
            EXPECT_TRUE(same_pen(l.pen_value, f.colours.best_pen));
        }
    }
    EXPECT_EQ(legend_lines, 1);
}

// On the screen every arrangement has its legend line, in its pen, one small line apart:
// worst, best, current; the text sits three quarters of a line above its line.
TEST(room_view, legend_lines_for_every_arrangement) {
    view_fixture f;
    room_case c;
    const drawn d = draw(f, c, height_limited_area);
    const rectangle front_frame = frame_of(d, front);
    const int line_end = static_cast<int>((front_frame.right - front_frame.left) * 0.1 + front_frame.left);
    const char* names[3] = {"worst", "best", "current"};
    for (int i = 0; i < 3; ++i) {
        const int y = title_bottom + (i + 1) * small_line;
        bool found = false;
        for (const recorded_line& l : test::straight_lines(f.target)) {
            if (l.x0 == front_frame.left && l.x1 == line_end && l.y0 == y && l.y1 == y) {
                found = true;
                EXPECT_TRUE(same_pen(l.pen_value, pen_of(f, i)));
            }
        }
        EXPECT_TRUE(found) << names[i];
        const auto text = test::find(f.target, names[i]);
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(text->x, line_end + 6);
        EXPECT_EQ(text->y, y - 9);  // trunc(y - 12 x 0.75)
    }
}

// The legend explains the symbols and the treatments in rows of two small lines.
TEST(room_view, legend_symbols_and_treatments) {
    view_fixture f;
    room_case c;
    const drawn d = draw(f, c, height_limited_area);
    const rectangle front_frame = frame_of(d, front);
    constexpr int s = 6;
    constexpr int half = small_line / 2;
    const int text_x = front_frame.left + 2 * s;
    struct row {
        const char* text;
        int y;
    };
    const row rows[] = {
        {"listener", title_bottom + 5 * small_line - half},
        {"loudspeaker", title_bottom + 7 * small_line - half},
        {"Geometric reflection point", title_bottom + 9 * small_line - half},
        {" - suggested treatment", title_bottom + 10 * small_line - half},
    };
    for (const row& r : rows) {
        const auto t = test::find(f.target, r.text);
        ASSERT_TRUE(t.has_value()) << r.text;
        EXPECT_EQ(t->x, text_x) << r.text;
        EXPECT_EQ(t->y, r.y) << r.text;
    }
    const canvas_call& legend_marker = d.markers.back();
    EXPECT_EQ(legend_marker.xs[1], front_frame.left);
    EXPECT_EQ(legend_marker.ys[1], title_bottom + 9 * small_line);
    EXPECT_TRUE(same_pen(legend_marker.pen_value, f.colours.text_pen));

    const char* treatments[3] = {"absorption", "diffusion", "absorption/diffusion"};
    for (int t = 0; t < 3; ++t) {
        const int line_y = title_bottom + 9 * small_line - half + (2 + t + 1) * small_line;
        const auto text = test::find(f.target, treatments[t]);
        ASSERT_TRUE(text.has_value()) << treatments[t];
        EXPECT_EQ(text->y, line_y - half) << treatments[t];
        bool found = false;
        for (const recorded_line& l : test::straight_lines(f.target))
            if (l.x0 == text_x && l.y0 == line_y && l.y1 == line_y) {
                found = true;
                EXPECT_TRUE(same_pen(l.pen_value, pen_of(f, t))) << treatments[t];
            }
        EXPECT_TRUE(found) << treatments[t];
    }
}

// The x arrow starts under the side elevation's left corner, a tenth of its width long,
// with its label on the baseline past the head (classic: the corner markers do not move it).
TEST(room_view, axis_arrows) {
    view_fixture f;
    room_case c;
    c.options.classic_views = true;
    const drawn d = draw(f, c, height_limited_area);
    const rectangle side_frame = frame_of(d, side);
    const rectangle plan_frame = frame_of(d, plan);
    const int n = (side_frame.right - side_frame.left) / 10;
    const int b = n / 5;
    const int y = side_frame.bottom + small_line;
    const auto x_label = test::find(f.target, "x");
    ASSERT_TRUE(x_label.has_value());
    EXPECT_EQ(x_label->x, side_frame.left + n + b);
    EXPECT_EQ(x_label->y, y);
    EXPECT_EQ(x_label->align_v, text_align_vertical::baseline);

    std::vector<recorded_line> expected_lines = {
        {side_frame.left, y, side_frame.left + n, y, {}},
        {side_frame.left + n - b, y - b, side_frame.left + n, y, {}},
        {side_frame.left + n, y, side_frame.left + n - b, y + b, {}},
    };
    // The vertical y arrow stands left of the plan's bottom corner.
    const int vx = side_frame.left - small_line;
    expected_lines.push_back({vx, plan_frame.bottom, vx, plan_frame.bottom - n, {}});
    for (const recorded_line& e : expected_lines) {
        bool found = false;
        for (const recorded_line& l : test::straight_lines(f.target))
            if (l.x0 == e.x0 && l.y0 == e.y0 && l.x1 == e.x1 && l.y1 == e.y1) {
                found = true;
                EXPECT_TRUE(same_pen(l.pen_value, f.colours.text_pen));
            }
        EXPECT_TRUE(found) << e.x0 << "," << e.y0 << " to " << e.x1 << "," << e.y1;
    }
    int z_labels = 0;
    for (const recorded_text& t : f.target.texts()) {
        if (t.text != "z") continue;
        ++z_labels;
        EXPECT_EQ(t.y, side_frame.bottom - n - b);
        EXPECT_EQ(t.align_v, text_align_vertical::bottom);
    }
    EXPECT_EQ(z_labels, 2);
}

// A centre-front dependent loudspeaker stands on the room's centre line in the plan, in front
// of the listener as far from it as its controlling loudspeaker: with the loudspeaker at
// (1, 1, 1.2) and the listener at (3, 2, 1.2), at x = 3 - sqrt(5).
TEST(room_view, centre_front_dependent_on_the_centre_line_in_the_plan) {
    view_fixture f;
    room_case c;
    c.only_best = 1;
    c.set_loudspeaker(result_best, 0, 1.0f, 1.0f, 1.2f);
    c.add_dependent(centre_front, 0.0f, 0.0f, 0.0f);
    const drawn d = draw(f, c, height_limited_area);
    const rectangle plan_frame = frame_of(d, plan);
    // Frames, listener x 3, independent x 3, then the dependent: side, plan, front.
    const canvas_call& diamond = d.outlines.at(frame_count + 6 + 1);
    EXPECT_TRUE(same_pen(diamond.pen_value, f.colours.best_pen));
    const int centre_y = diamond.ys[1];
    EXPECT_EQ(centre_y, static_cast<int>(std::trunc(plan_frame.bottom - height_limited_scale * room_width / 2)));
    EXPECT_LE(std::abs(2 * centre_y - (plan_frame.top + plan_frame.bottom)), 2);
    const double x = 3.0 - std::sqrt(5.0);
    EXPECT_EQ(diamond.xs[0], static_cast<int>(std::trunc(x * height_limited_scale + plan_frame.left)));
}

// A centre-front loudspeaker raised beyond its distance from the listener has no position:
// nothing is drawn for it, and everything else still is.
TEST(room_view, underivable_dependent_is_left_out) {
    view_fixture f;
    room_case c;
    c.only_best = 1;
    c.set_loudspeaker(result_best, 0, 1.0f, 1.0f, 1.2f);
    c.add_dependent(centre_front, 0.0f, 0.0f, 5.0f);
    const drawn d = draw(f, c, height_limited_area);
    EXPECT_EQ(d.outlines.size(), static_cast<std::size_t>(frame_count + 6 + 2));
    EXPECT_EQ(d.markers.size(), 2u * 12u + 1u);  // both loudspeakers' markers, and the legend's
}

struct degenerate_row {
    const char* name;
    rectangle area;
    float length, width, height;
};
void PrintTo(const degenerate_row& row, std::ostream* os) { *os << row.name; }

const degenerate_row degenerate_rows[] = {
    {"room_of_no_size", height_limited_area, 0.0f, 0.0f, 0.0f},
    {"no_width_and_no_height", height_limited_area, 6.0f, 0.0f, 0.0f},
    {"no_length_and_no_width", height_limited_area, 0.0f, 0.0f, 3.0f},
    {"infinite_room", height_limited_area, std::numeric_limits<float>::infinity(), 4.0f, 3.0f},
    {"nan_room", height_limited_area, std::numeric_limits<float>::quiet_NaN(), 4.0f, 3.0f},
    {"rectangle_too_low", {0, 0, 1000, 60}, 6.0f, 4.0f, 3.0f},
    {"rectangle_too_narrow", {0, 0, 40, 700}, 6.0f, 4.0f, 3.0f},
};

class room_view_degenerate : public testing::TestWithParam<degenerate_row> {};

// Without a finite, positive scale there is nothing to draw to: only the title (wrapped when
// the rectangle is narrower than it) and its rule.
TEST_P(room_view_degenerate, title_only) {
    const degenerate_row& row = GetParam();
    view_fixture f;
    room_case c;
    c.configuration.room_dimensions[0] = row.length;
    c.configuration.room_dimensions[1] = row.width;
    c.configuration.room_dimensions[2] = row.height;
    draw_room_view(f.context(row.area), font_set_screen, c.source());
    std::string title;
    for (const std::string& piece : f.target.text_strings()) title += (title.empty() ? "" : " ") + piece;
    EXPECT_EQ(title, "2D View of Room");
    EXPECT_TRUE(test::polylines(f.target).empty());
    EXPECT_EQ(test::straight_lines(f.target).size(), 1u);  // the rule under the title
}
INSTANTIATE_TEST_SUITE_P(rows, room_view_degenerate, testing::ValuesIn(degenerate_rows),
                         [](const auto& row) { return std::string(row.param.name); });

// A configuration as the window holds it: the record, its names, and results whose best
// arrangement stands in the middle of every box, the worst and current ones beside it.
struct scene {
    room_configuration configuration{};
    speaker_name_list names{};
    optimization_results results{};
    int32_t only_best = 0;
    view_options options{};

    room_view_source source() const { return room_view_source{&results, &configuration, only_best, &names, options}; }
};

// Names as a names file would give them, by the wizards' reserved entries.
speaker_name_list reserved_names_list() {
    speaker_name_list names{};
    const char* const reserved[] = {"Unnamed",        "Left main", "Right main", "Centre",   "Left surround",
                                    "Right surround", "Left rear", "Right rear", "Subwoofer"};
    int index = 0;
    for (const char* name : reserved) set_speaker_name(names, index++, name);
    names.speaker_name_count = index;
    return names;
}

void place_arrangement(scene& s, int which, float shift_m) {
    room_configuration& c = s.configuration;
    float* v = s.results.positions[which];
    const int listener_point = c.independent_count;
    for (int axis = 0; axis < 3; ++axis)
        v[listener_element(c, axis)] = 0.5f * (c.listener.minimum[axis] + c.listener.maximum[axis]);
    for (int i = 0; i < c.independent_count; ++i) {
        for (int axis = 0; axis < 3; ++axis) {
            const axis_limits box = limits_of(c, v, i, axis);
            const float middle = 0.5f * (box.minimum + box.maximum) + (axis == 0 ? shift_m : 0.0f);
            v[3 * i + axis] = std::min(std::max(middle, box.minimum), box.maximum);
        }
    }
    (void)listener_point;
}

scene arranged(const room_configuration& configuration) {
    scene s;
    s.configuration = configuration;
    s.names = reserved_names_list();
    place_arrangement(s, result_best, 0.0f);
    place_arrangement(s, result_worst, 0.4f);
    place_arrangement(s, result_current, -0.3f);
    const float* listener = &s.results.positions[result_best][listener_element(configuration, 0)];
    for (int k = 0; k < source_count(configuration); ++k) {
        const placed_source p = place_source(configuration, k, s.results.positions[result_best], listener);
        find_reflection_points(s.results.best_reflection_points[k], p.position, listener,
                               configuration.room_dimensions);
    }
    s.results.evaluations_recorded = 1;
    return s;
}

// The default stereo pair in the default room.
scene default_scene() {
    room_configuration c{};
    set_default_configuration(c);
    return arranged(c);
}

// The default room with a wizard's loudspeakers and names.
scene wizard_scene(int32_t choice) {
    room_configuration c{};
    set_default_configuration(c);
    configuration_staging staging{};
    stage_configuration(c, staging);
    room_configuration engine = c;
    run_wizard(wizard_target{staging, c, engine}, choice, 0, 0.0f);
    return arranged(c);
}

const rectangle small_window{0, 0, 800, 560};
const rectangle large_window{0, 0, 1600, 1000};

struct area_cell {
    int left, top, right, bottom;
};

// Every call the canvas recorded, one line each with the state it was made in.
struct classic_row {
    const char* name;
    scene (*make)();
    rectangle area;
    int font_set_index;
    int32_t only_best;
};

scene one_loudspeaker_scene() {
    scene s;
    room_case c;
    s.configuration = c.configuration;
    s.results = c.results;
    s.results.best_reflection_points[0][1][2] = 2.5f;
    return s;
}
scene five_matched_scene() { return wizard_scene(wizard_five_matched); }
// The default pair heard from a sofa of three: the listener between two seats 0.6 m to
// either side, and a fourth seat a row behind and a little lower.
scene sofa_scene() {
    scene s = default_scene();
    listening_seats& seats = s.configuration.seats;
    seats.count = 3;
    seats.offset[0][1] = 0.6f;
    seats.offset[1][1] = -0.6f;
    seats.offset[2][0] = 0.9f;
    seats.offset[2][2] = -0.1f;
    return s;
}
scene dipole_scene() { return wizard_scene(wizard_dipole_surrounds); }
scene centre_scene() { return wizard_scene(wizard_stereo_centre); }

const classic_row classic_rows[] = {
    {"one_loudspeaker", one_loudspeaker_scene, height_limited_area, font_set_screen, 0},
    {"default_small", default_scene, small_window, font_set_screen, 0},
    {"default_large", default_scene, large_window, font_set_screen, 0},
    {"default_printed_best", default_scene, large_window, font_set_printer, 1},
    {"five_matched_small", five_matched_scene, small_window, font_set_screen, 0},
    {"five_matched_large", five_matched_scene, large_window, font_set_screen, 0},
    {"dipole_large", dipole_scene, large_window, font_set_printer, 0},
    {"centre_small", centre_scene, small_window, font_set_screen, 0},
};

// With classic views every drawing call, its pen, font and alignment, is the one the view made
// before it labelled its markers and sizes.
TEST(room_view_classic, draws_exactly_as_before) {
    for (const classic_row& row : classic_rows) {
        view_fixture f;
        scene s = row.make();
        s.only_best = row.only_best;
        s.options.classic_views = true;
        draw_room_view(f.context(row.area), row.font_set_index, s.source());
        test::expect_golden_calls(f.target, "room_view_classic.txt", row.name);
    }
}

// The cell a recorded text fills: upright by its alignment, or running upwards from its
// reference point when its font is turned by 90 degrees.
area_cell cell_of(const recorded_text& t) {
    const int w = recording_canvas::characters(t.text) * test::char_width;
    const int h = t.font.height == 0 ? recorded_default_height : std::abs(t.font.height);
    if (t.font.escapement == 900) return {t.x, t.y - w, t.x + h, t.y};
    int left = t.x;
    if (t.align_h == text_align_horizontal::centre) left -= w / 2;
    if (t.align_h == text_align_horizontal::right) left -= w;
    int top = t.y;
    if (t.align_v == text_align_vertical::baseline) top -= h * 3 / 4;
    if (t.align_v == text_align_vertical::bottom) top -= h;
    return {left, top, left + w, top + h};
}

bool cells_overlap(const area_cell& a, const area_cell& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Every text that covers another text or any segment of a frame or symbol, described.
std::vector<std::string> overprints(const recording_canvas& r) {
    std::vector<std::string> found;
    const std::vector<recorded_text> texts = r.texts();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const area_cell a = cell_of(texts[i]);
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            if (cells_overlap(a, cell_of(texts[j]))) found.push_back(texts[i].text + " / " + texts[j].text);
        for (const canvas_call& p : test::polylines(r))
            for (std::size_t k = 1; k < p.xs.size(); ++k) {
                const area_cell seg{std::min(p.xs[k - 1], p.xs[k]), std::min(p.ys[k - 1], p.ys[k]),
                                    std::max(p.xs[k - 1], p.xs[k]) + 1, std::max(p.ys[k - 1], p.ys[k]) + 1};
                if (cells_overlap(a, seg)) {
                    found.push_back(texts[i].text + " / line at " + std::to_string(seg.left) + "," +
                                    std::to_string(seg.top));
                    break;
                }
            }
    }
    return found;
}

struct overprint_row {
    const char* name;
    scene (*make)();
    rectangle area;
};
void PrintTo(const overprint_row& row, std::ostream* os) { *os << row.name; }

const overprint_row overprint_rows[] = {
    {"default_800x560", default_scene, small_window},
    {"default_1600x1000", default_scene, large_window},
    {"five_matched_800x560", five_matched_scene, small_window},
    {"five_matched_1600x1000", five_matched_scene, large_window},
    {"dipole_800x560", dipole_scene, small_window},
    {"dipole_1600x1000", dipole_scene, large_window},
    {"sofa_800x560", sofa_scene, small_window},
    {"sofa_1600x1000", sofa_scene, large_window},
};

class room_view_overprint : public testing::TestWithParam<overprint_row> {};

// No text covers another text, a symbol, a reflection marker or a frame line.
TEST_P(room_view_overprint, no_text_covers_anything) {
    view_fixture f;
    const scene s = GetParam().make();
    draw_room_view(f.context(GetParam().area), font_set_screen, s.source());
    EXPECT_EQ(overprints(f.target), std::vector<std::string>{});
}
INSTANTIATE_TEST_SUITE_P(rows, room_view_overprint, testing::ValuesIn(overprint_rows),
                         [](const auto& row) { return std::string(row.param.name); });

int count_written(const recording_canvas& r, const std::string& text) {
    int n = 0;
    for (const recorded_text& t : r.texts())
        if (t.text.find(text) != std::string::npos) ++n;
    return n;
}

// Each loudspeaker is named with its label in all three projections, the listener too, and
// the room's sizes are written in metres.
TEST(room_view_labels, names_and_sizes_found) {
    view_fixture f;
    const scene s = five_matched_scene();
    draw_room_view(f.context(large_window), font_set_screen, s.source());
    for (const char* label :
         {"Left main (ILS1)", "Right main (DLS1)", "Centre (DLS2)", "Left rear (DLS3)", "Right rear (DLS4)"})
        EXPECT_EQ(count_written(f.target, label), 3) << label;
    EXPECT_EQ(count_written(f.target, "listener"), 4);  // and the legend's
    for (int axis = 0; axis < 3; ++axis) {
        const std::string size = format_length(s.configuration.room_dimensions[axis], length_units::metres) + " m";
        EXPECT_TRUE(f.target.wrote(size)) << size;
    }
}

// A loudspeaker without a name is labelled by its label alone; in feet and inches no unit is added.
TEST(room_view_labels, unnamed_loudspeaker_and_feet) {
    view_fixture f(0);
    scene s = default_scene();
    s.configuration.independent[0].name_index = 0;
    s.configuration.dependent[0].name_index = 0;
    draw_room_view(f.context(large_window), font_set_screen, s.source());
    EXPECT_EQ(count_written(f.target, "ILS1"), 3);
    EXPECT_FALSE(f.target.wrote("Unnamed (ILS1)"));
    EXPECT_TRUE(f.target.wrote(format_length(s.configuration.room_dimensions[0], length_units::feet_and_inches)));
}

// Two loudspeakers at one place share a label joined by ", ".
TEST(room_view_labels, markers_together_share_one_label) {
    view_fixture f;
    room_case c;
    c.add_dependent(displaced, 0.0f, 0.0f, 0.0f);
    draw_room_view(f.context(height_limited_area), font_set_screen, c.source());
    EXPECT_EQ(count_written(f.target, "ILS1, DLS1"), 3);
}

// With classic views nothing is labelled.
TEST(room_view_labels, classic_views_write_no_labels) {
    view_fixture f;
    scene s = default_scene();
    s.options.classic_views = true;
    draw_room_view(f.context(large_window), font_set_screen, s.source());
    EXPECT_EQ(count_written(f.target, "ILS1"), 0);
    EXPECT_EQ(count_written(f.target, " m"), 0);
}

// The 5-point outlines of a given half-size, in the order drawn.
std::vector<canvas_call> squares_of_half_size(const recording_canvas& r, int half) {
    std::vector<canvas_call> found;
    for (const canvas_call& c : test::polylines(r)) {
        if (c.xs.size() != 5) continue;
        const auto [lo, hi] = std::minmax_element(c.xs.begin(), c.xs.end());
        const auto [top, bottom] = std::minmax_element(c.ys.begin(), c.ys.end());
        if (*hi - *lo == 2 * half && *bottom - *top == 2 * half) found.push_back(c);
    }
    return found;
}

struct seat_row {
    const char* name;
    float offset[3];
    float at[3];  // the best listener (3, 2, 1.2) plus the offset
};
const seat_row seat_rows[] = {
    {"beside", {0.0f, 0.6f, 0.0f}, {3.0f, 2.6f, 1.2f}},
    {"other_side", {0.0f, -0.6f, 0.0f}, {3.0f, 1.4f, 1.2f}},
    {"behind_and_lower", {-0.9f, 0.0f, -0.2f}, {2.1f, 2.0f, 1.0f}},
};

// Each seat is a listener's square of half the size, in the best arrangement's pen, at the
// best listener plus its offset in the side elevation, the plan and the front elevation; the
// other arrangements get no seats.
TEST(room_view_seats, small_squares_at_the_best_listener_plus_offset) {
    view_fixture f;
    room_case c;
    c.configuration.seats.count = 3;
    for (int k = 0; k < 3; ++k)
        for (int axis = 0; axis < 3; ++axis) c.configuration.seats.offset[k][axis] = seat_rows[k].offset[axis];
    const drawn d = draw(f, c, height_limited_area);
    constexpr int seat_half = 3;  // half the listener's 6
    const std::vector<canvas_call> seats = squares_of_half_size(f.target, seat_half);
    ASSERT_EQ(seats.size(), 9u);
    const int across[3] = {0, 0, 1};  // side (x, z), plan (x, y), front (y, z)
    const int up[3] = {2, 1, 2};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(seat_rows[k].name);
        for (int p = 0; p < 3; ++p) {
            SCOPED_TRACE(p);
            const canvas_call& square = seats[static_cast<std::size_t>(3 * k + p)];
            EXPECT_TRUE(same_pen(square.pen_value, f.colours.best_pen));
            const rectangle box = frame_of(d, p);
            const int x = static_cast<int>(std::trunc(seat_rows[k].at[across[p]] * height_limited_scale + box.left));
            const int y = static_cast<int>(std::trunc(box.bottom - height_limited_scale * seat_rows[k].at[up[p]]));
            EXPECT_EQ(square.xs,
                      (std::vector<int>{x - seat_half, x - seat_half, x + seat_half, x + seat_half, x - seat_half}));
            EXPECT_EQ(square.ys,
                      (std::vector<int>{y - seat_half, y + seat_half, y + seat_half, y - seat_half, y - seat_half}));
        }
    }
}

// Every seat is labelled "seat N" in each projection; one standing on the listener in a
// projection shares the listener's label there.
TEST(room_view_seats, labelled_in_every_projection) {
    view_fixture f;
    const scene s = sofa_scene();
    draw_room_view(f.context(large_window), font_set_screen, s.source());
    for (const char* label : {"seat 1", "seat 2", "seat 3"}) EXPECT_EQ(count_written(f.target, label), 3) << label;
    // The two beside the listener stand on it in the side elevation.
    EXPECT_EQ(count_written(f.target, "listener, seat 1, seat 2"), 1);
    EXPECT_EQ(count_written(f.target, "listener"), 4);  // three projections and the legend
}

// The classic views ignore the seats, and a configuration whose count is 0 has none, whatever
// its offsets hold: either draws call for call what the same scene without seats draws.
TEST(room_view_seats, none_in_classic_views_or_without_seats) {
    struct row {
        const char* name;
        bool classic;
        int32_t seats;
    };
    const row rows[] = {{"classic", true, 3}, {"count_zero", false, 0}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        view_fixture with_offsets, without;
        scene s = sofa_scene();
        s.options.classic_views = r.classic;
        s.configuration.seats.count = r.seats;
        draw_room_view(with_offsets.context(large_window), font_set_screen, s.source());
        s.configuration.seats = listening_seats{};
        draw_room_view(without.context(large_window), font_set_screen, s.source());
        EXPECT_EQ(test::calls_text(with_offsets.target), test::calls_text(without.target));
        EXPECT_EQ(count_written(with_offsets.target, "seat"), 0);
    }
}

}  // namespace
}  // namespace tessaly

namespace tessaly {
namespace {

// While placing, before any run: the room is drawn with the placed arrangement only, the limit
// met as a dashed line across the two projections showing x (a vertical line at its x in the
// side elevation and the plan), the foot names it, and the projections are handed back.
TEST(room_view_placing, limit_line_foot_and_projections) {
    view_fixture f;
    room_case c;
    placing_view placing;
    placing.active = true;
    placing.shown = c.results;
    placing.shown.evaluations_recorded = 0;
    placing.shows[result_current] = true;
    placing.limit = placing_limit{placing_limit_kind::box, 0, 0, true, 3.0f};
    room_projections drawn;
    placing.drawn = &drawn;
    room_view_source s{&placing.shown, &c.configuration, 0, nullptr, c.options, &placing};
    draw_room_view(f.context(height_limited_area), font_set_screen, s);

    ASSERT_TRUE(drawn.drawn);
    std::vector<int> dashed_xs;
    for (const recorded_line& l : f.target.lines())
        if (l.pen_value.style == pen_style::dashed && l.x0 == l.x1) dashed_xs.push_back(l.x0);
    ASSERT_EQ(dashed_xs.size(), 2u);
    for (int p : {0, 1}) {
        const room_projection& frame = drawn.frames[p];
        EXPECT_EQ(frame.horizontal_axis, 0);
        EXPECT_EQ(dashed_xs[static_cast<std::size_t>(p)],
                  static_cast<int>(std::trunc(3.0 * drawn.scale + frame.box.left)));
    }
    EXPECT_TRUE(f.target.wrote(
        "The listener stops at its box's maximum x: " + format_length(3.0f, length_units::metres) + " m"));
    EXPECT_TRUE(f.target.wrote("placed"));
    EXPECT_FALSE(f.target.wrote("best"));
    EXPECT_FALSE(f.target.wrote(no_solution_text));
}

}  // namespace
}  // namespace tessaly

namespace tessaly {
namespace {

// While placing, the seats move with the placed listener: they stand beside it in the placed
// arrangement's pen, and the last run's best arrangement, drawn too, gets none.
TEST(room_view_placing, seats_follow_the_placed_listener) {
    view_fixture f;
    room_case c;
    c.configuration.seats.count = 1;
    c.configuration.seats.offset[0][1] = 0.6f;
    placing_view placing;
    placing.active = true;
    placing.shown = c.results;
    placing.shows[result_best] = true;
    placing.shows[result_current] = true;
    placing.shown.positions[result_current][3] = 2.0f;  // the placed listener at (2, 1, 1.2)
    placing.shown.positions[result_current][4] = 1.0f;
    room_projections drawn;
    placing.drawn = &drawn;
    room_view_source s{&placing.shown, &c.configuration, 0, nullptr, c.options, &placing};
    draw_room_view(f.context(height_limited_area), font_set_screen, s);
    ASSERT_TRUE(drawn.drawn);
    const int half = std::max(1, drawn.symbol / 2);
    const std::vector<canvas_call> seats = squares_of_half_size(f.target, half);
    ASSERT_EQ(seats.size(), 3u);
    const canvas_call& in_plan = seats[1];
    EXPECT_TRUE(same_pen(in_plan.pen_value, f.colours.current_pen));
    const rectangle& plan_box = drawn.frames[plan].box;
    const int x = static_cast<int>(std::trunc(2.0 * drawn.scale + plan_box.left));
    const int y = static_cast<int>(std::trunc(plan_box.bottom - drawn.scale * 1.6f));
    EXPECT_EQ(in_plan.xs[0], x - half);
    EXPECT_EQ(in_plan.ys[0], y - half);
}

}  // namespace
}  // namespace tessaly
