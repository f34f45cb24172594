// The results files of consecutive real runs from the window, on the scripted platform: an
// unsaved run into a temporary file followed by a run into a named file, or by a run that
// scores nothing, and what "Save results from previous run" then saves.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "run_fixture.h"

namespace tessaly::testing {
namespace {

namespace fs = std::filesystem;

class results_sequence_test : public run_test {
protected:
    // "&Save Results..." with unsaved results, "Set save options for next run of data",
    // "&Yes" and `name` in the file dialog.
    void name_the_next_runs_file(const std::string& name) {
        platform.dialogs.expect("File save after", {"press 1"});
        platform.dialogs.expect("Save results", {"check 6", "press 1"});
        platform.common.answer_save(name);
        window->on_command(cmd_save_results);
        ASSERT_EQ(state().results_files.results_file_mode, results_mode_named);
    }

    void save_previous_run_onto(const std::string& name) {
        platform.dialogs.expect("File save after", {"check 101", "press 1"});
        platform.common.answer_save(name);
        window->on_command(cmd_save_results);
    }

    // A temporary run with one solution, then a named run with two, so that their results
    // differ. Returns what the named run wrote.
    std::string temporary_run_then_named_run(const std::string& named) {
        run_to_finish();
        first_temp_ = state().results_files.temp_results_path;
        const std::string first = read_text(first_temp_);
        EXPECT_FALSE(first.empty());
        name_the_next_runs_file(named);
        state().eng().settings.solutions = 2;
        platform.boxes.answer(box_answer::yes);  // the first run's results are unsaved
        run_to_finish();
        const std::string second = read_text(named);
        EXPECT_TRUE(second != first) << "the two runs wrote the same results";
        return second;
    }

    void expect_saved_without_complaint() {
        const std::vector<std::string> texts{"Optimization has finished",
                                             "Your results have not been saved, start a new optimization?",
                                             "Optimization has finished"};
        EXPECT_EQ(platform.boxes.texts(), texts);
        EXPECT_EQ(platform.boxes.unscripted(), 0);
        EXPECT_EQ(state().shared.results_unsaved, 0);
        EXPECT_EQ(state().results_files.results_file_mode, results_mode_saved);
        EXPECT_EQ(platform.dialogs.pending_scripts(), 0);
    }

    std::string first_temp_;
};

// The reported sequence: the named file keeps the second run's results after "Save results
// from previous run" onto it, and the first run's temporary file is gone.
TEST_F(results_sequence_test, saving_onto_the_named_runs_file_keeps_its_results) {
    const std::string named = dir.file("named.txt");
    const std::string second = temporary_run_then_named_run(named);
    EXPECT_FALSE(fs::exists(first_temp_)) << "the named run left the older temporary file";
    EXPECT_TRUE(state().results_files.temp_results_path.empty());

    save_previous_run_onto(named);
    EXPECT_TRUE(read_text(named) == second) << "the named file lost the second run's results";
    EXPECT_FALSE(fs::exists(first_temp_));
    expect_saved_without_complaint();
}

// Saving the named run's results into another file copies them there and keeps the named file.
TEST_F(results_sequence_test, saving_a_named_run_into_another_file_copies_it) {
    const std::string named = dir.file("named.txt");
    const std::string other = dir.file("other.txt");
    const std::string second = temporary_run_then_named_run(named);

    save_previous_run_onto(other);
    EXPECT_TRUE(read_text(other) == second) << "the other file did not get the named run's results";
    EXPECT_TRUE(read_text(named) == second) << "the named file changed";
    expect_saved_without_complaint();
}

// A run that scores nothing, set up by `spoil` after a good run, and words of the box that
// says why.
struct nothing_scored_row {
    const char* name;
    std::function<void(engine&)> spoil;
    std::string message_words;
    std::vector<std::string> boxes;  // how the boxes after Start's question begin
};

std::ostream& operator<<(std::ostream& out, const nothing_scored_row& r) { return out << r.name; }

class nothing_scored_test : public results_sequence_test, public ::testing::WithParamInterface<nothing_scored_row> {
protected:
    // The "tsy" files in the test's temporary directory.
    std::vector<std::string> temporary_files() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& e : fs::directory_iterator(dir.path())) {
            if (e.path().filename().string().rfind("tsy", 0) == 0) names.push_back(e.path().string());
        }
        return names;
    }
};

// After a good unsaved run, a run that is refused or scores nothing keeps the first run's
// temporary file byte for byte with its unsaved flag and mode, leaves no other file, shows
// that the last run found nothing, and "Save results from previous run" saves the first
// run's results whole.
TEST_P(nothing_scored_test, keeps_the_previous_runs_results) {
    run_to_finish();
    const std::string first = state().results_files.temp_results_path;
    const std::string written = read_text(first);
    ASSERT_FALSE(written.empty());
    platform.boxes.clear();

    GetParam().spoil(state().eng());
    platform.boxes.answer(box_answer::yes);
    for (const std::string& box : GetParam().boxes) platform.boxes.expect(box);
    run_to_end();

    const std::vector<std::string> texts = platform.boxes.texts();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0], "Your results have not been saved, start a new optimization?");
    EXPECT_NE(texts[1].find(GetParam().message_words), std::string::npos) << texts[1];
    EXPECT_FALSE(run_has_result(state().shared.results));
    EXPECT_EQ(state().results_files.temp_results_path, first);
    EXPECT_EQ(temporary_files(), std::vector<std::string>{first});
    EXPECT_TRUE(read_text(first) == written) << "the first run's file changed";
    EXPECT_EQ(state().shared.results_unsaved, 1);
    EXPECT_EQ(state().results_files.results_file_mode, results_mode_temporary);

    const std::string saved = dir.file("saved.txt");
    save_previous_run_onto(saved);
    EXPECT_TRUE(read_text(saved) == written) << "the saved file is not the first run's results";
    EXPECT_FALSE(fs::exists(first));
    EXPECT_EQ(state().shared.results_unsaved, 0);
    EXPECT_EQ(state().results_files.results_file_mode, results_mode_saved);
    EXPECT_EQ(platform.dialogs.pending_scripts(), 0);
}

// A run refreshes the record from the engine's working copy, which leaves the configuration
// as saved: Exit after it asks only about the results.
TEST_F(results_sequence_test, a_run_leaves_the_configuration_saved) {
    ASSERT_FALSE(configuration_unsaved(state()));
    run_to_finish();
    ASSERT_EQ(state().shared.results_unsaved, 1);
    platform.boxes.clear();
    platform.boxes.answer(box_answer::yes);
    window->on_command(cmd_exit);
    EXPECT_EQ(platform.boxes.texts(), std::vector<std::string>{"Your results have not been saved, exit program?"});
    EXPECT_TRUE(platform.window.destroyed());
}

const nothing_scored_row nothing_scored_rows[] = {
    {"listener_limit_outside_the_room",
     [](engine& e) { e.work.listener.maximum[0] = e.work.room_dimensions[0] + 0.5f; },
     "Listener limits lie outside the room",
     {"Listener limits lie outside the room (x)"}},
    {"long_term_band_of_one_bin",
     make_one_bin_long_term_room,
     "fewer than 2 of its frequency bins",
     {"The room and image order give a long-term window so short"}},
    {"every_evaluation_fails_the_stereo_constraint",
     [](engine& e) { make_stereo_impossible(e.work); },
     "failed to find any suitable starting points",
     {"The optimization routine has failed to find any suitable starting points",
      "The optimisation routine could not comply with stereo angular constraints"}},
};

INSTANTIATE_TEST_SUITE_P(runs, nothing_scored_test, ::testing::ValuesIn(nothing_scored_rows),
                         [](const ::testing::TestParamInfo<nothing_scored_row>& row) {
                             return std::string(row.param.name);
                         });

}  // namespace
}  // namespace tessaly::testing
