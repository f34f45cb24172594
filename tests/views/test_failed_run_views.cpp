#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/configuration.h"
#include "display/font_set.h"
#include "optimizer/optimization_results.h"
#include "test_data_view_support.h"
#include "views/data_view.h"
#include "views/error_graph.h"
#include "views/frequency_responses_view.h"
#include "views/grp_view.h"
#include "views/room_view.h"

namespace tessaly {
namespace {

using test::view_fixture;

constexpr rectangle view_area{0, 0, 1280, 600};

// A run that started and scored nothing: the record was reset at its start, so it holds the
// run-start markers, while positions, spectra and reflection points are still those of an
// earlier run (here: plausible values everywhere, so that a view drawing them would show).
struct failed_run {
    std::unique_ptr<optimization_results> results = std::make_unique<optimization_results>();
    room_configuration configuration{};
    speaker_name_list names{};

    failed_run() {
        configuration.room_dimensions[0] = 6.0f;
        configuration.room_dimensions[1] = 4.0f;
        configuration.room_dimensions[2] = 3.0f;
        configuration.independent_count = 1;
        for (int which = 0; which < 3; ++which) {
            const float earlier[6] = {1.0f, 1.0f, 0.8f, 3.0f, 2.0f, 1.2f};
            std::copy(earlier, earlier + 6, results->positions[which]);
        }
        for (auto& row : results->best_reflection_points)
            for (auto& plane : row)
                for (float& v : plane) v = 1.0f;
        for (int graph : {short_term, long_term}) {
            results->first_bin[graph] = 1;
            results->last_bin[graph] = 200;
            results->bin_width[graph] = 1.0f;
            for (int which = 0; which < 3; ++which)
                for (int k = 1; k <= 200; ++k) results->spectra[which][graph][k] = static_cast<float>(k % 17);
        }
        reset_run_results(*results);
    }
};

using draw_function = std::function<void(const view_context&, const failed_run&)>;

struct failed_view_row {
    const char* name;
    const char* title;
    draw_function draw;
};

void PrintTo(const failed_view_row& row, std::ostream* os) { *os << row.name; }

const failed_view_row failed_view_rows[] = {
    {"data", "Optimization data",
     [](const view_context& v, const failed_run& run) {
         draw_data_view(v, data_view_source{run.results.get(), 0, &run.configuration, &run.names});
     }},
    {"room", "2D View of Room",
     [](const view_context& v, const failed_run& run) {
         draw_room_view(v, font_set_screen, room_view_source{run.results.get(), &run.configuration, 0});
     }},
    {"spectra", "Frequency responses",
     [](const view_context& v, const failed_run& run) {
         draw_spectra_view(v, font_set_screen, spectra_view_source{*run.results, 300.0f, 0});
     }},
    {"reflection_points", "Geometric reflection point data",
     [](const view_context& v, const failed_run& run) {
         draw_grp_view(v, grp_view_source{run.results.get(), &run.configuration});
     }},
    {"error_graph", "Error parameter progress graph",
     [](const view_context& v, const failed_run& run) { draw_error_graph(v, font_set_screen, *run.results, false); }},
    {"printed_room", "2D View of Room",
     [](const view_context& v, const failed_run& run) {
         draw_room_view(v, font_set_printer, room_view_source{run.results.get(), &run.configuration, 1});
     }},
};

class failed_run_view : public testing::TestWithParam<failed_view_row> {};

// After a run that scored nothing every result view writes its title and "No solution found
// so far" under its rule, in the normal font at the left, and draws nothing of the earlier
// run's positions, points or curves.
TEST_P(failed_run_view, says_no_solution_found) {
    view_fixture f;
    const failed_run run;
    GetParam().draw(f.context(view_area), run);

    EXPECT_EQ(f.target.text_strings(), (std::vector<std::string>{GetParam().title, "No solution found so far"}));
    const std::vector<recorded_text> texts = f.target.texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].x, view_area.left);
    EXPECT_GT(texts[1].y, texts[0].y);
    EXPECT_EQ(texts[1].font.height, f.fonts.font[font_normal].height);
    EXPECT_EQ(texts[1].font.escapement, 0);
    EXPECT_TRUE(test::polylines(f.target).empty());
    EXPECT_EQ(test::straight_lines(f.target).size(), 1u);  // the rule under the title
}

INSTANTIATE_TEST_SUITE_P(rows, failed_run_view, testing::ValuesIn(failed_view_rows),
                         [](const auto& row) { return std::string(row.param.name); });

// While a run is going and has not scored yet, the error graph keeps waiting for its first
// results rather than saying that none were found.
TEST(after_failed_run, error_graph_waits_while_the_run_is_going) {
    view_fixture f;
    const failed_run run;
    draw_error_graph(f.context(view_area), font_set_screen, *run.results, true);
    EXPECT_EQ(f.target.text_strings(),
              (std::vector<std::string>{"Error parameter progress graph", "Waiting for first few results ..."}));
}

// A run that has ended with a few results still waits for enough of them to draw a graph:
// only a run without any says that none were found.
TEST(after_failed_run, error_graph_with_a_short_history_waits_after_the_run) {
    view_fixture f;
    failed_run run;
    run.results->history_count = 2;
    run.results->history_index[1] = 0.0f;
    run.results->history_index[2] = 1.0f;
    run.results->evaluations_recorded = 2;
    draw_error_graph(f.context(view_area), font_set_screen, *run.results, false);
    EXPECT_TRUE(f.target.wrote("Waiting for first few results ..."));
    EXPECT_FALSE(f.target.wrote("No solution found so far"));
}

// The same record once the run has scored an arrangement is drawn in full again: the views
// tell a failed run from a good one by the run's own evaluations, not by the stale data.
TEST(after_failed_run, a_scored_run_is_drawn) {
    view_fixture f;
    failed_run run;
    run.results->evaluations_recorded = 1;
    draw_room_view(f.context(view_area), font_set_screen, room_view_source{run.results.get(), &run.configuration, 0});
    EXPECT_FALSE(f.target.wrote("No solution found so far"));
    EXPECT_TRUE(f.target.wrote("Side elevation"));
    EXPECT_FALSE(test::polylines(f.target).empty());
}

}  // namespace
}  // namespace tessaly
