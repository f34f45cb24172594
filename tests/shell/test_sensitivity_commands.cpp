// The Sensitivity view from the window, with the real engine on a small search, on the
// scripted platform: the table made on its own thread after a run, the menus meanwhile, the
// run's results left alone, and the table kept until the next run.
#include <cmath>
#include <memory>

#include "run_fixture.h"
#include "views/no_solution.h"
#include "views/sensitivity_view.h"

namespace tessaly::testing {
namespace {

class sensitivity_test : public run_test {
protected:
    void TearDown() override {
        if (window) window->sensitivity().wait_until_idle();
        run_test::TearDown();
    }
    // The worker has put its table in the shared state; the window takes back its menus.
    void let_the_table_be_made() {
        window->sensitivity().wait_until_idle();
        platform.window.run_posted_commands();
    }
    bool enabled(int position, int command) { return platform.window.item_enabled(position, command); }
};

// Before any run the item is grayed, and choosing it anyway makes nothing: the view says
// that no solution was found.
TEST_F(sensitivity_test, grayed_before_any_run) {
    EXPECT_FALSE(enabled(menu_view, cmd_view_sensitivity));
    window->on_command(cmd_view_sensitivity);
    EXPECT_EQ(state().view_mode, cmd_view_sensitivity);
    EXPECT_FALSE(window->sensitivity().busy());
    platform.window.paint();
    EXPECT_TRUE(platform.window.back_buffer().wrote(no_solution_text));
}

// After a run the view makes the table on its worker with a run's menus, Stop grayed, then
// shows it; the run's results and random generator are as the run left them.
TEST_F(sensitivity_test, made_after_a_run_and_shown) {
    run_to_finish();
    EXPECT_TRUE(enabled(menu_view, cmd_view_sensitivity));
    const auto results_before = std::make_unique<optimization_results>(state().shared.results);
    const int32_t seed_before = state().eng().random_seed;

    window->on_command(cmd_view_sensitivity);
    EXPECT_EQ(state().view_mode, cmd_view_sensitivity);
    EXPECT_TRUE(window->sensitivity().busy());
    EXPECT_FALSE(enabled(menu_actions, cmd_start));
    EXPECT_FALSE(enabled(menu_actions, cmd_stop));
    EXPECT_FALSE(platform.window.submenu_enabled(menu_define));
    EXPECT_FALSE(enabled(menu_view, cmd_view_sensitivity));
    // Nothing may change the engine while the table is read from it.
    window->on_command(cmd_start);
    EXPECT_FALSE(state().run_in_progress);

    let_the_table_be_made();
    EXPECT_FALSE(window->sensitivity().busy());
    EXPECT_TRUE(enabled(menu_actions, cmd_start));
    EXPECT_FALSE(enabled(menu_actions, cmd_stop));
    EXPECT_TRUE(platform.window.submenu_enabled(menu_define));
    EXPECT_TRUE(enabled(menu_view, cmd_view_sensitivity));
    EXPECT_TRUE(*results_before == state().shared.results);
    EXPECT_EQ(state().eng().random_seed, seed_before);

    const std::shared_ptr<const sensitivity_outcome> made = state().sensitivity.outcome;
    ASSERT_TRUE(made);
    EXPECT_FALSE(state().sensitivity.computing);
    ASSERT_EQ(made->code, 0);
    EXPECT_GT(made->table.count, 0);
    const float best = state().shared.results.errors[result_best];
    EXPECT_NEAR(made->table.optimum_error, best, 1e-4f * std::fabs(best));

    platform.window.paint();
    EXPECT_TRUE(platform.window.back_buffer().wrote(sensitivity_title));
    EXPECT_TRUE(platform.window.back_buffer().wrote("listener"));
    EXPECT_TRUE(window->painted().sensitivity.outcome == made);
}

// The table of a run is shown again without being made again; the next run drops it.
TEST_F(sensitivity_test, kept_for_its_run_only) {
    run_to_finish();
    window->on_command(cmd_view_sensitivity);
    let_the_table_be_made();
    const std::shared_ptr<const sensitivity_outcome> made = state().sensitivity.outcome;
    ASSERT_TRUE(made);
    window->on_command(cmd_view_data);
    window->on_command(cmd_view_sensitivity);
    EXPECT_FALSE(window->sensitivity().busy());
    EXPECT_TRUE(state().sensitivity.outcome == made);

    platform.boxes.answer(box_answer::yes);  // the unsaved results of the first run go
    run_to_finish();
    EXPECT_FALSE(state().sensitivity.outcome);
}

// Once the configuration differs from the one the run had, its best is no arrangement of it:
// nothing is made and the view says why.
TEST_F(sensitivity_test, not_made_for_a_changed_configuration) {
    run_to_finish();
    state().record.room_dimensions[0] += 0.5f;
    window->on_command(cmd_view_sensitivity);
    EXPECT_FALSE(window->sensitivity().busy());
    EXPECT_FALSE(state().sensitivity.outcome);
    platform.window.paint();
    EXPECT_TRUE(platform.window.back_buffer().wrote(sensitivity_unavailable_text));
}

// Exit while the table is being made asks only what an idle window asks, and the window is
// gone; the logic, destroyed, waits for the table's thread.
TEST_F(sensitivity_test, exit_while_the_table_is_made) {
    run_to_finish();
    window->on_command(cmd_view_sensitivity);
    ASSERT_TRUE(window->sensitivity().busy());
    platform.boxes.expect("Your results have not been saved, exit program?", box_answer::yes);
    window->on_command(cmd_exit);
    EXPECT_TRUE(platform.window.destroyed());
    window.reset();
}

// A run started from the Sensitivity view moves to the Room view, as from the reports.
TEST_F(sensitivity_test, a_run_leaves_the_view) {
    run_to_finish();
    state().view_mode = cmd_view_sensitivity;
    platform.boxes.answer(box_answer::yes);
    platform.boxes.expect("Optimization has finished");
    window->on_command(cmd_start);
    EXPECT_EQ(state().view_mode, cmd_view_room);
    window->runs().wait_until_idle();
}

}  // namespace
}  // namespace tessaly::testing
