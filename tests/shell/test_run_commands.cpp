// Running an optimisation from the window, with the real engine on a small search, on the
// scripted platform: Start, Stop, the end-of-run messages, menus, views, the semaphore and
// the temporary results file.
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "run_fixture.h"
#include "shell/configuration_commands.h"
#include "shell/exit_sequence.h"

namespace tessaly::testing {
namespace {

class run_commands_test : public run_test {};

// A run that finishes says so, restores the idle menus, shows the Data view, leaves its
// results unsaved in an existing temporary file, and tells the waiting program.
TEST_F(run_commands_test, finished_run) {
    make_semaphore();
    run_to_finish();

    ASSERT_EQ(platform.boxes.texts(), std::vector<std::string>{"Optimization has finished"});
    EXPECT_EQ(platform.boxes.requests()[0].caption, "Optimization progress");
    EXPECT_TRUE(platform.window.item_enabled(menu_actions, cmd_start));
    EXPECT_FALSE(platform.window.item_enabled(menu_actions, cmd_stop));
    EXPECT_TRUE(platform.window.submenu_enabled(menu_define));
    EXPECT_TRUE(platform.window.item_enabled(menu_file, cmd_save_results));
    EXPECT_TRUE(platform.window.item_enabled(menu_view, cmd_view_error));
    EXPECT_EQ(state().view_mode, cmd_view_data);
    EXPECT_EQ(state().shared.results_unsaved, 1);
    EXPECT_EQ(state().results_files.results_file_mode, results_mode_temporary);
    const std::string temp = state().results_files.temp_results_path;
    ASSERT_FALSE(temp.empty());
    EXPECT_TRUE(std::filesystem::exists(temp));
    EXPECT_GT(std::filesystem::file_size(temp), 0u);
    EXPECT_EQ(std::filesystem::path(temp).filename().string().rfind("tsy", 0), 0u);
    EXPECT_EQ(state().shared.solutions_found, 1);
    EXPECT_LE(state().shared.results.errors[result_best], state().shared.results.errors[result_worst]);
    EXPECT_EQ(semaphore_value(), 1);
    EXPECT_FALSE(state().run_in_progress);
}

// Start from the start-up screen moves to the Room view; from the Spectra view it stays.
TEST_F(run_commands_test, start_switches_only_from_screens_without_results) {
    struct row {
        int before;
        int during;
    };
    const row rows[] = {{view_startup, cmd_view_room},
                        {cmd_view_configuration, cmd_view_room},
                        {cmd_view_spectra, cmd_view_spectra},
                        {cmd_view_error, cmd_view_error}};
    for (const row& r : rows) {
        state().eng().settings.max_iterations = 2000;
        state().view_mode = r.before;
        // Whether the stopped run before this one scored depends on the machine's speed.
        if (state().shared.results_unsaved != 0) platform.boxes.answer(box_answer::yes);
        // Finished or terminated by the user: which depends on where the stop meets the run.
        platform.boxes.expect("Optimization ");
        window->on_command(cmd_start);
        EXPECT_EQ(state().view_mode, r.during) << r.before;
        window->on_command(cmd_stop);
        window->runs().wait_until_idle();
    }
}

// Stop during the run ends it as terminated by the user, with the Data view.
TEST_F(run_commands_test, stop_during_the_run) {
    state().eng().settings.max_iterations = 10000;
    state().eng().settings.termination_mode = termination_within_1mm;
    state().eng().settings.solutions = 5;
    platform.boxes.expect("Optimization was terminated by user");
    window->on_command(cmd_start);
    // Wait for the first evaluations to arrive.
    while (platform.window.repaint_requests() < 3) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    window->on_command(cmd_stop);
    window->runs().wait_until_idle();

    ASSERT_EQ(platform.boxes.texts(), std::vector<std::string>{"Optimization was terminated by user"});
    EXPECT_EQ(state().view_mode, cmd_view_data);
    // The search the stop interrupted is recorded and no further one is made; how many had
    // ended before the stop arrived depends on the machine's speed.
    EXPECT_GE(state().shared.solutions_found, 1);
    EXPECT_LT(state().shared.solutions_found, search_count(state().eng().settings));
}

// Printing while a run goes on: the job holds the engine's locks while it draws, so the
// worker waits and the pages read results that stand still; the run then goes on to its end.
TEST_F(run_commands_test, printing_during_a_run) {
    state().eng().settings.max_iterations = 10000;
    state().eng().settings.termination_mode = termination_within_1mm;
    state().eng().settings.solutions = 5;
    platform.boxes.expect("Optimization was terminated by user");
    window->on_command(cmd_start);
    while (state().shared.results_unsaved.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    platform.dialogs.expect("Print screens", {"press 1"});
    auto printer = platform.common.answer_print_with_new_device();
    window->on_command(cmd_print);
    EXPECT_EQ(printer->pages(), 6);
    EXPECT_TRUE(printer->ended());

    window->on_command(cmd_stop);
    window->runs().wait_until_idle();
    EXPECT_EQ(platform.boxes.texts(), std::vector<std::string>{"Optimization was terminated by user"});
}

// A stereo constraint that cannot be met gives both messages in order, keeps the view and
// does not release the semaphore.
TEST_F(run_commands_test, impossible_stereo_constraint) {
    make_semaphore();
    make_stereo_impossible(state().eng().work);
    state().view_mode = cmd_view_error;
    const std::vector<std::string> expected{
        "The optimization routine has failed to find any suitable starting points",
        "The optimisation routine could not comply with stereo angular constraints"};
    for (const std::string& text : expected) platform.boxes.expect(text);
    run_to_end();

    ASSERT_EQ(platform.boxes.texts(), expected);
    EXPECT_EQ(platform.boxes.requests()[0].caption, "Optimization progress : Please check configuration");
    EXPECT_EQ(platform.boxes.requests()[1].caption, "See stereo constraints");
    EXPECT_EQ(state().view_mode, cmd_view_error);
    EXPECT_EQ(semaphore_value(), 0);
    EXPECT_TRUE(platform.window.item_enabled(menu_actions, cmd_start));
}

// An error parameter that is not a number ends the run as a failure: its message with the
// caption of the other failures, the view kept, the idle menus, and the waiting program told.
TEST_F(run_commands_test, error_parameter_not_a_number) {
    make_semaphore();
    // The grid refuses a one-bin band at Start: it is narrowed on the worker thread after the
    // first evaluation, so that the second gives 0 / 0 for the long-term deviation.
    engine& e = state().eng();
    const std::function<void()> repaint = state().shared.request_repaint;
    state().shared.request_repaint = [&e, repaint] {
        e.grid.last_bin[long_term] = e.grid.first_bin[long_term];
        repaint();
    };
    state().view_mode = cmd_view_error;
    platform.boxes.expect("Optimization failed: the error parameter is not a number");
    run_to_end();

    ASSERT_EQ(platform.boxes.texts(),
              std::vector<std::string>{"Optimization failed: the error parameter is not a number"});
    EXPECT_EQ(platform.boxes.requests()[0].caption, "Optimization progress : Please check configuration");
    EXPECT_EQ(state().view_mode, cmd_view_error);
    EXPECT_EQ(state().shared.solutions_found, 0);
    EXPECT_EQ(semaphore_value(), 1);
    EXPECT_TRUE(platform.window.item_enabled(menu_actions, cmd_start));
    EXPECT_FALSE(platform.window.item_enabled(menu_actions, cmd_stop));
    EXPECT_FALSE(state().run_in_progress);
}

// A room whose long-term band would hold one bin is refused at Start with the reason; nothing
// is evaluated and the menus are idle again.
TEST_F(run_commands_test, one_bin_long_term_band_is_refused) {
    make_one_bin_long_term_room(state().eng());
    state().view_mode = cmd_view_error;
    platform.boxes.expect("The room and image order give a long-term window so short");
    run_to_end();

    const std::vector<std::string> texts = platform.boxes.texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("fewer than 2 of its frequency bins"), std::string::npos) << texts[0];
    EXPECT_EQ(platform.boxes.requests()[0].caption, "Optimization progress");
    EXPECT_EQ(platform.window.repaint_requests(), 0);
    EXPECT_EQ(state().shared.results_unsaved, 0);
    EXPECT_TRUE(platform.window.item_enabled(menu_actions, cmd_start));
    EXPECT_FALSE(state().run_in_progress);
}

// A run whose temporary results file cannot be made says where and why, as the batch tool
// does, and starts nothing.
TEST_F(run_commands_test, a_results_file_that_cannot_be_made_names_the_folder_and_the_reason) {
    const std::string missing = dir.app_directory() + "missing";
    setenv("TMPDIR", missing.c_str(), 1);
    platform.boxes.answer(box_answer::ok);
    run_to_end();
    const std::vector<std::string> expected{"Cannot make a temporary results file in " + missing + ": " +
                                            std::strerror(ENOENT)};
    EXPECT_EQ(platform.boxes.texts(), expected);
    EXPECT_EQ(platform.boxes.requests()[0].caption, "Optimization progress");
    EXPECT_TRUE(state().results_files.temp_results_path.empty());
    EXPECT_EQ(state().results_files.results_file_mode, results_mode_none);
    EXPECT_TRUE(platform.window.item_enabled(menu_actions, cmd_start));
}

// A second run, once Start's question is answered, deletes the first run's temporary results
// file and makes a new one.
TEST_F(run_commands_test, second_run_replaces_the_temporary_file) {
    run_to_finish();
    const std::string first = state().results_files.temp_results_path;
    platform.boxes.expect("Your results have not been saved, start a new optimization?", box_answer::yes);
    run_to_finish();
    const std::string second = state().results_files.temp_results_path;
    EXPECT_NE(first, second);
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_TRUE(std::filesystem::exists(second));
}

// Exit during a run asks to terminate it; OK stops it, and only after the run's end-of-run
// message has been answered does the exit ask about the unsaved results; the window goes
// after the worker has finished, taking the temporary file with it.
TEST_F(run_commands_test, exit_during_a_run_waits_for_the_worker) {
    state().eng().settings.max_iterations = 10000;
    state().eng().settings.termination_mode = termination_within_1mm;
    state().eng().settings.solutions = 5;
    count_configuration_as_saved();
    platform.boxes.answer({box_answer::ok, box_answer::ok, box_answer::yes});
    window->on_command(cmd_start);
    while (platform.window.repaint_requests() < 3) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    window->on_command(cmd_exit);
    // Exit posted Stop, Stop posts Exit again, and that pass waits for the end of the run.
    platform.window.run_posted_commands();
    window->runs().wait_until_idle();
    platform.window.run_posted_commands();

    const std::vector<std::string> expected{"Terminate optimization?", "Optimization was terminated by user",
                                            "Your results have not been saved, exit program?"};
    EXPECT_EQ(platform.boxes.texts(), expected);
    EXPECT_TRUE(platform.window.destroyed());
    EXPECT_TRUE(state().results_files.temp_results_path.empty());
}

// Saving after a run through "&Save Results...": the question dialog, the file dialog, the
// copy; the temporary file goes, the results count as saved, and a second Save goes
// straight to the options dialog.
TEST_F(run_commands_test, save_results_after_a_run) {
    run_to_finish();
    const std::string temp = state().results_files.temp_results_path;
    const std::string written = read_text(temp);
    const std::string chosen = dir.file("kept.txt");
    platform.dialogs.expect("File save after", {"check 101", "press 1"});
    platform.common.answer_save(chosen);
    window->on_command(cmd_save_results);

    EXPECT_EQ(read_text(chosen), written);
    EXPECT_FALSE(std::filesystem::exists(temp));
    EXPECT_EQ(state().shared.results_unsaved, 0);
    EXPECT_EQ(state().results_files.results_file_mode, results_mode_saved);

    platform.dialogs.expect("Save results", {"press 1"});
    window->on_command(cmd_save_results);
    ASSERT_EQ(platform.dialogs.runs().size(), 2u);
    EXPECT_EQ(platform.dialogs.runs()[1].caption, "Save all results and configuration");
}

// A run into a named file that exists asks first: Cancel starts nothing, OK runs into it.
TEST_F(run_commands_test, start_asks_before_replacing_a_named_results_file) {
    const std::string named = dir.file("named.txt");
    { std::ofstream(named) << "earlier results"; }
    state().results_files.results_file_name = named;
    state().results_files.results_file_mode = results_mode_named;

    platform.boxes.answer(box_answer::cancel);
    window->on_command(cmd_start);
    EXPECT_FALSE(state().run_in_progress);
    EXPECT_EQ(read_text(named), "earlier results");

    platform.boxes.answer(box_answer::ok);
    run_to_finish();
    EXPECT_NE(read_text(named).find("\"Optimization of loudspeaker position.\""), std::string::npos);
    EXPECT_TRUE(state().results_files.temp_results_path.empty());
    const std::vector<std::string> texts = platform.boxes.texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[2], "Optimization has finished");
}

// With the last run's results unsaved in the temporary file, Start asks first: No starts
// nothing and leaves the file, its contents, the flag, the mode and the view; Yes runs.
TEST_F(run_commands_test, start_asks_before_replacing_unsaved_results) {
    run_to_finish();
    const std::string temp = state().results_files.temp_results_path;
    const std::string written = read_text(temp);
    platform.boxes.clear();

    platform.boxes.answer(box_answer::no);
    window->on_command(cmd_start);
    window->runs().wait_until_idle();
    ASSERT_EQ(platform.boxes.texts(),
              std::vector<std::string>{"Your results have not been saved, start a new optimization?"});
    const message_box_request question = platform.boxes.requests()[0];
    EXPECT_EQ(question.caption, "Start optimization");
    EXPECT_EQ(question.buttons, box_buttons::yes_no);
    EXPECT_EQ(question.default_answer, box_answer::no);
    EXPECT_FALSE(state().run_in_progress);
    EXPECT_EQ(state().results_files.temp_results_path, temp);
    EXPECT_EQ(read_text(temp), written);
    EXPECT_EQ(state().shared.results_unsaved, 1);
    EXPECT_EQ(state().results_files.results_file_mode, results_mode_temporary);
    EXPECT_EQ(state().view_mode, cmd_view_data);
    EXPECT_TRUE(platform.window.item_enabled(menu_actions, cmd_start));

    platform.boxes.answer(box_answer::yes);
    run_to_finish();
    const std::vector<std::string> texts{question.text, question.text, "Optimization has finished"};
    EXPECT_EQ(platform.boxes.texts(), texts);
    EXPECT_EQ(platform.boxes.pending_answers(), 0);
}

// Unsaved temporary results and a next run into an existing named file: Yes to the first
// question leads to the overwrite question, whose Cancel still starts nothing.
TEST_F(run_commands_test, yes_to_the_unsaved_question_leads_to_the_overwrite_question) {
    run_to_finish();
    const std::string temp = state().results_files.temp_results_path;
    const std::string named = dir.file("named.txt");
    { std::ofstream(named) << "earlier results"; }
    state().results_files.results_file_name = named;
    state().results_files.results_file_mode = results_mode_named;
    platform.boxes.clear();

    platform.boxes.answer({box_answer::yes, box_answer::cancel});
    window->on_command(cmd_start);
    window->runs().wait_until_idle();
    const std::vector<std::string> expected{"Your results have not been saved, start a new optimization?",
                                            "Existing results file will be overwritten"};
    EXPECT_EQ(platform.boxes.texts(), expected);
    EXPECT_FALSE(state().run_in_progress);
    EXPECT_EQ(read_text(named), "earlier results");
    EXPECT_TRUE(std::filesystem::exists(temp));
    EXPECT_EQ(state().shared.results_unsaved, 1);
}

// The commands that write the engine's settings or the configuration, which a run reads.
const int engine_or_configuration_writers[] = {
    cmd_load_configuration,   cmd_new_configuration,   cmd_whole_configuration,   cmd_error_parameter,
    cmd_frequency_range,      cmd_number_of_solutions, cmd_extreme_starts,        cmd_repeatable_starts,
    cmd_termination_criteria, cmd_stereo_constraints,  cmd_frequency_based_modal, cmd_listening_seats,
};

// During a run every command that writes the engine or the configuration does nothing, as
// Start does, whether it reaches the window directly or posted (a grayed item stops
// neither): no question, no dialog, no change of the configuration, the settings or the view.
TEST_F(run_commands_test, engine_writing_commands_do_nothing_during_a_run) {
    state().view_mode = cmd_view_spectra;
    const std::string settings_before = configuration_bytes(state());
    const int invalidations_before = platform.window.invalidations();
    // A run in progress as the window sees it, without a worker to race the checks.
    state().run_in_progress = true;
    for (const int command : engine_or_configuration_writers) {
        window->on_command(command);
        platform.window.post_command(command);
        platform.window.run_posted_commands();
        EXPECT_TRUE(platform.boxes.requests().empty()) << command;
        EXPECT_TRUE(platform.common.open_requests().empty()) << command;
        EXPECT_EQ(platform.dialogs.unscripted(), 0) << command;
        EXPECT_EQ(configuration_bytes(state()), settings_before) << command;
        EXPECT_EQ(state().view_mode, cmd_view_spectra) << command;
    }
    EXPECT_EQ(platform.window.invalidations(), invalidations_before);
    state().run_in_progress = false;
}

// The display toggles write only the preferences: they still ask and change during a run.
TEST_F(run_commands_test, display_toggles_still_work_during_a_run) {
    state().run_in_progress = true;
    for (const int command : {cmd_metric_units, cmd_more_wallpaper, cmd_frequency_grid}) {
        const bool before = platform.window.item_checked(menu_edit, command);
        platform.boxes.answer(box_answer::yes);
        window->on_command(command);
        EXPECT_EQ(platform.window.item_checked(menu_edit, command), !before) << command;
    }
    EXPECT_EQ(platform.boxes.requests().size(), 3u);
    state().run_in_progress = false;
}

// Once the run is over the same commands act again: a toggle of the engine asks its question.
TEST_F(run_commands_test, engine_writing_commands_act_again_after_the_run) {
    run_to_finish();
    platform.boxes.clear();
    const int32_t before = state().eng().settings.extreme_starts;
    platform.boxes.answer(box_answer::yes);
    window->on_command(cmd_extreme_starts);
    EXPECT_EQ(platform.boxes.texts().size(), 1u);
    EXPECT_NE(state().eng().settings.extreme_starts, before);
}

}  // namespace
}  // namespace tessaly::testing
