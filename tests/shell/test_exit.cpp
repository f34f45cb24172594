#include <filesystem>

#include "display/preference_files.h"
#include "shell/shell_fixture.h"

namespace tessaly {
namespace {

using test::read_file;
using testing::shell_test;

// Without a run or unsaved results Exit asks nothing, writes names.ini and destroys the window.
TEST_F(shell_test, exit_without_unsaved_results) {
    start();
    set_speaker_name(state().names(), 9, "Added name");
    state().names().speaker_name_count = 10;
    count_configuration_as_saved();
    ASSERT_TRUE(platform.window.choose(menu_file, cmd_exit));
    EXPECT_TRUE(platform.boxes.shown().empty());
    EXPECT_TRUE(platform.window.destroyed());
    names_file_contents written;
    ASSERT_TRUE(read_names_file(dir.file("names.ini"), written));
    EXPECT_EQ(written.names.speaker_name_count, 10);
    EXPECT_STREQ(written.names.speaker_names[9], "Added name");
}

// With unsaved results Exit asks; No keeps the window, the results and names.ini untouched.
TEST_F(shell_test, exit_with_unsaved_results_answered_no) {
    start();
    state().shared.results_unsaved = 1;
    state().names().speaker_name_count = 10;
    count_configuration_as_saved();
    const std::string names_before = read_file(dir.file("names.ini"));
    platform.boxes.answer(box_answer::no);
    platform.window.choose(menu_file, cmd_exit);
    const auto asked = platform.boxes.requests();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, "Your results have not been saved, exit program?");
    EXPECT_EQ(asked[0].caption, "Exiting program");
    EXPECT_EQ(asked[0].buttons, box_buttons::yes_no);
    EXPECT_EQ(asked[0].default_answer, box_answer::no);
    EXPECT_FALSE(platform.window.destroyed());
    EXPECT_EQ(state().shared.results_unsaved.load(), 1);
    EXPECT_EQ(read_file(dir.file("names.ini")), names_before);
}

// Yes exits and deletes the temporary results file.
TEST_F(shell_test, exit_with_unsaved_results_answered_yes) {
    start();
    state().shared.results_unsaved = 1;
    state().results_files.temp_results_path = dir.file("tsy-results");
    test::write_file(state().results_files.temp_results_path, "results");
    platform.boxes.answer(box_answer::yes);
    platform.window.choose(menu_file, cmd_exit);
    EXPECT_TRUE(platform.window.destroyed());
    EXPECT_FALSE(std::filesystem::exists(dir.file("tsy-results")));
}

// Closing with the title-bar button goes through Exit.
TEST_F(shell_test, close_button_posts_exit) {
    start();
    platform.window.close_button();
    EXPECT_EQ(platform.window.posted_commands(), std::vector<int>{cmd_exit});
    EXPECT_FALSE(platform.window.destroyed());
    platform.window.run_posted_commands();
    EXPECT_TRUE(platform.window.destroyed());
}

// During a run Exit asks to terminate; Cancel leaves the run alone and posts nothing.
TEST_F(shell_test, exit_during_a_run_cancelled) {
    start();
    state().run_in_progress = true;
    state().shared.run_state = run_running;
    platform.boxes.answer(box_answer::cancel);
    platform.window.choose(menu_file, cmd_exit);
    const auto asked = platform.boxes.requests();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, "Terminate optimization?");
    EXPECT_EQ(asked[0].caption, "Optimization still running");
    EXPECT_EQ(asked[0].buttons, box_buttons::ok_cancel);
    EXPECT_EQ(asked[0].default_answer, box_answer::cancel);
    EXPECT_TRUE(platform.window.posted_commands().empty());
    EXPECT_EQ(state().shared.run_state.load(), run_running);
    EXPECT_EQ(state().exit_after_stop, 0);
    EXPECT_FALSE(platform.window.destroyed());
}

// Closing during a run: OK stops it; once the run's end-of-run message has been answered,
// Exit comes back and, without asking about the run again, asks about the unsaved results
// and then exits. The exit's question never appears while the run's message is up.
TEST_F(shell_test, close_during_a_run_stops_then_asks_about_results) {
    start();
    state().run_in_progress = true;
    state().shared.run_state = run_running;
    state().shared.results_unsaved = 1;
    platform.boxes.answer({box_answer::ok, box_answer::ok, box_answer::yes});
    platform.window.close_button();
    platform.window.run_posted_commands();
    EXPECT_EQ(state().exit_after_stop, 1);
    EXPECT_EQ(state().shared.run_state.load(), run_stop_requested);
    EXPECT_EQ(platform.boxes.texts(), std::vector<std::string>{"Terminate optimization?"});
    // The window waits for the worker to finish its evaluation and close its file.
    EXPECT_FALSE(platform.window.destroyed());
    window->runs().end_of_run(run_stop_requested);
    platform.window.run_posted_commands();
    const std::vector<std::string> expected = {"Terminate optimization?", "Optimization was terminated by user",
                                               "Your results have not been saved, exit program?"};
    EXPECT_EQ(platform.boxes.texts(), expected);
    EXPECT_TRUE(platform.window.destroyed());
    EXPECT_EQ(state().exit_after_stop, 0);
}

// A run that has already been asked to stop (or failed) does not ask about the run; the
// exit goes on after the run's own message, and the window goes.
TEST_F(shell_test, exit_after_a_stop_request_skips_the_run_question) {
    start();
    state().run_in_progress = true;
    state().shared.run_state = run_stop_requested;
    platform.window.choose(menu_file, cmd_exit);
    EXPECT_TRUE(platform.boxes.shown().empty());
    EXPECT_FALSE(platform.window.destroyed());
    platform.boxes.expect("Optimization was terminated by user");
    window->runs().end_of_run(run_stop_requested);
    platform.window.run_posted_commands();
    EXPECT_EQ(platform.boxes.texts(), std::vector<std::string>{"Optimization was terminated by user"});
    EXPECT_TRUE(platform.window.destroyed());
}

// Answering No to the unsaved results after a terminated run keeps the window, and a later
// Stop no longer counts as part of that exit.
TEST_F(shell_test, exit_declined_after_terminating_forgets_the_exit) {
    start();
    state().run_in_progress = true;
    state().shared.run_state = run_running;
    state().shared.results_unsaved = 1;
    platform.boxes.answer({box_answer::ok, box_answer::ok, box_answer::no});
    platform.window.choose(menu_file, cmd_exit);
    platform.window.run_posted_commands();
    window->runs().end_of_run(run_stop_requested);
    platform.window.run_posted_commands();
    EXPECT_FALSE(platform.window.destroyed());
    EXPECT_EQ(state().exit_after_stop, 0);
    window->on_command(cmd_stop);
    EXPECT_TRUE(platform.window.posted_commands().empty());
}

// Stop sets the stop request under hwndmutex and redraws when no exit waits for it.
TEST_F(shell_test, stop_sets_the_run_state_under_hwndmutex) {
    start();
    state().shared.run_state = run_running;
    locks_seen->events.clear();
    const int before = platform.window.invalidations();
    window->on_command(cmd_stop);
    EXPECT_EQ(state().shared.run_state.load(), run_stop_requested);
    ASSERT_GE(locks_seen->events.size(), 2u);
    EXPECT_EQ(locks_seen->events[0], (testing::recording_locks::event{true, hwndmutex}));
    EXPECT_EQ(locks_seen->events[1], (testing::recording_locks::event{false, hwndmutex}));
    EXPECT_EQ(platform.window.invalidations(), before + 1);
    EXPECT_TRUE(platform.window.posted_commands().empty());
}

}  // namespace
}  // namespace tessaly
