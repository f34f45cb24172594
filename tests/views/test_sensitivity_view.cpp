#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "config/units.h"
#include "optimizer/run_state_codes.h"
#include "views/no_solution.h"
#include "views/recorded_calls_text.h"
#include "views/sensitivity_view.h"
#include "views/test_data_view_support.h"

namespace tessaly {
namespace {

using test::view_fixture;

const rectangle view_area{0, 0, 1000, 700};

// One loudspeaker free along x, a listener free along y; the listener's 10 cm row could not
// be scored and its 20 cm row was moved by a constraint.
std::shared_ptr<const sensitivity_outcome> small_table() {
    auto o = std::make_shared<sensitivity_outcome>();
    o->independent_count = 1;
    o->table.optimum_error = 2.0f;
    struct row {
        int32_t point, axis;
        float radius_m;
        int32_t code;
        float error;
        bool adjusted;
    };
    const row rows[] = {
        {0, 0, 0.05f, 0, 2.1f, false},  {0, 0, 0.10f, 0, 2.25f, false},
        {0, 0, 0.20f, 0, 2.5f, false},  {0, 3, 0.05f, 0, 2.2f, false},
        {0, 3, 0.10f, 0, 2.4f, false},  {0, 3, 0.20f, 0, 3.0f, false},
        {1, 1, 0.05f, 0, 2.05f, false}, {1, 1, 0.10f, run_min_distance_failed, 0.0f, false},
        {1, 1, 0.20f, 0, 2.3f, true},   {1, 3, 0.05f, 0, 2.08f, false},
        {1, 3, 0.10f, 0, 2.2f, false},  {1, 3, 0.20f, 0, 2.6f, true},
    };
    for (const row& r : rows) {
        const float change = r.code == 0 ? 100.0f * (r.error - 2.0f) / 2.0f : 0.0f;
        o->table.rows[static_cast<std::size_t>(o->table.count++)] =
            sensitivity_row{r.point, r.axis, r.radius_m, r.code, r.error, change, r.adjusted};
    }
    return o;
}

struct drawing {
    std::unique_ptr<optimization_results> results = std::make_unique<optimization_results>();
    sensitivity_sources sensitivity;
    view_fixture f;

    explicit drawing(int metric_units = 1) : f(metric_units) {
        results->evaluations_recorded = 1;
        sensitivity.outcome = small_table();
    }
    const recording_canvas& draw() {
        draw_sensitivity_view(f.context(view_area), sensitivity_view_source{results.get(), &sensitivity});
        return f.target;
    }
};

// The table and the charts of a fixed small table draw exactly the recorded calls.
TEST(sensitivity_view, golden_small_table) {
    for (const int metric : {1, 0}) {
        drawing d(metric);
        test::expect_golden_calls(d.draw(), "sensitivity_view.txt", metric == 1 ? "metres" : "feet_and_inches");
    }
}

// The table's lines, top to bottom, each joined from its pieces left of the charts.
std::vector<std::string> table_lines(const recording_canvas& r) {
    const int charts_left = view_area.left + (view_area.right - view_area.left) * 55 / 100;
    std::vector<std::string> lines;
    int last_y = -1;
    for (const recorded_text& t : r.texts()) {
        if (t.x >= charts_left) continue;
        if (t.y != last_y) lines.emplace_back();
        lines.back() += t.text;
        last_y = t.y;
    }
    return lines;
}

// Each row names its element, axis and radius, then the error and the change, or why it
// could not be scored; a row a constraint moved is marked.
TEST(sensitivity_view, table_rows) {
    drawing d;
    const std::vector<std::string> lines = table_lines(d.draw());
    const auto has = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has(sensitivity_title));
    EXPECT_TRUE(has("Error parameter of the best arrangement: 2"));
    EXPECT_TRUE(has("ElementAxisRadiusErrorChange"));
    EXPECT_TRUE(has("ILS1x0.05 m2.1+5.0 %"));
    EXPECT_TRUE(has("ILS1any0.2 m3+50.0 %"));
    EXPECT_TRUE(has("listenery0.1 mthe minimum distance constraint cannot be met"));
    EXPECT_TRUE(has("listenery0.2 m2.3+15.0 %adjusted"));
}

// In feet and inches the radii are written as the program writes lengths.
TEST(sensitivity_view, radii_in_feet_and_inches) {
    drawing d(0);
    const recording_canvas& c = d.draw();
    EXPECT_TRUE(c.wrote(format_length(0.05f, length_units::feet_and_inches)));
    EXPECT_FALSE(c.wrote("0.05 m"));
}

// Per element one curve per axis and one for the neighbourhood, each from the arrangement
// itself at radius 0 outwards; the row that could not be scored leaves its point out.
TEST(sensitivity_view, one_curve_per_axis_from_the_optimum) {
    drawing d;
    const std::vector<canvas_call> curves = test::polylines(d.draw());
    ASSERT_EQ(curves.size(), 4u);
    const std::size_t points[] = {4, 4, 3, 4};
    const colour pens[] = {d.f.colours.best_pen.colour_value, d.f.colours.text_pen.colour_value,
                           d.f.colours.worst_pen.colour_value, d.f.colours.text_pen.colour_value};
    for (std::size_t k = 0; k < curves.size(); ++k) {
        EXPECT_EQ(curves[k].xs.size(), points[k]) << k;
        EXPECT_EQ(curves[k].pen_value.colour_value, pens[k]) << k;
        // Radii grow to the right; a larger error is higher up.
        EXPECT_TRUE(std::is_sorted(curves[k].xs.begin(), curves[k].xs.end())) << k;
        EXPECT_GT(curves[k].ys.front(), curves[k].ys.back()) << k;
    }
    // Both charts of an element share its frame: the curves start at the same point.
    EXPECT_EQ(curves[0].xs[0], curves[1].xs[0]);
    EXPECT_EQ(curves[0].ys[0], curves[1].ys[0]);
    EXPECT_GT(curves[2].ys[0], curves[0].ys[0]);  // the listener's chart is below
}

// Without a scored run, while the table is made, when it cannot be made, and when the
// arrangement itself failed, the view says so in a line and draws no table.
TEST(sensitivity_view, what_it_says_without_a_table) {
    struct row {
        const char* name;
        bool scored;
        bool computing;
        bool outcome;
        int32_t code;
        std::string text;
    } rows[] = {
        {"no run", false, false, true, 0, no_solution_text},
        {"computing", true, true, false, 0, sensitivity_computing_text},
        {"not made", true, false, false, 0, sensitivity_unavailable_text},
        {"arrangement failed", true, false, true, run_stereo_failed,
         "The best arrangement could not be scored: the stereo ratio constraint cannot be met"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        drawing d;
        d.results->evaluations_recorded = r.scored ? 1 : 0;
        d.sensitivity.computing = r.computing;
        if (!r.outcome) {
            d.sensitivity.outcome.reset();
        } else if (r.code != 0) {
            auto failed = std::make_shared<sensitivity_outcome>();
            failed->code = r.code;
            d.sensitivity.outcome = failed;
        }
        const std::vector<std::string> lines = test::written_lines(d.draw());
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], sensitivity_title);
        EXPECT_EQ(lines[1], r.text);
        EXPECT_TRUE(test::polylines(d.f.target).empty());
    }
}

// A table taller than the rectangle is cut at its bottom rather than drawn beyond it.
TEST(sensitivity_view, rows_stay_inside_the_rectangle) {
    drawing d;
    const rectangle short_area{0, 0, 1000, 130};
    draw_sensitivity_view(d.f.context(short_area), sensitivity_view_source{d.results.get(), &d.sensitivity});
    // The table's lines are in the small font, 12 pixels high.
    for (const recorded_text& t : d.f.target.texts()) EXPECT_LE(t.y + 12, short_area.bottom) << t.text;
    EXPECT_FALSE(d.f.target.wrote("listener"));
}

}  // namespace
}  // namespace tessaly
