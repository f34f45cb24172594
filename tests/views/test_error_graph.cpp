#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "optimizer/evaluation_pass.h"
#include "optimizer/optimization_results.h"
#include "views/error_graph.h"
#include "views/recorded_calls_text.h"
#include "views/test_data_view_support.h"

namespace tessaly {
namespace {

using test::view_fixture;

const rectangle graph_area{0, 0, 800, 600};

// Heights of the recording canvas's fonts made from the 16-pixel base: heading 21, normal 16,
// both small ones 12; no external leading.
constexpr int heading_height = 21;
constexpr int normal_height = 16;
constexpr int small_height = 12;  // S, and R for the rotated font
constexpr int separator_step_px = 1;

// Where the frame must lie, from the rectangle and the font heights.
struct frame {
    int x_left, x_right, y_top, y_bottom;
};
frame expected_frame(const rectangle& area, int font_set_index) {
    const int y0 = area.top + heading_height + 6 * separator_step_px;
    const int bottom =
        font_set_index == font_set_screen ? static_cast<int>(area.bottom * 442.0 * 0.002173913043478261) : area.bottom;
    // The captions stand a quarter of a rotated line left of the scale numbers.
    return {area.left + 2 * small_height + small_height / 4, static_cast<int>(area.right * 0.975),
            y0 + 2 * small_height, bottom - 2 * small_height};
}

// A history of `values`, one per evaluation, x values 0, 1, 2, ...
optimization_results history_of(const std::vector<float>& values) {
    optimization_results r{};
    r.history_count = static_cast<int32_t>(values.size());
    r.evaluations_recorded = r.history_count;
    for (std::size_t k = 1; k <= values.size(); ++k) {
        r.history_index[k] = static_cast<float>(k - 1);
        r.history_value[k] = values[k - 1];
        if (k == 1 || values[k - 1] < r.history_min) r.history_min = values[k - 1];
        if (k == 1 || values[k - 1] > r.history_max) r.history_max = values[k - 1];
    }
    return r;
}

// `count` values falling evenly from `high` to `low`.
std::vector<float> falling(int count, float high, float low) {
    std::vector<float> v;
    for (int i = 0; i < count; ++i)
        v.push_back(high + (low - high) * static_cast<float>(i) / static_cast<float>(count - 1));
    return v;
}

bool is_rotated(const recorded_text& t) { return t.font.escapement == escapement_upwards; }

// The x labels: upright small-font texts on the label row under the axis.
std::vector<recorded_text> x_labels(const recording_canvas& r, const frame& f) {
    std::vector<recorded_text> labels;
    for (const recorded_text& t : r.texts())
        if (!is_rotated(t) && std::abs(t.font.height) == small_height && t.y == small_height + f.y_bottom)
            labels.push_back(t);
    return labels;
}

// The y labels: rotated texts other than the three axis captions.
std::vector<recorded_text> y_labels(const recording_canvas& r) {
    std::vector<recorded_text> labels;
    for (const recorded_text& t : r.texts())
        if (is_rotated(t) && t.text != "Error" && t.text != "Worst" && t.text != "Best") labels.push_back(t);
    return labels;
}

std::vector<std::string> texts_of(const std::vector<recorded_text>& ts) {
    std::vector<std::string> out;
    for (const recorded_text& t : ts) out.push_back(t.text);
    return out;
}

class error_graph_waiting : public testing::TestWithParam<int> {};

// While a run is going with 3 entries or fewer only the title, the rule and the waiting text
// are drawn, the text centred just under the rule.
TEST_P(error_graph_waiting, waiting_text_only) {
    view_fixture f;
    const optimization_results r = history_of(std::vector<float>(GetParam(), 2.0f));
    draw_error_graph(f.context(graph_area), font_set_screen, r, true);

    const std::vector<recorded_text> texts = f.target.texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "Error parameter progress graph");
    const recorded_text& waiting = texts[1];
    EXPECT_EQ(waiting.text, "Waiting for first few results ...");
    EXPECT_EQ(waiting.y, heading_height + 6 * separator_step_px);
    EXPECT_EQ(waiting.x,
              (graph_area.left + graph_area.right - static_cast<int>(waiting.text.size()) * test::char_width) / 2);
    EXPECT_EQ(std::abs(waiting.font.height), normal_height);
    EXPECT_EQ(test::straight_lines(f.target).size(), 1u);  // the rule under the title
    EXPECT_TRUE(test::polylines(f.target).empty());
}
INSTANTIATE_TEST_SUITE_P(counts, error_graph_waiting, testing::Values(0, 1, 3));

// Entries that all stand at evaluation 0 give the x axis no length: the graph waits too.
TEST(error_graph, waits_while_the_latest_entry_is_evaluation_0) {
    view_fixture f;
    optimization_results r = history_of(falling(5, 2.0f, 1.0f));
    for (int k = 1; k <= r.history_count; ++k) r.history_index[k] = 0.0f;
    draw_error_graph(f.context(graph_area), font_set_screen, r);
    EXPECT_TRUE(f.target.wrote("Waiting for first few results ..."));
    EXPECT_TRUE(test::polylines(f.target).empty());
}

struct x_label_row {
    const char* name;
    int entries;
    std::vector<std::string> expected;
};
void PrintTo(const x_label_row& row, std::ostream* os) { *os << row.name; }

const x_label_row x_label_rows[] = {
    // m = 3, raw step 1.5, step 2: the label 4 lies beyond the axis end.
    {"four_entries", 4, {"0", "2"}},
    // m = 8, raw step 11 / 7, step 2: the label 12 lies beyond the axis end.
    {"twelve_entries", 12, {"0", "2", "4", "6", "8", "10"}},
    // raw step 99 / 7 rounds to one significant digit, 10.
    {"hundred_entries", 100, {"0", "10", "20", "30", "40", "50", "60", "70", "80", "90"}},
    // raw step 1999 / 7 = 285.6 rounds to 300.
    {"two_thousand_entries", 2000, {"0", "300", "600", "900", "1200", "1500", "1800"}},
};

class error_graph_x_labels : public testing::TestWithParam<x_label_row> {};

// The iteration axis is labelled at round steps, and no label is written past its end.
TEST_P(error_graph_x_labels, labels) {
    const x_label_row& row = GetParam();
    view_fixture f;
    const optimization_results r = history_of(falling(row.entries, 3.0f, 1.0f));
    draw_error_graph(f.context(graph_area), font_set_screen, r);

    const frame fr = expected_frame(graph_area, font_set_screen);
    const std::vector<recorded_text> labels = x_labels(f.target, fr);
    EXPECT_EQ(texts_of(labels), row.expected);
    ASSERT_FALSE(labels.empty());
    // Label 0 is the first entry's x value, so it starts at the axis's left end.
    EXPECT_NEAR(labels.front().x, fr.x_left, 1);
    const double span = row.entries - 1;
    for (const recorded_text& t : labels) {
        const double value = std::stod(t.text);
        EXPECT_NEAR(t.x, fr.x_left + (fr.x_right - fr.x_left) * value / span, 1.0) << t.text;
        EXPECT_LE(t.x, fr.x_right);
    }
}
INSTANTIATE_TEST_SUITE_P(rows, error_graph_x_labels, testing::ValuesIn(x_label_rows),
                         [](const auto& row) { return std::string(row.param.name); });

class error_graph_frame : public testing::TestWithParam<int> {};

// The axes run down the left edge and along the bottom in the text pen; on the screen the
// frame stops short of the rectangle's bottom, on paper it reaches it.
TEST_P(error_graph_frame, axes) {
    const int font_set_index = GetParam();
    view_fixture f;
    const optimization_results r = history_of(falling(12, 3.0f, 1.0f));
    draw_error_graph(f.context(graph_area), font_set_index, r);

    const frame fr = expected_frame(graph_area, font_set_index);
    ASSERT_EQ(test::straight_lines(f.target).size(), 3u);  // the rule, then the two axes
    const std::vector<recorded_line> lines = test::straight_lines(f.target);
    const recorded_line& vertical = lines[1];
    const recorded_line& horizontal = lines[2];
    EXPECT_EQ(vertical.x0, fr.x_left);
    EXPECT_EQ(vertical.y0, fr.y_top);
    EXPECT_EQ(vertical.x1, fr.x_left);
    EXPECT_EQ(vertical.y1, fr.y_bottom);
    EXPECT_EQ(horizontal.x0, fr.x_left);
    EXPECT_EQ(horizontal.y0, fr.y_bottom);
    EXPECT_EQ(horizontal.x1, fr.x_right);
    EXPECT_EQ(horizontal.y1, fr.y_bottom);
    EXPECT_EQ(vertical.pen_value.colour_value, f.colours.text_pen.colour_value);
    EXPECT_EQ(horizontal.pen_value.colour_value, f.colours.text_pen.colour_value);
    if (font_set_index == font_set_printer)
        EXPECT_EQ(fr.y_bottom, graph_area.bottom - 2 * small_height);
    else
        EXPECT_LT(fr.y_bottom, graph_area.bottom - 2 * small_height);

    const auto iterations = test::find(f.target, "Evaluations");
    ASSERT_TRUE(iterations.has_value());
    EXPECT_EQ(iterations->x, (fr.x_left + fr.x_right - 11 * test::char_width) / 2);
    EXPECT_EQ(iterations->y, 2 * small_height + fr.y_bottom);
    EXPECT_FALSE(is_rotated(*iterations));
}
INSTANTIATE_TEST_SUITE_P(font_sets, error_graph_frame, testing::Values(font_set_screen, font_set_printer));

// The external leading counts in every line height and spaces the rule: with a leading of 3
// the small fonts step 15 pixels and the rule lies 9 pixels under the 24-pixel title line.
TEST(error_graph, frame_with_external_leading) {
    view_fixture f;
    constexpr int leading = 3;
    f.target.set_external_leading(leading);
    const rectangle paper{0, 0, 800, 600};
    draw_error_graph(f.context(paper), font_set_printer, history_of(falling(12, 3.0f, 1.0f)));

    const int title_line = heading_height + leading;
    const int y0 = title_line + 6 * leading;
    const int step = small_height + leading;  // S and R alike
    const std::vector<recorded_line> lines = test::straight_lines(f.target);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0].y0, title_line + 3 * leading);
    EXPECT_EQ(lines[1].x0, paper.left + 2 * step + step / 4);
    EXPECT_EQ(lines[1].y0, y0 + 2 * step);
    EXPECT_EQ(lines[1].y1, paper.bottom - 2 * step);
    const auto iterations = test::find(f.target, "Evaluations");
    ASSERT_TRUE(iterations.has_value());
    EXPECT_EQ(iterations->y, paper.bottom);  // 2S below the axis, which is 2S above the bottom
    const auto zero = test::find(f.target, "0");
    ASSERT_TRUE(zero.has_value());
    EXPECT_EQ(zero->y, paper.bottom - step);
}

// The curve is one polyline in the best-spectrum pen through every entry, from the left to
// the right end of the axis, the range 2.5 % below the least and above the greatest error
// mapped onto the axis height.
TEST(error_graph, curve_through_every_entry) {
    view_fixture f;
    const std::vector<float> values = {2.0f, 1.5f, 1.8f, 1.0f, 1.2f, 1.1f};
    const optimization_results r = history_of(values);
    draw_error_graph(f.context(graph_area), font_set_screen, r);

    const std::vector<canvas_call> curves = test::polylines(f.target);
    ASSERT_EQ(curves.size(), 1u);
    const canvas_call& curve = curves.front();
    EXPECT_EQ(curve.pen_value.colour_value, f.colours.best_pen.colour_value);
    ASSERT_EQ(curve.xs.size(), values.size());

    const frame fr = expected_frame(graph_area, font_set_screen);
    const double lo = 1.0 * 0.975;
    const double hi = 2.0 * 1.025;
    for (std::size_t k = 0; k < values.size(); ++k) {
        const double x = fr.x_left + (fr.x_right - fr.x_left) * static_cast<double>(k) / 5.0;
        const double y = fr.y_bottom - (fr.y_bottom - fr.y_top) * (values[k] - lo) / (hi - lo);
        EXPECT_NEAR(curve.xs[k], x, 1.0) << k;
        EXPECT_NEAR(curve.ys[k], y, 1.0) << k;
    }
}

// A history whose entries lie irregularly apart, as after compaction, is drawn against the
// evaluation numbers: each point stands at its number on an axis from 0 to the latest.
TEST(error_graph, curve_at_evaluation_numbers) {
    view_fixture f;
    const std::vector<float> evaluations = {0, 1, 40, 75, 300, 301, 302, 303, 500};
    optimization_results r = history_of(falling(static_cast<int>(evaluations.size()), 2.0f, 1.0f));
    for (std::size_t k = 0; k < evaluations.size(); ++k) r.history_index[k + 1] = evaluations[k];
    draw_error_graph(f.context(graph_area), font_set_screen, r);

    const frame fr = expected_frame(graph_area, font_set_screen);
    const std::vector<canvas_call> curves = test::polylines(f.target);
    ASSERT_EQ(curves.size(), 1u);
    ASSERT_EQ(curves.front().xs.size(), evaluations.size());
    for (std::size_t k = 0; k < evaluations.size(); ++k)
        EXPECT_NEAR(curves.front().xs[k], fr.x_left + (fr.x_right - fr.x_left) * evaluations[k] / evaluations.back(),
                    1.0)
            << k;
    EXPECT_EQ(texts_of(x_labels(f.target, fr)),
              (std::vector<std::string>{"0", "70", "140", "210", "280", "350", "420", "490"}));
}

// The error of evaluation e of a long run: falling from about 10 towards 1 with a ripple,
// worst at evaluation 12,345 and best at 27,777.
constexpr int long_run_worst_at = 12345;
constexpr int long_run_best_at = 27777;
constexpr float long_run_worst = 25.0f;
constexpr float long_run_best = 0.5f;
float long_run_error(int e) {
    if (e == long_run_worst_at) return long_run_worst;
    if (e == long_run_best_at) return long_run_best;
    const float ripple = 0.05f * static_cast<float>(e % 7);
    return 1.0f + 9.0f / (1.0f + static_cast<float>(e) / 1000.0f) + ripple;
}

// The history of `count` evaluations recorded as the evaluation pass records them: a full
// history is compacted before the next entry, whose x value is its evaluation's number.
std::unique_ptr<optimization_results> long_run_history(int count) {
    auto r = std::make_unique<optimization_results>();
    for (int e = 0; e < count; ++e) {
        if (r->history_count == max_history) compact_error_history(*r);
        const float error = long_run_error(e);
        const int k = ++r->history_count;
        r->history_value[k] = error;
        r->history_index[k] = static_cast<float>(e);
        if (k == 1 || error < r->history_min) r->history_min = error;
        if (k == 1 || error > r->history_max) r->history_max = error;
    }
    r->evaluations_recorded = count;
    return r;
}

// After 30,000 evaluations and a dozen compactions the x axis still runs from evaluation 0 to
// the latest, labelled with evaluation numbers, and the curve spans it, from the first point
// to the latest, across every tenth of it, through the worst and the best error of the run.
TEST(error_graph, long_run_after_compaction) {
    constexpr int evaluations = 30000;
    view_fixture f;
    const auto r = long_run_history(evaluations);
    ASSERT_LT(r->history_count, max_history);
    draw_error_graph(f.context(graph_area), font_set_screen, *r);

    const frame fr = expected_frame(graph_area, font_set_screen);
    const double latest = evaluations - 1;
    const auto x_of = [&](double evaluation) { return fr.x_left + (fr.x_right - fr.x_left) * evaluation / latest; };
    const double lo = long_run_best * 0.975;
    const double hi = long_run_worst * 1.025;
    const auto y_of = [&](double error) { return fr.y_bottom - (fr.y_bottom - fr.y_top) * (error - lo) / (hi - lo); };

    // Raw step 29,999 / 7 = 4285.6 rounds to 4000; 32,000 lies beyond the axis end.
    const std::vector<recorded_text> labels = x_labels(f.target, fr);
    EXPECT_EQ(texts_of(labels),
              (std::vector<std::string>{"0", "4000", "8000", "12000", "16000", "20000", "24000", "28000"}));
    for (const recorded_text& t : labels) EXPECT_NEAR(t.x, x_of(std::stod(t.text)), 1.0) << t.text;

    const std::vector<canvas_call> curves = test::polylines(f.target);
    ASSERT_EQ(curves.size(), 1u);
    const canvas_call& curve = curves.front();
    ASSERT_EQ(curve.xs.size(), static_cast<std::size_t>(r->history_count));
    EXPECT_NEAR(curve.xs.front(), fr.x_left, 1);
    EXPECT_NEAR(curve.ys.front(), y_of(long_run_error(0)), 1.0);
    EXPECT_NEAR(curve.xs.back(), fr.x_right, 1);
    EXPECT_NEAR(curve.ys.back(), y_of(long_run_error(evaluations - 1)), 1.0);
    int per_tenth[10] = {};
    for (std::size_t k = 0; k < curve.xs.size(); ++k) {
        if (k > 0) {
            EXPECT_GE(curve.xs[k], curve.xs[k - 1]) << k;
        }
        const int tenth = (curve.xs[k] - fr.x_left) * 10 / (fr.x_right - fr.x_left + 1);
        ++per_tenth[std::clamp(tenth, 0, 9)];
    }
    for (int tenth = 0; tenth < 10; ++tenth) EXPECT_GE(per_tenth[tenth], 50) << "tenth " << tenth;

    const auto top = std::min_element(curve.ys.begin(), curve.ys.end()) - curve.ys.begin();
    const auto bottom = std::max_element(curve.ys.begin(), curve.ys.end()) - curve.ys.begin();
    EXPECT_NEAR(curve.ys[static_cast<std::size_t>(top)], y_of(long_run_worst), 1.0);
    EXPECT_NEAR(curve.xs[static_cast<std::size_t>(top)], x_of(long_run_worst_at), 1.0);
    EXPECT_NEAR(curve.ys[static_cast<std::size_t>(bottom)], y_of(long_run_best), 1.0);
    EXPECT_NEAR(curve.xs[static_cast<std::size_t>(bottom)], x_of(long_run_best_at), 1.0);

    // Range 0.5 to 25 in steps of 3.2, each label centred on its tick.
    const std::vector<recorded_text> values = y_labels(f.target);
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.front().text, "0.5");
    for (const recorded_text& t : values) {
        const double half_width = 0.5 * static_cast<double>(t.text.size() * test::char_width);
        EXPECT_NEAR(t.y, y_of(std::stod(t.text)) + half_width, 1.5) << t.text;
    }
}

// The three captions run upwards at the rectangle's left: "Error" by the middle of the axis,
// "Worst" centred on its top and "Best" on its bottom.
TEST(error_graph, rotated_captions) {
    view_fixture f;
    draw_error_graph(f.context(graph_area), font_set_screen, history_of(falling(8, 2.0f, 1.0f)));
    const frame fr = expected_frame(graph_area, font_set_screen);
    const auto error = test::find(f.target, "Error");
    const auto worst = test::find(f.target, "Worst");
    const auto best = test::find(f.target, "Best");
    ASSERT_TRUE(error && worst && best);
    for (const recorded_text& t : {*error, *worst, *best}) {
        EXPECT_TRUE(is_rotated(t)) << t.text;
        EXPECT_EQ(t.x, graph_area.left) << t.text;
    }
    EXPECT_EQ(error->y, (fr.y_bottom + fr.y_top - 5 * test::char_width) / 2);
    EXPECT_EQ(worst->y, fr.y_top + 5 * test::char_width / 2);
    EXPECT_EQ(best->y, fr.y_bottom + 4 * test::char_width / 2);
    // The captions' column ends a gap left of the scale numbers' column.
    for (const recorded_text& t : y_labels(f.target))
        EXPECT_GE(t.x, worst->x + small_height + small_height / 4) << t.text;
}

struct y_label_row {
    const char* name;
    float least, greatest;
    std::vector<std::string> expected;
};
void PrintTo(const y_label_row& row, std::ostream* os) { *os << row.name; }

const y_label_row y_label_rows[] = {
    // Range 1 at the first step 0.1: 10 steps, at once within 4 to 10.
    {"tenths", 1.0f, 2.0f, {"1", "1.1", "1.2", "1.3", "1.4", "1.5", "1.6", "1.7", "1.8", "1.9", "2"}},
    // Range 0.3: 3 steps of 0.1 are too few, 6 of 0.05 are enough.
    {"halved_step", 1.0f, 1.3f, {"1", "1.05", "1.1", "1.15", "1.2", "1.25", "1.3"}},
    // Range 10: 0.1, 0.2, 0.4 and 0.8 give too many steps, 1.6 gives 6.
    {"doubled_step", 0.0f, 10.0f, {"0", "1.6", "3.2", "4.8", "6.4", "8", "9.6"}},
};

class error_graph_y_labels : public testing::TestWithParam<y_label_row> {};

// The error axis is labelled at a step halved or doubled from 0.2 until 4 to 10 steps span
// the rounded range, each label running upwards beside the axis, centred on its value's
// height.
TEST_P(error_graph_y_labels, labels) {
    const y_label_row& row = GetParam();
    view_fixture f;
    const optimization_results r = history_of(falling(10, row.greatest, row.least));
    draw_error_graph(f.context(graph_area), font_set_screen, r);

    const std::vector<recorded_text> labels = y_labels(f.target);
    EXPECT_EQ(texts_of(labels), row.expected);
    const frame fr = expected_frame(graph_area, font_set_screen);
    const double lo = row.least * 0.975;
    const double hi = row.greatest * 1.025;
    for (const recorded_text& t : labels) {
        EXPECT_EQ(t.x, fr.x_left - small_height) << t.text;
        const double value = std::stod(t.text);
        const double y = fr.y_bottom - (fr.y_bottom - fr.y_top) * (value - lo) / (hi - lo);
        // Running upwards from its reference point, the label is centred on its tick.
        const double half_width = 0.5 * static_cast<double>(t.text.size() * test::char_width);
        EXPECT_NEAR(t.y, y + half_width, 1.5) << t.text;
    }
}
INSTANTIATE_TEST_SUITE_P(rows, error_graph_y_labels, testing::ValuesIn(y_label_rows),
                         [](const auto& row) { return std::string(row.param.name); });

struct flat_row {
    const char* name;
    std::vector<float> values;
};
void PrintTo(const flat_row& row, std::ostream* os) { *os << row.name; }

const flat_row flat_rows[] = {
    {"every_value_one_multiple_of_a_tenth", std::vector<float>(6, 5.0f)},
    {"every_value_the_same_off_the_tenths", std::vector<float>(6, 5.03f)},
    {"extremes_round_past_each_other", {0.961f, 0.96f, 0.9605f, 0.96f, 0.96f}},
    {"every_value_zero", std::vector<float>(5, 0.0f)},
};

class error_graph_flat : public testing::TestWithParam<flat_row> {};

// When the rounded label range is empty or negative the graph is still drawn, ends, and has
// no labels on the error axis.
TEST_P(error_graph_flat, no_y_labels) {
    view_fixture f;
    const optimization_results r = history_of(GetParam().values);
    draw_error_graph(f.context(graph_area), font_set_screen, r);

    EXPECT_TRUE(y_labels(f.target).empty());
    EXPECT_TRUE(test::find(f.target, "Best").has_value());
    const std::vector<canvas_call> curves = test::polylines(f.target);
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(curves.front().xs.size(), GetParam().values.size());
    const frame fr = expected_frame(graph_area, font_set_screen);
    EXPECT_FALSE(x_labels(f.target, fr).empty());
}
INSTANTIATE_TEST_SUITE_P(rows, error_graph_flat, testing::ValuesIn(flat_rows),
                         [](const auto& row) { return std::string(row.param.name); });

// The graph keeps to a rectangle that does not start at the origin (a printed page).
TEST(error_graph, offset_rectangle_on_paper) {
    view_fixture f;
    const rectangle page{100, 80, 1100, 1500};
    draw_error_graph(f.context(page), font_set_printer, history_of(falling(12, 3.0f, 1.0f)));
    const frame fr = expected_frame(page, font_set_printer);
    const auto title = test::find(f.target, "Error parameter progress graph");
    ASSERT_TRUE(title.has_value());
    EXPECT_EQ(title->y, page.top);
    EXPECT_EQ(test::find(f.target, "Error")->x, page.left);
    EXPECT_TRUE(f.target.wrote("Evaluations"));
    EXPECT_FALSE(f.target.wrote("Iterations"));
    EXPECT_EQ(texts_of(x_labels(f.target, fr)), (std::vector<std::string>{"0", "2", "4", "6", "8", "10"}));
    const std::vector<canvas_call> curves = test::polylines(f.target);
    ASSERT_EQ(curves.size(), 1u);
    const canvas_call& curve = curves.front();
    for (std::size_t k = 0; k < curve.xs.size(); ++k) {
        EXPECT_GE(curve.xs[k], fr.x_left - 1);
        EXPECT_LE(curve.xs[k], fr.x_right);
        EXPECT_GE(curve.ys[k], fr.y_top - 1);
        EXPECT_LE(curve.ys[k], fr.y_bottom);
    }
}

struct classic_row {
    const char* name;
    std::vector<float> values;
    int font_set_index;
    rectangle area;
};
void PrintTo(const classic_row& row, std::ostream* os) { *os << row.name; }

const classic_row classic_rows[] = {
    {"falling_screen", falling(12, 3.0f, 1.0f), font_set_screen, {0, 0, 800, 600}},
    {"tenths_small_screen", falling(10, 2.0f, 1.0f), font_set_screen, {0, 0, 800, 560}},
    {"wide_range_large_screen", falling(40, 10.0f, 0.0f), font_set_screen, {0, 0, 1600, 1000}},
    {"flat_on_paper", std::vector<float>(6, 5.0f), font_set_printer, {100, 80, 1100, 1500}},
};

class error_graph_classic : public testing::TestWithParam<classic_row> {};

// With classic views the graph draws exactly the calls it drew before its axis title and
// captions were reworded and moved.
TEST_P(error_graph_classic, same_calls_as_before) {
    const classic_row& row = GetParam();
    view_fixture f;
    draw_error_graph(f.context(row.area), row.font_set_index, history_of(row.values), false, view_options{true, true});
    test::expect_golden_calls(f.target, "error_graph_classic.txt", row.name);
}
INSTANTIATE_TEST_SUITE_P(rows, error_graph_classic, testing::ValuesIn(classic_rows),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tessaly
