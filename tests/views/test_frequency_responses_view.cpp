#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "acoustics/analysis_grid.h"
#include "optimizer/optimization_results.h"
#include "views/frequency_responses_view.h"
#include "views/recorded_calls_text.h"
#include "views/test_data_view_support.h"

namespace tessaly {
namespace {

using test::view_fixture;

const rectangle view_area{0, 0, 800, 600};

// Heights of the recording canvas's fonts made from the 16-pixel base: heading 21, normal and
// underlined 16, both small ones 12; no external leading.
constexpr int heading_height = 21;
constexpr int underlined_height = 16;
constexpr int small_height = 12;  // S, and R for the rotated font
constexpr int separator_step_px = 1;

// Where one graph must lie, worked out from the rectangle and the font heights: the title
// line and a rule 3 + 3 steps under it, the plot in the left three quarters, graph 0 in the
// upper half and graph 1 in the lower.
struct graph_frame {
    int y0;
    int x_left, x_right, y_top, y_bottom;
    double gap;
};
graph_frame expected_frame(const rectangle& area, int font_set_index, int graph) {
    const int y0 = area.top + heading_height + 6 * separator_step_px;
    const int bottom = font_set_index == font_set_screen ? static_cast<int>(area.bottom * 442.0 / 460.0) : area.bottom;
    const double quarter = (area.right - area.left) / 4.0;
    const int half = (bottom - y0) / 2;
    return {y0,
            area.left + 2 * small_height,
            static_cast<int>(area.right - quarter),
            y0 + small_height + graph * half,
            bottom - 2 * small_height - (1 - graph) * half,
            quarter * 0.02};
}

// Frequency v on a linear axis from 0 at x_left to fmax at x_right.
double expected_x(const graph_frame& f, double v, double fmax) { return f.x_left + (f.x_right - f.x_left) * v / fmax; }
// Level v on a linear axis from lo at y_bottom to hi at y_top.
double expected_y(const graph_frame& f, double v, double lo, double hi) {
    return f.y_bottom - (f.y_bottom - f.y_top) * (v - lo) / (hi - lo);
}

using level_function = std::function<float(int which, int graph, int bin)>;

// Results plotting bins first..last of both graphs at `width` Hz per bin, each level given by
// `level`. Held on the heap: the record is large.
std::unique_ptr<optimization_results> results_with(int first, int last, float width, const level_function& level) {
    auto r = std::make_unique<optimization_results>();
    reset_run_results(*r);
    r->evaluations_recorded = 1;
    for (int graph : {short_term, long_term}) {
        r->first_bin[graph] = first;
        r->last_bin[graph] = last;
        r->bin_width[graph] = width;
        for (int which = 0; which < 3; ++which)
            for (int k = 1; k <= max_long_samples; ++k) r->spectra[which][graph][k] = level(which, graph, k);
    }
    return r;
}

// Levels rising evenly from `low` at bin `first` to `high` at bin `last`, alike for every
// arrangement and graph.
level_function ramp(int first, int last, float low, float high) {
    return [=](int, int, int k) {
        return low + (high - low) * static_cast<float>(k - first) / static_cast<float>(last - first);
    };
}

bool same_pen(const pen& a, const pen& b) { return a.style == b.style && a.colour_value == b.colour_value; }

bool is_rotated(const recorded_text& t) { return t.font.escapement == escapement_upwards; }

// The level ticks of a graph: short horizontal lines in the text pen starting on its axis.
std::vector<recorded_line> level_ticks(const recording_canvas& r, const colour_set& colours, const graph_frame& f) {
    const int tick_end = f.x_left + (f.x_right - f.x_left) / 60;
    std::vector<recorded_line> ticks;
    for (const recorded_line& l : test::straight_lines(r))
        if (same_pen(l.pen_value, colours.text_pen) && l.x0 == f.x_left && l.x1 == tick_end && l.y0 == l.y1 &&
            l.y0 >= f.y_top && l.y0 <= f.y_bottom)
            ticks.push_back(l);
    return ticks;
}

// The frequency ticks of a graph: short upward lines from its frequency axis.
std::vector<recorded_line> frequency_ticks(const recording_canvas& r, const graph_frame& f) {
    const int tick_top = static_cast<int>(f.y_bottom - (f.y_bottom - f.y_top) / 60.0);
    std::vector<recorded_line> ticks;
    for (const recorded_line& l : test::straight_lines(r))
        if (l.x0 == l.x1 && l.y0 == f.y_bottom && l.y1 == tick_top) ticks.push_back(l);
    return ticks;
}

// The grid lines of a graph: vertical lines in the grid pen spanning its height.
std::vector<recorded_line> grid_lines(const recording_canvas& r, const colour_set& colours, const graph_frame& f) {
    std::vector<recorded_line> lines;
    for (const recorded_line& l : test::straight_lines(r))
        if (same_pen(l.pen_value, colours.grid_pen) && l.x0 == l.x1 && l.y0 == f.y_top + 1 && l.y1 == f.y_bottom)
            lines.push_back(l);
    return lines;
}

// The upright small-font texts whose top is one pixel under a graph's frequency axis.
std::vector<recorded_text> frequency_labels(const recording_canvas& r, const graph_frame& f) {
    std::vector<recorded_text> labels;
    for (const recorded_text& t : r.texts())
        if (!is_rotated(t) && std::abs(t.font.height) == small_height && t.y == f.y_bottom + 1) labels.push_back(t);
    return labels;
}

std::vector<recorded_text> rotated_texts(const recording_canvas& r) {
    std::vector<recorded_text> found;
    for (const recorded_text& t : r.texts())
        if (is_rotated(t)) found.push_back(t);
    return found;
}

std::vector<std::string> texts_of(const std::vector<recorded_text>& ts) {
    std::vector<std::string> out;
    for (const recorded_text& t : ts) out.push_back(t.text);
    return out;
}

// The view as it drew before it labelled its levels and marked the band.
spectra_view_source classic_source(const optimization_results& r, float frequency_high, int32_t only_best) {
    return {r, frequency_high, only_best, 0.0f, view_options{false, true}};
}

constexpr int ramp_first = 2;
constexpr int ramp_last = 201;

struct level_row {
    const char* name;
    float low, high;
    int divisions;
    const char* label;
};
void PrintTo(const level_row& row, std::ostream* os) { *os << row.name; }

const level_row level_rows[] = {
    // trunc(3.7) = 3 is above 2: 3 divisions of 37 / 3 = 12.33 dB.
    {"range_37_db", -20.0f, 17.0f, 3, "Level (dB) 10dB/division"},
    // trunc(3.0) = 3 is still above 2.
    {"range_30_db", -10.0f, 20.0f, 3, "Level (dB) 10dB/division"},
    // trunc(2.5) = 2 is not above 2: trunc(25 / 5) = 5 divisions of 5 dB.
    {"range_25_db", -10.0f, 15.0f, 5, "Level (dB) 5dB/division"},
    // trunc(2.9) = 2: trunc(29 / 5) = 5 divisions of 5.8 dB.
    {"range_29_db", 0.0f, 29.0f, 5, "Level (dB) 5dB/division"},
    // trunc(0.8) = 0 divisions: the label stands without ticks.
    {"range_4_db", 1.0f, 5.0f, 0, "Level (dB) 5dB/division"},
};

class spectra_view_levels : public testing::TestWithParam<level_row> {};

// Classic views: the level range is cut into 10 dB divisions when more than two fit and into 5 dB ones
// otherwise; the ticks mark every division boundary up to the top of the range, and the
// upward label is centred on the graph at the rectangle's left.
TEST_P(spectra_view_levels, divisions_and_label) {
    const level_row& row = GetParam();
    view_fixture f;
    const auto r = results_with(ramp_first, ramp_last, 1.0f, ramp(ramp_first, ramp_last, row.low, row.high));
    draw_spectra_view(f.context(view_area), font_set_screen, classic_source(*r, 300.0f, 0));

    const std::vector<recorded_text> labels = rotated_texts(f.target);
    ASSERT_EQ(texts_of(labels), (std::vector<std::string>{row.label, row.label}));
    for (int graph : {short_term, long_term}) {
        const graph_frame fr = expected_frame(view_area, font_set_screen, graph);
        const recorded_text& label = labels[graph];
        EXPECT_EQ(label.x, view_area.left);
        const int width = static_cast<int>(label.text.size()) * test::char_width;
        EXPECT_EQ(label.y, (fr.y_bottom + fr.y_top) / 2 + width / 2);

        const std::vector<recorded_line> ticks = level_ticks(f.target, f.colours, fr);
        ASSERT_EQ(ticks.size(), static_cast<std::size_t>(row.divisions)) << graph;
        const double division = (row.high - row.low) / row.divisions;
        for (int i = 1; i <= row.divisions; ++i) {
            EXPECT_NEAR(ticks[i - 1].y0, expected_y(fr, row.low + i * division, row.low, row.high), 1.0)
                << graph << " tick " << i;
        }
        if (row.divisions > 0) {
            EXPECT_NEAR(ticks.back().y0, fr.y_top, 1);
        }
    }
}
INSTANTIATE_TEST_SUITE_P(rows, spectra_view_levels, testing::ValuesIn(level_rows),
                         [](const auto& row) { return std::string(row.param.name); });

struct frequency_row {
    const char* name;
    float frequency_high;
    int last_bin;  // at 1 Hz per bin from bin 1, so the spectra reach last_bin - 1 Hz
    double fmax;
    std::vector<std::string> ticks;
    double grid_step;
};
void PrintTo(const frequency_row& row, std::ostream* os) { *os << row.name; }

const frequency_row frequency_rows[] = {
    // Spectra to 250 Hz, optimisation range to 300 Hz: the axis reaches 300 Hz.
    {"range_beyond_spectra", 300.0f, 251, 300.0, {"0", "100", "200", "300"}, 20.0},
    // Spectra to 150 Hz beyond a 120 Hz range: 50 Hz ticks, 10 Hz grid.
    {"spectra_beyond_range", 120.0f, 151, 150.0, {"0", "50", "100", "150"}, 10.0},
    // Spectra to 80 Hz, reach 81 Hz: 20 Hz ticks, 5 Hz grid.
    {"narrow_spectra", 80.0f, 81, 80.0, {"0", "20", "40", "60", "80"}, 5.0},
};

class spectra_view_frequency : public testing::TestWithParam<frequency_row> {};

// Classic views: the frequency axis runs from 0 to the farther of the spectra's end and the optimisation
// range, ticked and labelled at a round step chosen by the spectra's reach, each label
// centred under its tick; the dotted grid, when on, lies at a finer step.
TEST_P(spectra_view_frequency, ticks_labels_and_grid) {
    const frequency_row& row = GetParam();
    view_fixture f;
    f.preferences.frequency_grid = 1;
    const auto r = results_with(1, row.last_bin, 1.0f, ramp(1, row.last_bin, -5.0f, 30.0f));
    draw_spectra_view(f.context(view_area), font_set_screen, classic_source(*r, row.frequency_high, 0));

    for (int graph : {short_term, long_term}) {
        const graph_frame fr = expected_frame(view_area, font_set_screen, graph);
        const std::vector<recorded_text> labels = frequency_labels(f.target, fr);
        EXPECT_EQ(texts_of(labels), row.ticks) << graph;
        const std::vector<recorded_line> ticks = frequency_ticks(f.target, fr);
        ASSERT_EQ(ticks.size(), row.ticks.size()) << graph;
        ASSERT_EQ(labels.size(), row.ticks.size()) << graph;
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            const double v = std::stod(row.ticks[i]);
            EXPECT_NEAR(ticks[i].x0, expected_x(fr, v, row.fmax), 1.0) << row.ticks[i];
            const int width = static_cast<int>(labels[i].text.size()) * test::char_width;
            EXPECT_EQ(labels[i].x, ticks[i].x0 - width / 2) << row.ticks[i];
        }
        EXPECT_EQ(ticks.front().x0, fr.x_left);
        EXPECT_NEAR(ticks.back().x0, fr.x_right, 1);

        const std::vector<recorded_line> grid = grid_lines(f.target, f.colours, fr);
        const auto expected_count = static_cast<std::size_t>(std::lround(row.fmax / row.grid_step));
        ASSERT_EQ(grid.size(), expected_count) << graph;
        for (std::size_t i = 0; i < grid.size(); ++i)
            EXPECT_NEAR(grid[i].x0, expected_x(fr, (i + 1) * row.grid_step, row.fmax), 1.0) << i;
        EXPECT_EQ(grid.front().pen_value.style, pen_style::dotted);
    }
}
INSTANTIATE_TEST_SUITE_P(rows, spectra_view_frequency, testing::ValuesIn(frequency_rows),
                         [](const auto& row) { return std::string(row.param.name); });

// With the frequency grid off no line is drawn in the grid pen.
TEST(spectra_view, no_grid_when_switched_off) {
    view_fixture f;
    f.preferences.frequency_grid = 0;
    const auto r = results_with(1, 151, 1.0f, ramp(1, 151, -5.0f, 30.0f));
    draw_spectra_view(f.context(view_area), font_set_screen, classic_source(*r, 120.0f, 0));
    for (const recorded_line& l : test::straight_lines(f.target))
        EXPECT_FALSE(same_pen(l.pen_value, f.colours.grid_pen));
    for (int graph : {short_term, long_term})
        EXPECT_EQ(frequency_ticks(f.target, expected_frame(view_area, font_set_screen, graph)).size(), 4u);
}

// Distinct levels per arrangement: worst highest, current lowest, all rising with the bin.
float arrangement_level(int which, int graph, int k) {
    const float offset = which == result_worst ? 20.0f : which == result_best ? 0.0f : -10.0f;
    return offset + 0.1f * static_cast<float>(k) + static_cast<float>(graph);
}

// Each graph draws one curve per arrangement, in the order current, best, worst, each in its
// arrangement's pen, through every plotted bin at its frequency and level: the highest level
// of all three at the graph's top and the lowest at its bottom.
TEST(spectra_view, curves_in_order_with_their_pens) {
    view_fixture f;
    constexpr int first = 3, last = 120;
    constexpr float width = 2.0f;
    const auto r = results_with(first, last, width, arrangement_level);
    draw_spectra_view(f.context(view_area), font_set_screen, classic_source(*r, 300.0f, 0));

    const std::vector<canvas_call> curves = test::polylines(f.target);
    ASSERT_EQ(curves.size(), 6u);
    const int order[] = {result_current, result_best, result_worst};
    for (int graph : {short_term, long_term}) {
        const graph_frame fr = expected_frame(view_area, font_set_screen, graph);
        const double lo = arrangement_level(result_current, graph, first);
        const double hi = arrangement_level(result_worst, graph, last);
        for (int n = 0; n < 3; ++n) {
            const int which = order[n];
            const canvas_call& curve = curves[graph * 3 + n];
            const pen& expected_pen = which == result_worst  ? f.colours.worst_pen
                                      : which == result_best ? f.colours.best_pen
                                                             : f.colours.current_pen;
            EXPECT_TRUE(same_pen(curve.pen_value, expected_pen)) << graph << " " << which;
            ASSERT_EQ(curve.xs.size(), static_cast<std::size_t>(last - first + 1));
            for (int k = first; k <= last; ++k) {
                const std::size_t i = static_cast<std::size_t>(k - first);
                EXPECT_NEAR(curve.xs[i], expected_x(fr, (k - 1) * width, 300.0), 1.0) << k;
                EXPECT_NEAR(curve.ys[i], expected_y(fr, arrangement_level(which, graph, k), lo, hi), 1.0) << k;
            }
        }
        EXPECT_NEAR(curves[graph * 3 + 2].ys.back(), fr.y_top, 1);
        EXPECT_NEAR(curves[graph * 3 + 0].ys.front(), fr.y_bottom, 1);
    }
}

// In "White on Black" the three curves stay apart by their lines alone: the worst dashed, the
// best solid and the current dotted, all white.
TEST(spectra_view, monochrome_curves_told_apart_by_line_style) {
    view_fixture f;
    f.colours = make_monochrome_scheme(scheme_white_on_black);
    const auto r = results_with(1, 100, 1.0f, arrangement_level);
    draw_spectra_view(f.context(view_area), font_set_screen, classic_source(*r, 300.0f, 0));
    const std::vector<canvas_call> curves = test::polylines(f.target);
    ASSERT_EQ(curves.size(), 6u);
    const pen_style styles[] = {pen_style::dotted, pen_style::solid, pen_style::dashed};
    for (std::size_t i = 0; i < curves.size(); ++i) {
        EXPECT_EQ(curves[i].pen_value.style, styles[i % 3]) << i;
        EXPECT_EQ(curves[i].pen_value.colour_value, colour_white) << i;
    }
}

// The legend stands right of the upper graph: one line per arrangement, a fifth of the
// caption space long, in the arrangement's pen, with its name after it.
TEST(spectra_view, legend_lines_and_names) {
    view_fixture f;
    const auto r = results_with(1, 100, 1.0f, arrangement_level);
    draw_spectra_view(f.context(view_area), font_set_screen, classic_source(*r, 300.0f, 0));

    const graph_frame fr = expected_frame(view_area, font_set_screen, short_term);
    const int line_start = static_cast<int>(fr.x_right + fr.gap);
    const int line_end = static_cast<int>((view_area.right - fr.x_right) / 5 + fr.x_right + fr.gap);
    const char* names[] = {"worst", "best", "current"};
    const pen pens[] = {f.colours.worst_pen, f.colours.best_pen, f.colours.current_pen};
    const std::vector<recorded_line> lines = test::straight_lines(f.target);
    for (int i = 0; i < 3; ++i) {
        const int y = small_height * (i + 1) + fr.y0;
        bool found = false;
        for (const recorded_line& l : lines)
            if (l.x0 == line_start && l.x1 == line_end && l.y0 == y && l.y1 == y)
                found = found || same_pen(l.pen_value, pens[i]);
        EXPECT_TRUE(found) << names[i];
        const auto name = test::find(f.target, names[i]);
        ASSERT_TRUE(name.has_value()) << names[i];
        EXPECT_EQ(name->x, static_cast<int>(line_end + fr.gap));
        EXPECT_EQ(name->y, static_cast<int>(y - 0.75 * small_height));
        EXPECT_EQ(std::abs(name->font.height), small_height);
    }
}

// Printing the best alone draws only the best curve of each graph and a one-line legend,
// while the level range still covers all three arrangements, so the best curve lies where it
// does on the screen.
TEST(spectra_view, only_best) {
    view_fixture f;
    constexpr int first = 1, last = 100;
    const auto r = results_with(first, last, 1.0f, arrangement_level);
    draw_spectra_view(f.context(view_area), font_set_screen, classic_source(*r, 300.0f, 1));

    const std::vector<canvas_call> curves = test::polylines(f.target);
    ASSERT_EQ(curves.size(), 2u);
    for (int graph : {short_term, long_term}) {
        const canvas_call& curve = curves[graph];
        EXPECT_TRUE(same_pen(curve.pen_value, f.colours.best_pen));
        const graph_frame fr = expected_frame(view_area, font_set_screen, graph);
        const double lo = arrangement_level(result_current, graph, first);
        const double hi = arrangement_level(result_worst, graph, last);
        EXPECT_NEAR(curve.ys.back(), expected_y(fr, arrangement_level(result_best, graph, last), lo, hi), 1.0);
        EXPECT_GT(curve.ys.back(), fr.y_top + 10);
    }
    EXPECT_TRUE(f.target.wrote("best"));
    EXPECT_FALSE(f.target.wrote("worst"));
    EXPECT_FALSE(f.target.wrote("current"));
    const graph_frame fr = expected_frame(view_area, font_set_screen, short_term);
    int legend_lines = 0;
    for (const recorded_line& l : test::straight_lines(f.target))
        if (l.x0 == static_cast<int>(fr.x_right + fr.gap) && l.y0 == l.y1) {
            ++legend_lines;
            EXPECT_TRUE(same_pen(l.pen_value, f.colours.best_pen));
            EXPECT_EQ(l.y0, 2 * small_height + fr.y0);
        }
    EXPECT_EQ(legend_lines, 1);
}

class spectra_view_frame : public testing::TestWithParam<int> {};

// The title is centred on the top line; each graph has its axes in the text pen down its
// left and along its bottom, its captions right of the plot; on the screen the lower graph
// stops short of the rectangle's bottom, on paper it reaches 2 small lines above it.
TEST_P(spectra_view_frame, axes_and_captions) {
    const int font_set_index = GetParam();
    view_fixture f;
    const auto r = results_with(1, 100, 1.0f, arrangement_level);
    draw_spectra_view(f.context(view_area), font_set_index, classic_source(*r, 300.0f, 0));

    const auto title = test::find(f.target, "Frequency responses");
    ASSERT_TRUE(title.has_value());
    EXPECT_EQ(title->y, view_area.top);
    EXPECT_EQ(title->x, (view_area.left + view_area.right - 19 * test::char_width) / 2);
    EXPECT_EQ(std::abs(title->font.height), heading_height);

    const std::vector<recorded_line> lines = test::straight_lines(f.target);
    for (int graph : {short_term, long_term}) {
        const graph_frame fr = expected_frame(view_area, font_set_index, graph);
        bool vertical = false, horizontal = false;
        for (const recorded_line& l : lines) {
            if (!same_pen(l.pen_value, f.colours.text_pen)) continue;
            vertical = vertical || (l.x0 == fr.x_left && l.y0 == fr.y_top && l.x1 == fr.x_left && l.y1 == fr.y_bottom);
            horizontal =
                horizontal || (l.x0 == fr.x_left && l.y0 == fr.y_bottom && l.x1 == fr.x_right && l.y1 == fr.y_bottom);
        }
        EXPECT_TRUE(vertical) << graph;
        EXPECT_TRUE(horizontal) << graph;

        const int caption_x = static_cast<int>(fr.x_right + fr.gap);
        bool frequency_caption = false;
        for (const recorded_text& t : f.target.texts())
            if (t.text == "Frequency (Hz)" && t.x == caption_x && t.y == fr.y_bottom - 2 * small_height)
                frequency_caption = true;
        EXPECT_TRUE(frequency_caption) << graph;
    }
    const graph_frame upper = expected_frame(view_area, font_set_index, short_term);
    const graph_frame lower = expected_frame(view_area, font_set_index, long_term);
    const int caption_x = static_cast<int>(upper.x_right + upper.gap);
    const int upper_y = static_cast<int>((upper.y_top + upper.y_bottom) * 0.5 - underlined_height);
    const auto speaker = test::find(f.target, "Speaker Boundary");
    const auto interference = test::find(f.target, "Interference Response");
    const auto modal = test::find(f.target, "'Modal' Response");
    ASSERT_TRUE(speaker && interference && modal);
    EXPECT_EQ(speaker->x, caption_x);
    EXPECT_EQ(speaker->y, upper_y);
    EXPECT_EQ(interference->x, caption_x);
    EXPECT_EQ(interference->y, upper_y + underlined_height);
    EXPECT_EQ(modal->x, caption_x);
    EXPECT_EQ(modal->y, static_cast<int>((lower.y_top + lower.y_bottom) * 0.5 - underlined_height * 0.5));
    EXPECT_EQ(speaker->font.underline, 1);

    if (font_set_index == font_set_printer)
        EXPECT_EQ(lower.y_bottom, view_area.bottom - 2 * small_height);
    else
        EXPECT_LT(lower.y_bottom, view_area.bottom - 2 * small_height);
}
INSTANTIATE_TEST_SUITE_P(font_sets, spectra_view_frame, testing::Values(font_set_screen, font_set_printer));

struct flat_row {
    const char* name;
    bool filled;  // false: the record as it stands before any run
    // Ticks up to the 300 Hz range, at the step the spectra's reach picks.
    int tick_step;
};
void PrintTo(const flat_row& row, std::ostream* os) { *os << row.name; }

const flat_row flat_rows[] = {
    // Bins to 251 reach 251 Hz: 100 Hz ticks.
    {"every_level_equal", true, 100},
    // No bins reach nothing: 20 Hz ticks.
    {"never_filled", false, 20},
};

class spectra_view_flat : public testing::TestWithParam<flat_row> {};

// With no level range to scale by (every level equal, or a scored record whose bins were
// never filled) the frame, captions, level labels, frequency ticks and legend are drawn, but no curve
// and no level tick, and every coordinate stays inside the rectangle.
TEST_P(spectra_view_flat, frame_without_curves) {
    view_fixture f;
    f.preferences.frequency_grid = 1;
    std::unique_ptr<optimization_results> r;
    if (GetParam().filled) {
        r = results_with(1, 251, 1.0f, [](int, int, int) { return 7.5f; });
    } else {
        r = std::make_unique<optimization_results>();
        reset_run_results(*r);
        r->evaluations_recorded = 1;
    }
    draw_spectra_view(f.context(view_area), font_set_screen, classic_source(*r, 300.0f, 0));

    EXPECT_TRUE(test::polylines(f.target).empty());
    EXPECT_EQ(texts_of(rotated_texts(f.target)),
              (std::vector<std::string>{"Level (dB) 5dB/division", "Level (dB) 5dB/division"}));
    for (const char* name : {"worst", "best", "current", "Speaker Boundary", "'Modal' Response"})
        EXPECT_TRUE(f.target.wrote(name)) << name;
    for (int graph : {short_term, long_term}) {
        const graph_frame fr = expected_frame(view_area, font_set_screen, graph);
        EXPECT_TRUE(level_ticks(f.target, f.colours, fr).empty()) << graph;
        std::vector<std::string> expected_ticks;
        for (int v = 0; v <= 300; v += GetParam().tick_step) expected_ticks.push_back(std::to_string(v));
        EXPECT_EQ(texts_of(frequency_labels(f.target, fr)), expected_ticks) << graph;
    }
    for (const recorded_line& l : f.target.lines()) {
        for (int x : {l.x0, l.x1}) {
            EXPECT_GE(x, view_area.left);
            EXPECT_LE(x, view_area.right);
        }
        for (int y : {l.y0, l.y1}) {
            EXPECT_GE(y, view_area.top);
            EXPECT_LE(y, view_area.bottom);
        }
    }
}
INSTANTIATE_TEST_SUITE_P(rows, spectra_view_flat, testing::ValuesIn(flat_rows),
                         [](const auto& row) { return std::string(row.param.name); });

struct no_frequency_span_row {
    const char* name;
    rectangle area;
    float frequency_high;
    bool filled;
};
void PrintTo(const no_frequency_span_row& row, std::ostream* os) { *os << row.name; }

const no_frequency_span_row no_frequency_span_rows[] = {
    // No bins and no optimisation range: the axis would end at 0 Hz.
    {"zero_frequency_extent", {0, 0, 800, 600}, 0.0f, false},
    // A rectangle so narrow that the plot's right end falls on its left end (32 - 32 / 4 = 24
    // = 2R).
    {"plot_without_width", {0, 0, 32, 600}, 300.0f, true},
};

class spectra_view_no_frequency_span : public testing::TestWithParam<no_frequency_span_row> {};

// When the frequency axis has no span to scale by, the frame, captions and legend are still
// drawn, but no curve, frequency tick or grid line, and every coordinate stays bounded.
TEST_P(spectra_view_no_frequency_span, frame_without_curves_or_ticks) {
    const no_frequency_span_row& row = GetParam();
    view_fixture f;
    f.preferences.frequency_grid = 1;
    std::unique_ptr<optimization_results> r;
    if (row.filled) {
        r = results_with(1, 100, 1.0f, arrangement_level);
    } else {
        r = std::make_unique<optimization_results>();
        reset_run_results(*r);
        r->evaluations_recorded = 1;
    }
    draw_spectra_view(f.context(row.area), font_set_screen, classic_source(*r, row.frequency_high, 0));

    EXPECT_TRUE(test::polylines(f.target).empty());
    // A rectangle narrower than the title gets it wrapped, spaces dropped at the breaks.
    std::string title;
    for (const recorded_text& t : f.target.texts())
        if (t.font.weight == weight_bold) title += t.text;
    title.erase(std::remove(title.begin(), title.end(), ' '), title.end());
    EXPECT_EQ(title, "Frequencyresponses");
    EXPECT_TRUE(f.target.wrote("'Modal' Response"));
    EXPECT_TRUE(f.target.wrote("current"));
    for (int graph : {short_term, long_term}) {
        const graph_frame fr = expected_frame(row.area, font_set_screen, graph);
        EXPECT_TRUE(frequency_ticks(f.target, fr).empty()) << graph;
        EXPECT_TRUE(frequency_labels(f.target, fr).empty()) << graph;
        EXPECT_TRUE(grid_lines(f.target, f.colours, fr).empty()) << graph;
    }
    for (const recorded_line& l : f.target.lines())
        for (int v : {l.x0, l.y0, l.x1, l.y1}) EXPECT_LE(std::abs(v), 1000);
}
INSTANTIATE_TEST_SUITE_P(rows, spectra_view_no_frequency_span, testing::ValuesIn(no_frequency_span_rows),
                         [](const auto& row) { return std::string(row.param.name); });

// A flat upper graph leaves its curves out without affecting the lower graph, which is
// scaled by its own levels alone.
TEST(spectra_view, each_graph_scaled_by_its_own_levels) {
    view_fixture f;
    const auto r = results_with(1, 100, 1.0f, [](int which, int graph, int k) {
        return graph == short_term ? 3.0f : arrangement_level(which, graph, k);
    });
    draw_spectra_view(f.context(view_area), font_set_screen, classic_source(*r, 300.0f, 0));
    const std::vector<canvas_call> curves = test::polylines(f.target);
    ASSERT_EQ(curves.size(), 3u);
    const graph_frame lower = expected_frame(view_area, font_set_screen, long_term);
    for (const canvas_call& curve : curves)
        for (int y : curve.ys) {
            EXPECT_GE(y, lower.y_top - 1);
            EXPECT_LE(y, lower.y_bottom);
        }
    EXPECT_TRUE(level_ticks(f.target, f.colours, expected_frame(view_area, font_set_screen, short_term)).empty());
}

// A last bin past the end of the stored spectrum is held to the last stored bin, so nothing
// outside the spectrum is read.
TEST(spectra_view, bins_beyond_the_spectrum_are_not_read) {
    view_fixture f;
    const auto r = results_with(4000, max_long_samples, 0.05f, ramp(4000, max_long_samples, 0.0f, 20.0f));
    for (int graph : {short_term, long_term}) r->last_bin[graph] = max_long_samples + 50;
    draw_spectra_view(f.context(view_area), font_set_screen, classic_source(*r, 300.0f, 0));
    const std::vector<canvas_call> curves = test::polylines(f.target);
    ASSERT_EQ(curves.size(), 6u);
    for (const canvas_call& curve : curves)
        EXPECT_EQ(curve.xs.size(), static_cast<std::size_t>(max_long_samples - 4000 + 1));
}

// The view keeps to a rectangle that does not start at the origin (a printed page): title at
// its top, level labels at its left, every curve point inside its graph.
TEST(spectra_view, offset_rectangle_on_paper) {
    view_fixture f;
    const rectangle page{100, 80, 1100, 1500};
    const auto r = results_with(1, 251, 1.0f, arrangement_level);
    draw_spectra_view(f.context(page), font_set_printer, classic_source(*r, 300.0f, 0));

    EXPECT_EQ(test::find(f.target, "Frequency responses")->y, page.top);
    for (const recorded_text& t : rotated_texts(f.target)) EXPECT_EQ(t.x, page.left);
    const std::vector<canvas_call> curves = test::polylines(f.target);
    ASSERT_EQ(curves.size(), 6u);
    for (std::size_t n = 0; n < curves.size(); ++n) {
        const graph_frame fr = expected_frame(page, font_set_printer, static_cast<int>(n / 3));
        for (std::size_t i = 0; i < curves[n].xs.size(); ++i) {
            EXPECT_GE(curves[n].xs[i], fr.x_left - 1);
            EXPECT_LE(curves[n].xs[i], fr.x_right);
            EXPECT_GE(curves[n].ys[i], fr.y_top - 1);
            EXPECT_LE(curves[n].ys[i], fr.y_bottom);
        }
    }
    EXPECT_EQ(texts_of(frequency_labels(f.target, expected_frame(page, font_set_printer, long_term))),
              (std::vector<std::string>{"0", "100", "200", "300"}));
}

struct classic_row {
    const char* name;
    int first, last;
    float width;
    float low, high;
    float frequency_high;
    int grid;
    int32_t only_best;
    int font_set_index;
    rectangle area;
};
void PrintTo(const classic_row& row, std::ostream* os) { *os << row.name; }

const classic_row classic_rows[] = {
    {"wide_screen_grid", 1, 251, 1.0f, -20.0f, 17.0f, 300.0f, 1, 0, font_set_screen, {0, 0, 800, 600}},
    {"medium_screen", 1, 151, 1.0f, -10.0f, 15.0f, 120.0f, 0, 0, font_set_screen, {0, 0, 800, 560}},
    {"narrow_large_screen", 2, 81, 1.0f, 0.0f, 29.0f, 80.0f, 1, 0, font_set_screen, {0, 0, 1600, 1000}},
    {"print_only_best", 1, 301, 0.5f, -3.0f, 40.0f, 200.0f, 1, 1, font_set_printer, {100, 80, 1100, 1500}},
    {"flat_levels", 1, 101, 1.0f, 5.0f, 5.0f, 100.0f, 0, 0, font_set_screen, {0, 0, 800, 600}},
};

class spectra_view_classic : public testing::TestWithParam<classic_row> {};

// With classic views the view draws exactly the calls it drew before the graphs carried level
// labels, band marks and a logarithmic choice.
TEST_P(spectra_view_classic, same_calls_as_before) {
    const classic_row& row = GetParam();
    view_fixture f;
    f.preferences.frequency_grid = row.grid;
    const auto r = results_with(row.first, row.last, row.width, [&](int which, int graph, int k) {
        return ramp(row.first, row.last, row.low, row.high)(which, graph, k) + static_cast<float>(which * graph);
    });
    draw_spectra_view(f.context(row.area), row.font_set_index,
                      {*r, row.frequency_high, row.only_best, 40.0f, view_options{true, true}});
    test::expect_golden_calls(f.target, "frequency_responses_view_classic.txt", row.name);
}
INSTANTIATE_TEST_SUITE_P(rows, spectra_view_classic, testing::ValuesIn(classic_rows),
                         [](const auto& row) { return std::string(row.param.name); });

// The box a recorded text covers: upright text runs right and down from its reference point,
// upward text up and right of it.
rectangle text_box(const recorded_text& t) {
    const int w = recording_canvas::characters(t.text) * test::char_width;
    const int h = std::abs(t.font.height);
    if (is_rotated(t)) return {t.x, t.y - w, t.x + h, t.y};
    return {t.x, t.y, t.x + w, t.y + h};
}
bool boxes_meet(const rectangle& a, const rectangle& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The upright small-font texts right-aligned a gap left of the level axis at x_left.
std::vector<recorded_text> level_labels(const recording_canvas& r, int x_left, int gap) {
    std::vector<recorded_text> found;
    for (const recorded_text& t : r.texts())
        if (!is_rotated(t) && std::abs(t.font.height) == small_height && text_box(t).right == x_left - gap)
            found.push_back(t);
    return found;
}

// Levels alike in both graphs, so each graph carries the same labels.
struct round_level_row {
    const char* name;
    float low, high;
    std::vector<std::string> labels;  // bottom up
    const char* title;
};
void PrintTo(const round_level_row& row, std::ostream* os) { *os << row.name; }

const round_level_row round_level_rows[] = {
    {"four_tens", -20.0f, 17.0f, {"-20", "-10", "0", "10"}, "Level (dB) 10dB/division"},
    {"three_tens", -10.0f, 15.0f, {"-10", "0", "10"}, "Level (dB) 10dB/division"},
    {"two_tens_give_fives", 1.0f, 29.0f, {"5", "10", "15", "20", "25"}, "Level (dB) 5dB/division"},
};

class spectra_view_round_levels : public testing::TestWithParam<round_level_row> {};

// The level axis is labelled in whole dB at multiples of 10 dB, or of 5 dB when fewer than
// three tens lie in the range, each label right-aligned a gap left of the axis at its tick's
// height, and the plot moved right by the widest label.
TEST_P(spectra_view_round_levels, labels_at_round_levels) {
    const round_level_row& row = GetParam();
    view_fixture f;
    const auto r = results_with(ramp_first, ramp_last, 1.0f, ramp(ramp_first, ramp_last, row.low, row.high));
    draw_spectra_view(f.context(view_area), font_set_screen, {*r, 300.0f, 0});

    std::size_t widest = 0;
    for (const std::string& t : row.labels) widest = std::max(widest, t.size());
    // The gap keeps the "0" under the axis clear: half its width and a pixel.
    const int gap = 5;
    const int x_left = 2 * small_height + static_cast<int>(widest) * test::char_width + gap;
    const std::vector<recorded_text> labels = level_labels(f.target, x_left, gap);
    std::vector<std::string> expected = row.labels;
    expected.insert(expected.end(), row.labels.begin(), row.labels.end());
    EXPECT_EQ(texts_of(labels), expected);
    EXPECT_EQ(texts_of(rotated_texts(f.target)), (std::vector<std::string>{row.title, row.title}));
    // The frequency axis starts at the moved left edge.
    for (int graph : {short_term, long_term}) {
        const std::vector<recorded_text> under =
            frequency_labels(f.target, expected_frame(view_area, font_set_screen, graph));
        ASSERT_FALSE(under.empty());
        EXPECT_EQ(under.front().text, "0");
        EXPECT_EQ(under.front().x, x_left - test::char_width / 2);
    }
    for (const recorded_text& t : labels) {
        const double level = std::stod(t.text);
        const graph_frame fr = expected_frame(view_area, font_set_screen, &t < &labels[row.labels.size()] ? 0 : 1);
        const double y = fr.y_bottom - (fr.y_bottom - fr.y_top) * (level - row.low) / (row.high - row.low);
        EXPECT_NEAR(t.y, y - small_height / 2.0, 1.0) << t.text;
    }
}
INSTANTIATE_TEST_SUITE_P(rows, spectra_view_round_levels, testing::ValuesIn(round_level_rows),
                         [](const auto& row) { return std::string(row.param.name); });

// The upright labels one pixel under a graph's frequency axis of the lower graph, and those a
// row lower (the band's), for a view drawn with these options.
struct drawn_axis {
    std::vector<std::string> labels;
    std::vector<std::string> band_labels;
    std::vector<int> tick_xs;
    std::vector<int> band_tick_xs;
    std::size_t grid_lines = 0;
    bool overlap = false;
};
drawn_axis draw_axis(const rectangle& area, bool log, int grid) {
    view_fixture f;
    f.preferences.frequency_grid = grid;
    const auto r = results_with(1, 251, 1.0f, ramp(1, 251, -5.0f, 30.0f));
    draw_spectra_view(f.context(area), font_set_screen, {*r, 300.0f, 0, 35.0f, view_options{log, false}});
    drawn_axis d;
    const std::vector<recorded_text> texts = f.target.texts();
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            d.overlap |= boxes_meet(text_box(texts[i]), text_box(texts[j]));
    const std::vector<recorded_line> lines = test::straight_lines(f.target);
    int y_bottom = 0;
    for (const recorded_line& l : lines)
        if (l.y0 == l.y1 && l.x1 > l.x0 + 100 && same_pen(l.pen_value, f.colours.text_pen))
            y_bottom = l.y0;  // the lower graph's axis comes last
    int tallest = 0;
    for (const recorded_line& l : lines)
        if (l.x0 == l.x1 && l.y0 == y_bottom && l.y1 < l.y0) tallest = std::max(tallest, l.y0 - l.y1);
    for (const recorded_line& l : lines) {
        if (l.x0 != l.x1) continue;
        if (l.y0 == y_bottom && l.y1 == y_bottom - tallest)
            d.band_tick_xs.push_back(l.x0);
        else if (l.y0 == y_bottom && l.y1 < l.y0)
            d.tick_xs.push_back(l.x0);
        else if (same_pen(l.pen_value, f.colours.grid_pen) && l.y1 == y_bottom)
            ++d.grid_lines;
    }
    for (const recorded_text& t : texts) {
        if (is_rotated(t)) continue;
        if (t.y == y_bottom + 1) d.labels.push_back(t.text);
        if (t.y == y_bottom + 1 + small_height) d.band_labels.push_back(t.text);
    }
    return d;
}

std::vector<std::string> multiples(int step, int last) {
    std::vector<std::string> out;
    for (int v = 0; v <= last; v += step) out.push_back(std::to_string(v));
    return out;
}

// The linear axis is labelled at 20 Hz steps where those labels stand a space apart, at 50 Hz
// on a narrower view; the band's ends get longer ticks and their values a row lower; no text
// meets another.
TEST(spectra_view, frequency_labels_and_band) {
    const drawn_axis wide = draw_axis(view_area, false, 0);
    EXPECT_EQ(wide.labels, multiples(20, 300));
    EXPECT_EQ(wide.tick_xs.size(), wide.labels.size());
    EXPECT_EQ(wide.band_labels, (std::vector<std::string>{"35", "300"}));
    EXPECT_EQ(wide.band_tick_xs.size(), 2u);
    EXPECT_FALSE(wide.overlap);

    const drawn_axis narrow = draw_axis({0, 0, 400, 600}, false, 1);
    EXPECT_EQ(narrow.labels, multiples(50, 300));
    EXPECT_EQ(narrow.band_labels, (std::vector<std::string>{"35", "300"}));
    EXPECT_EQ(narrow.grid_lines, 15u);  // every 20 Hz above 0 while the spectra reach past 200 Hz
    EXPECT_FALSE(narrow.overlap);
}

// The logarithmic axis from 20 Hz to 300 Hz ticks every whole multiple of each decade, labels
// 20, 50, 100, 200 and 300, and with the grid on draws a grid line at every tick but the first.
TEST(spectra_view, logarithmic_frequency_axis) {
    for (int grid : {0, 1}) {
        const drawn_axis d = draw_axis(view_area, true, grid);
        EXPECT_EQ(d.labels, (std::vector<std::string>{"20", "50", "100", "200", "300"}));
        ASSERT_EQ(d.tick_xs.size(), 11u);  // 20 ... 90, 100, 200, 300
        EXPECT_TRUE(std::is_sorted(d.tick_xs.begin(), d.tick_xs.end()));
        // Each step within a decade is narrower than the one before it.
        EXPECT_GT(d.tick_xs[1] - d.tick_xs[0], d.tick_xs[7] - d.tick_xs[6]);
        EXPECT_EQ(d.grid_lines, grid == 1 ? 10u : 0u);
        EXPECT_EQ(d.band_labels, (std::vector<std::string>{"35", "300"}));
        EXPECT_FALSE(d.overlap);
    }
}

// On a narrow view the logarithmic labels that would come within a space of the one before are
// left out, the ticks stay.
TEST(spectra_view, logarithmic_labels_only_where_there_is_room) {
    const drawn_axis d = draw_axis({0, 0, 200, 600}, true, 0);
    EXPECT_EQ(d.tick_xs.size(), 11u);
    EXPECT_LT(d.labels.size(), 5u);
    EXPECT_EQ(d.labels.front(), "20");
    EXPECT_FALSE(d.overlap);
}

}  // namespace
}  // namespace tessaly

namespace tessaly {
namespace {

// With listening seats each seat's best-arrangement curves are drawn dashed in the best pen's
// colour, under the arrangements' curves, with one legend line "best at the seats"; the
// classic views and a configuration without seats draw none of it.
TEST(spectra_view, seats_best_curves_dashed_under_the_arrangements) {
    const auto r = results_with(1, 100, 1.0f, arrangement_level);
    for (int j = 0; j < 2; ++j)
        for (int graph : {short_term, long_term})
            for (int k = 1; k <= 100; ++k) r->seat_spectra[j][graph][k] = arrangement_level(result_best, graph, k) - j;
    listening_seats seats{};
    seats.count = 2;
    struct seat_case {
        const char* name;
        bool classic;
        int32_t count;
        std::size_t seat_curves;
    };
    for (const seat_case& c :
         {seat_case{"labelled", false, 2, 2}, seat_case{"classic", true, 2, 0}, seat_case{"no seats", false, 0, 0}}) {
        SCOPED_TRACE(c.name);
        view_fixture f;
        seats.count = c.count;
        spectra_view_source source{*r, 300.0f, 0, 0.0f, view_options{false, c.classic}};
        source.seats = &seats;
        draw_spectra_view(f.context(view_area), font_set_screen, source);
        const std::vector<canvas_call> curves = test::polylines(f.target);
        ASSERT_EQ(curves.size(), 2 * (3 + c.seat_curves));
        for (int graph = 0; graph < 2; ++graph)
            for (std::size_t n = 0; n < c.seat_curves; ++n) {
                const pen& p = curves[static_cast<std::size_t>(graph) * (3 + c.seat_curves) + n].pen_value;
                EXPECT_EQ(p.style, pen_style::dashed);
                EXPECT_EQ(p.colour_value, f.colours.best_pen.colour_value);
            }
        EXPECT_EQ(test::find(f.target, "best at the seats").has_value(), c.seat_curves > 0);
    }
}

}  // namespace
}  // namespace tessaly
