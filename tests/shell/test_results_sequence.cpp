// The results files of consecutive real runs from the window, on the scripted platform: an
// unsaved run into a temporary file followed by a run into a named file, and what "Save
// results from previous run" then saves.
#include <filesystem>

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
        run_to_end();
        first_temp_ = state().results_files.temp_results_path;
        const std::string first = read_text(first_temp_);
        EXPECT_FALSE(first.empty());
        name_the_next_runs_file(named);
        state().eng().settings.solutions = 2;
        run_to_end();
        const std::string second = read_text(named);
        EXPECT_TRUE(second != first) << "the two runs wrote the same results";
        return second;
    }

    void expect_saved_without_complaint() {
        const std::vector<std::string> texts{"Optimization has finished", "Optimization has finished"};
        EXPECT_EQ(platform.boxes.texts(), texts);
        EXPECT_EQ(platform.boxes.unscripted(), 2) << "only the end-of-run boxes";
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

}  // namespace
}  // namespace tessaly::testing
