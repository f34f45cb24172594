#include "dialogs/save_results.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "config/file_faults.h"
#include "optimizer/temporary_results_file.h"
#include "resources/drawmenu.h"
#include "support/scripted_common_dialogs.h"
#include "support/scripted_dialog_host.h"
#include "support/scripted_message_boxes.h"

namespace tessaly {
namespace {

namespace fs = std::filesystem;

const char* const question_dialog = "File save after";
const char* const options_dialog = "Save results";
const char* const results_text = "\"Solution\",\"Error\"\n1,2.5\n";

// A step that looks at the controls in the middle of a script.
dialog_step inspect(std::function<void(scripted_controls&)> look) { return dialog_step(std::move(look)); }

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_file(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Each test gets its own temporary directory (as $TMPDIR) and a folder for the user's files.
class save_results_test : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tessaly-save-results-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        temp_dir_ = root_ / "tmp";
        user_dir_ = root_ / "user";
        fs::create_directories(temp_dir_);
        fs::create_directories(user_dir_);
        if (const char* old = std::getenv("TMPDIR")) old_tmpdir_ = old;
        setenv("TMPDIR", temp_dir_.c_str(), 1);
    }
    void TearDown() override {
        if (old_tmpdir_)
            setenv("TMPDIR", old_tmpdir_->c_str(), 1);
        else
            unsetenv("TMPDIR");
        fs::remove_all(root_);
    }

    // What the worker and the engine do for a run: take the path, write results, mark them,
    // and at the end settle the files as a run that scored.
    std::string run_that_writes(const std::string& text = results_text) {
        const std::string path = saver_.results_path_for_run();
        write_file(path, text);
        unsaved_ = 1;
        saver_.settle_run_results(true);
        return path;
    }

    // A run that scored nothing: refused before it evaluated, or every evaluation failed.
    // `unsaved_during_run` is what the engine left in the flag (a run whose file failed
    // clears it).
    void run_that_scores_nothing(int32_t unsaved_during_run) {
        const std::string path = saver_.results_path_for_run();
        unsaved_ = unsaved_during_run;
        if (!path.empty() && saver_.state().results_file_mode == results_mode_temporary) {
            write_file(path, "\"header only\"\n");
        }
        saver_.settle_run_results(false);
    }

    // The names in the temporary directory.
    std::vector<std::string> temporary_files() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& e : fs::directory_iterator(temp_dir_)) names.push_back(e.path().string());
        return names;
    }

    // What the user does for "Save results from previous run" onto `destination`.
    void save_previous_run_onto(const std::string& destination) {
        dialogs_.expect(question_dialog, {"check 101", "press 1"});
        common_.answer_save(destination);
        saver_.save_results_command();
    }

    // A run written straight into `named`.
    void named_run(const std::string& named, const std::string& text) {
        saver_.state().results_file_name = named;
        saver_.state().results_file_mode = results_mode_named;
        EXPECT_EQ(run_that_writes(text), named);
    }

    // The boxes shown since the last clear: `expected` alone when `asked`, else none.
    void expect_question(bool asked, const message_box_request& expected) {
        const std::vector<message_box_request> shown = boxes_.requests();
        ASSERT_EQ(shown.size(), asked ? 1u : 0u);
        if (!asked) return;
        EXPECT_EQ(shown[0].text, expected.text);
        EXPECT_EQ(shown[0].caption, expected.caption);
        EXPECT_EQ(shown[0].icon, expected.icon);
        EXPECT_EQ(shown[0].buttons, expected.buttons);
        EXPECT_EQ(shown[0].default_answer, expected.default_answer);
    }

    void expect_saved() {
        EXPECT_TRUE(boxes_.shown().empty());
        EXPECT_EQ(unsaved_, 0);
        EXPECT_EQ(saver_.state().results_file_mode, results_mode_saved);
        EXPECT_TRUE(saver_.state().results_file_name.empty());
        EXPECT_TRUE(saver_.state().temp_results_path.empty());
    }

    std::atomic<int32_t> unsaved_{0};
    scripted_message_boxes boxes_;
    scripted_dialog_host dialogs_;
    scripted_common_dialogs common_;
    save_results saver_{unsaved_, boxes_, dialogs_, common_};
    fs::path root_, temp_dir_, user_dir_;
    std::optional<std::string> old_tmpdir_;
};

// At start no results file is chosen and no temporary file exists.
TEST_F(save_results_test, starts_with_no_file_chosen) {
    EXPECT_EQ(saver_.state().results_file_mode, results_mode_none);
    EXPECT_EQ(saver_.state().results_file_name, "No name set");
    EXPECT_TRUE(saver_.state().temp_results_path.empty());
    EXPECT_FALSE(results_file_chosen("No name set"));
    EXPECT_FALSE(results_file_chosen(""));
    EXPECT_TRUE(results_file_chosen("/home/someone/results.txt"));
}

// A run with no file chosen writes a new, empty "tsy" file in the temporary directory and
// moves to mode 2.
TEST_F(save_results_test, run_without_a_name_gets_a_fresh_temporary_file) {
    const std::string path = saver_.results_path_for_run();
    EXPECT_EQ(fs::path(path).parent_path(), temp_dir_);
    EXPECT_EQ(fs::path(path).filename().string().rfind("tsy", 0), 0u) << path;
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(fs::file_size(path), 0u);
    EXPECT_LE(path.size(), max_results_path_chars);
    EXPECT_EQ(saver_.state().temp_results_path, path);
    EXPECT_EQ(saver_.state().results_file_mode, results_mode_temporary);
}

// Two runs in a row without saving: the second run's file is new, and the first is deleted
// once the second run has scored, not before.
TEST_F(save_results_test, second_run_deletes_the_first_temporary_file) {
    const std::string first = run_that_writes();
    const std::string second = saver_.results_path_for_run();
    EXPECT_NE(first, second);
    EXPECT_TRUE(fs::exists(first)) << "deleted before the second run scored anything";
    saver_.settle_run_results(true);
    EXPECT_FALSE(fs::exists(first));
    EXPECT_TRUE(fs::exists(second));
    EXPECT_EQ(fs::file_size(second), 0u) << "results_path_for_run hands out an empty file";
    EXPECT_EQ(saver_.state().temp_results_path, second);
}

// With a named file chosen the engine writes that file and no temporary file is made.
TEST_F(save_results_test, run_into_a_named_file_uses_that_name) {
    const std::string named = (user_dir_ / "results.txt").string();
    saver_.state().results_file_name = named;
    saver_.state().results_file_mode = results_mode_named;
    EXPECT_EQ(saver_.results_path_for_run(), named);
    EXPECT_EQ(saver_.state().results_file_mode, results_mode_named);
    EXPECT_TRUE(saver_.state().temp_results_path.empty());
    EXPECT_TRUE(fs::is_empty(temp_dir_));
}

// Without a usable $TMPDIR the temporary file goes to /tmp.
TEST_F(save_results_test, temporary_directory_falls_back_to_tmp) {
    struct row {
        const char* name;
        std::optional<std::string> tmpdir;
    };
    const row rows[] = {
        {"unset", std::nullopt},
        {"empty", std::string()},
    };
    for (const row& r : rows) {
        if (r.tmpdir)
            setenv("TMPDIR", r.tmpdir->c_str(), 1);
        else
            unsetenv("TMPDIR");
        const std::string path = saver_.results_path_for_run();
        EXPECT_EQ(fs::path(path).parent_path(), fs::path("/tmp")) << r.name;
        EXPECT_TRUE(fs::exists(path)) << r.name;
        saver_.delete_temp_results_file();
    }
}

// A temporary file that cannot be made in $TMPDIR is made nowhere else: the run gets no path,
// and the reason names the folder, with the system's word when the system refused.
TEST_F(save_results_test, a_temporary_file_that_cannot_be_made_is_refused_with_the_folder) {
    struct row {
        const char* name;
        std::string tmpdir;
        std::string expected_error;
    };
    const std::string missing = (root_ / "missing").string();
    const std::string too_long = "/" + std::string(300, 'd');
    const row rows[] = {
        {"missing", missing, "Cannot make a temporary results file in " + missing + ": " + std::strerror(ENOENT)},
        {"too_long", too_long,
         "The temporary directory " + too_long + " gives a results path longer than 256 characters"},
    };
    for (const row& r : rows) {
        setenv("TMPDIR", r.tmpdir.c_str(), 1);
        std::string error;
        EXPECT_EQ(saver_.results_path_for_run(&error), "") << r.name;
        EXPECT_EQ(error, r.expected_error) << r.name;
        EXPECT_TRUE(saver_.state().temp_results_path.empty()) << r.name;
        saver_.settle_run_results(false);
    }
    EXPECT_TRUE(fs::is_empty(temp_dir_));
}

// At exit the temporary file goes; with none there is nothing to do.
TEST_F(save_results_test, exit_deletes_the_temporary_file) {
    saver_.delete_temp_results_file();
    const std::string path = run_that_writes();
    saver_.delete_temp_results_file();
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(saver_.state().temp_results_path.empty());
}

// The Save As dialog asks with the results title, filter and extension, starts from the
// current name and folder, prompts before overwriting, and its choice becomes the name.
TEST_F(save_results_test, choose_results_file_asks_and_takes_the_choice) {
    const std::string chosen = (user_dir_ / "mine.txt").string();
    common_.answer_save(chosen);
    EXPECT_EQ(saver_.choose_results_file(), 1);
    ASSERT_EQ(common_.save_requests().size(), 1u);
    const file_dialog_request& r = common_.save_requests()[0];
    EXPECT_EQ(r.title, "Save results filename");
    EXPECT_EQ(r.filter_name, "Comma and \"\" delimiated files (*.txt)");
    EXPECT_EQ(r.filter_pattern, "*.txt");
    EXPECT_EQ(r.default_extension, "txt");
    EXPECT_EQ(r.initial_name, "No name set");
    EXPECT_EQ(r.initial_folder, fs::current_path().string());
    EXPECT_TRUE(r.overwrite_prompt);
    EXPECT_EQ(saver_.state().results_file_name, chosen);
}

// A cancelled file dialog leaves every name and mode unchanged.
TEST_F(save_results_test, cancelled_file_dialog_changes_nothing) {
    saver_.state().results_file_mode = results_mode_saved;
    common_.answer_save(std::nullopt);
    EXPECT_EQ(saver_.choose_results_file(), 0);
    EXPECT_EQ(saver_.state().results_file_name, "No name set");
    EXPECT_EQ(saver_.state().results_file_mode, results_mode_saved);
}

// After a run with no file chosen, Save offers the question with the options preselected;
// saving the previous run copies the file, deletes the temporary one, marks the results
// saved, and a second Save goes straight to the options dialog.
TEST_F(save_results_test, saving_after_a_run_copies_the_temporary_file) {
    const std::string temp = run_that_writes();
    const std::string chosen = (user_dir_ / "kept.txt").string();
    bool options_preselected = false;
    bool previous_preselected = true;
    dialogs_.expect(question_dialog, {inspect([&](scripted_controls& c) {
                                          options_preselected = c.checked(ctl_save_after_next_run_options);
                                          previous_preselected = c.checked(ctl_save_after_previous_run);
                                      }),
                                      "check 101", "press 1"});
    common_.answer_save(chosen);
    saver_.save_results_command();

    ASSERT_EQ(dialogs_.runs().size(), 1u);
    EXPECT_EQ(dialogs_.runs()[0].caption, "Save results");
    EXPECT_EQ(dialogs_.runs()[0].result, ctl_save_after_previous_run);
    EXPECT_TRUE(options_preselected);
    EXPECT_FALSE(previous_preselected);

    EXPECT_EQ(read_file(chosen), results_text);
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_TRUE(saver_.state().temp_results_path.empty());
    EXPECT_TRUE(saver_.state().results_file_name.empty());
    EXPECT_EQ(unsaved_, 0);
    EXPECT_EQ(saver_.state().results_file_mode, results_mode_saved);
    EXPECT_TRUE(boxes_.shown().empty());

    dialogs_.expect(options_dialog, {"press 1"});
    saver_.save_results_command();
    ASSERT_EQ(dialogs_.runs().size(), 2u);
    EXPECT_EQ(dialogs_.runs()[1].name, options_dialog);
    EXPECT_EQ(dialogs_.runs()[1].caption, "Save all results and configuration");
    EXPECT_EQ(dialogs_.pending_scripts(), 0);
}

// Saving replaces a file that is already there.
TEST_F(save_results_test, saving_replaces_an_existing_file) {
    run_that_writes();
    const fs::path chosen = user_dir_ / "old.txt";
    write_file(chosen, std::string(1000, 'x'));
    dialogs_.expect(question_dialog, {"check 101", "press 1"});
    common_.answer_save(chosen.string());
    saver_.save_results_command();
    EXPECT_EQ(read_file(chosen), results_text);
}

// The question's own answers: OK with the options selected opens the options dialog,
// Cancel ends everything, and a cancelled file dialog keeps the unsaved results.
TEST_F(save_results_test, question_answers_that_do_not_save) {
    struct row {
        const char* name;
        std::vector<std::string> steps;
        bool cancel_file_dialog;
        std::vector<std::string> dialogs_opened;
    };
    const row rows[] = {
        {"ok_with_options", {"press 1"}, false, {question_dialog, options_dialog}},
        {"options_after_changing_mind",
         {"check 101", "check 102", "press 1"},
         false,
         {question_dialog, options_dialog}},
        {"cancel", {"check 101", "press 2"}, false, {question_dialog}},
        {"escape", {"check 101", "cancel"}, false, {question_dialog}},
        {"file_dialog_cancelled", {"check 101", "press 1"}, true, {question_dialog}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        scripted_dialog_host dialogs;
        scripted_common_dialogs common;
        std::atomic<int32_t> unsaved{1};
        save_results saver(unsaved, boxes_, dialogs, common);
        const std::string temp = saver.results_path_for_run();
        dialog_script question(r.steps.begin(), r.steps.end());
        dialogs.expect(question_dialog, question);
        if (r.dialogs_opened.size() > 1) dialogs.expect(options_dialog, {"press 1"});
        if (r.cancel_file_dialog) common.answer_save(std::nullopt);
        saver.save_results_command();

        std::vector<std::string> opened;
        for (const dialog_run& run : dialogs.runs()) opened.push_back(run.name);
        EXPECT_EQ(opened, r.dialogs_opened);
        EXPECT_EQ(dialogs.pending_scripts(), 0);
        EXPECT_EQ(common.save_requests().size(), r.cancel_file_dialog ? 1u : 0u);
        EXPECT_EQ(unsaved, 1);
        EXPECT_EQ(saver.state().temp_results_path, temp);
        EXPECT_TRUE(fs::exists(temp));
        EXPECT_EQ(saver.state().results_file_mode, results_mode_temporary);
        saver.delete_temp_results_file();
    }
}

// When the copy fails (no such folder, a device, a folder or a FIFO in the way) the user is
// told which file could not be written, and the temporary file, its path, the unsaved flag
// and the mode all stay, so the results can still be saved elsewhere; nothing blocks on the
// FIFO, and it stays one.
TEST_F(save_results_test, failed_copy_keeps_everything) {
    struct row {
        const char* name;
        std::string destination;
    };
    const fs::path fifo = user_dir_ / "fifo.txt";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const row rows[] = {
        {"missing_folder", (user_dir_ / "no-such-folder" / "out.txt").string()},
        {"full_disk", "/dev/full"},
        {"folder_in_the_way", user_dir_.string()},
        {"fifo_in_the_way", fifo.string()},
    };
    const std::string temp = run_that_writes();
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        boxes_.clear();
        dialogs_.expect(question_dialog, {"check 101", "press 1"});
        common_.answer_save(r.destination);
        boxes_.expect("Could not write the results file\n" + r.destination + "\n");
        saver_.save_results_command();

        const std::vector<message_box_request> shown = boxes_.requests();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0].text.find(r.destination), std::string::npos) << shown[0].text;
        EXPECT_EQ(shown[0].caption, "Save results");
        EXPECT_EQ(read_file(temp), results_text);
        EXPECT_EQ(saver_.state().temp_results_path, temp);
        EXPECT_EQ(unsaved_, 1);
        EXPECT_EQ(saver_.state().results_file_mode, results_mode_temporary);
    }

    EXPECT_TRUE(fs::is_fifo(fifo));

    // And a later attempt to a writable file still saves them.
    const std::string good = (user_dir_ / "second-try.txt").string();
    dialogs_.expect(question_dialog, {"check 101", "press 1"});
    common_.answer_save(good);
    saver_.save_results_command();
    EXPECT_EQ(read_file(good), results_text);
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_EQ(unsaved_, 0);
}

// An unsaved run into a temporary file, then a run straight into a named file, then saving
// the previous run onto that name: the name keeps the second run's results, and the first
// run's temporary file went when the second run started instead of being copied over them.
TEST_F(save_results_test, older_temporary_file_never_replaces_a_named_runs_results) {
    const std::string first = run_that_writes("first run\n");
    const std::string named = (user_dir_ / "named.txt").string();
    named_run(named, "second run\n");
    EXPECT_FALSE(fs::exists(first));
    EXPECT_TRUE(saver_.state().temp_results_path.empty());

    save_previous_run_onto(named);
    EXPECT_EQ(read_file(named), "second run\n");
    EXPECT_TRUE(fs::is_empty(temp_dir_));
    expect_saved();
}

// After a run into a named file, saving the previous run onto that very file (however it is
// spelt) writes nothing and counts as saved; another file gets a copy of the named file,
// which stays, also when the name for the next run was changed after the run.
TEST_F(save_results_test, saving_after_a_named_run) {
    struct row {
        const char* name;
        std::string destination;
        bool older_file_there;      // another file already has the chosen name
        std::string next_run_name;  // set after the run, as "Set &filename" would
    };
    const std::string named = (user_dir_ / "named.txt").string();
    const std::string link = (user_dir_ / "link.txt").string();
    const std::string other = (user_dir_ / "other.txt").string();
    const row rows[] = {
        {"same_name", named, false, ""},
        {"same_file_other_spelling", (user_dir_ / "." / "named.txt").string(), false, ""},
        {"link_to_it", link, false, ""},
        {"other_file", other, false, ""},
        {"other_existing_file", other, true, ""},
        {"name_changed_after_run", other, false, (user_dir_ / "next.txt").string()},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        fs::remove(named);
        fs::remove(link);
        fs::remove(other);
        named_run(named, "named run\n");
        fs::create_symlink(named, link);
        if (r.older_file_there) write_file(r.destination, "older\n");
        if (!r.next_run_name.empty()) saver_.state().results_file_name = r.next_run_name;
        struct stat before {};
        ASSERT_EQ(stat(named.c_str(), &before), 0);
        boxes_.clear();

        save_previous_run_onto(r.destination);
        expect_saved();
        EXPECT_EQ(read_file(r.destination), "named run\n");
        EXPECT_EQ(read_file(named), "named run\n");
        struct stat after {};
        ASSERT_EQ(stat(named.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "the named file was replaced";
        EXPECT_TRUE(after.st_mtim.tv_sec == before.st_mtim.tv_sec && after.st_mtim.tv_nsec == before.st_mtim.tv_nsec)
            << "the named file was written";
        EXPECT_TRUE(fs::is_symlink(link));
        if (!r.next_run_name.empty()) {
            EXPECT_FALSE(fs::exists(r.next_run_name));
        }
        EXPECT_TRUE(fs::is_empty(temp_dir_));
    }
}

// Choosing the temporary file itself as the results file keeps it: nothing is copied or
// deleted, and it is no longer the program's to delete at exit.
TEST_F(save_results_test, saving_onto_the_temporary_file_itself_keeps_it) {
    const std::string temp = run_that_writes();
    save_previous_run_onto(temp);
    expect_saved();
    EXPECT_EQ(read_file(temp), results_text);
    saver_.delete_temp_results_file();
    EXPECT_EQ(read_file(temp), results_text);
}

// A copy that fails half way leaves an existing file of the chosen name as it was, with no
// stray file beside it, and after a named run the name and mode for the next run stay.
TEST_F(save_results_test, failed_copy_leaves_the_chosen_file_untouched) {
    // A folder where the run's file should be: it opens, but reading it fails.
    const fs::path folder = user_dir_ / "folder.txt";
    fs::create_directories(folder);
    saver_.state().results_file_name = folder.string();
    saver_.state().results_file_mode = results_mode_named;
    saver_.results_path_for_run();
    unsaved_ = 1;
    const fs::path kept = user_dir_ / "kept.txt";
    write_file(kept, "earlier results\n");

    boxes_.expect("Could not write the results file");
    save_previous_run_onto(kept.string());
    ASSERT_EQ(boxes_.texts().size(), 1u);
    EXPECT_EQ(boxes_.texts()[0].rfind("Could not write the results file", 0), 0u);
    EXPECT_EQ(read_file(kept), "earlier results\n");
    std::vector<fs::path> left;
    for (const fs::directory_entry& e : fs::directory_iterator(user_dir_)) left.push_back(e.path());
    EXPECT_EQ(left.size(), 2u) << "a partial copy was left beside the chosen file";
    EXPECT_EQ(unsaved_, 1);
    EXPECT_EQ(saver_.state().results_file_mode, results_mode_named);
    EXPECT_EQ(saver_.state().results_file_name, folder.string());
}

// A copy that fails part way (a file-size limit) leaves an earlier file of the chosen name
// byte for byte, and the results still wait to be saved.
TEST_F(save_results_test, copy_failing_part_way_leaves_the_earlier_file) {
    const std::string temp = run_that_writes(std::string(5000, 'r'));
    const fs::path kept = user_dir_ / "kept.txt";
    const std::string earlier(3000, 'e');
    write_file(kept, earlier);
    {
        test::file_size_limit limit(1000);
        boxes_.expect("Could not write the results file");
        save_previous_run_onto(kept.string());
    }
    ASSERT_EQ(boxes_.texts().size(), 1u);
    EXPECT_EQ(boxes_.texts()[0].rfind("Could not write the results file", 0), 0u);
    EXPECT_EQ(read_file(kept), earlier);
    EXPECT_EQ(std::distance(fs::directory_iterator(user_dir_), fs::directory_iterator()), 1);
    EXPECT_EQ(unsaved_, 1);
    EXPECT_EQ(read_file(temp), std::string(5000, 'r'));
}

// A replaced file keeps its permissions, and a chosen link keeps being a link to the file
// that now holds the results.
TEST_F(save_results_test, replacing_keeps_permissions_and_links) {
    run_that_writes();
    const fs::path target = user_dir_ / "target.txt";
    const fs::path link = user_dir_ / "link.txt";
    write_file(target, "older\n");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(target, link);

    save_previous_run_onto(link.string());
    expect_saved();
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(read_file(target), results_text);
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Start asks before a run replaces an existing named file, and only then; the run starts
// on OK and not on Cancel.
TEST_F(save_results_test, overwrite_question_before_a_run) {
    struct row {
        const char* name;
        int32_t mode;
        bool file_exists;
        box_answer answer;
        bool asked;
        bool may_start;
    };
    const row rows[] = {
        {"named_existing_ok", results_mode_named, true, box_answer::ok, true, true},
        {"named_existing_cancel", results_mode_named, true, box_answer::cancel, true, false},
        {"named_missing", results_mode_named, false, box_answer::cancel, false, true},
        {"none_existing", results_mode_none, true, box_answer::cancel, false, true},
        {"temporary_existing", results_mode_temporary, true, box_answer::cancel, false, true},
        {"saved_existing", results_mode_saved, true, box_answer::cancel, false, true},
    };
    const fs::path named = user_dir_ / "named.txt";
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        fs::remove(named);
        if (r.file_exists) write_file(named, "old results");
        boxes_.clear();
        if (r.asked) boxes_.answer(r.answer);
        saver_.state().results_file_name = named.string();
        saver_.state().results_file_mode = r.mode;

        EXPECT_EQ(saver_.confirm_results_overwrite(), r.may_start);
        expect_question(r.asked, {"Existing results file will be overwritten", "Continue?", box_icon::question,
                                  box_buttons::ok_cancel, box_answer::ok});
    }
}

// Start asks before a run would replace unsaved results that live only in the temporary
// file, whatever the next run's mode, and not when they were saved or live in a named file;
// the run starts only on Yes.
TEST_F(save_results_test, start_question_for_unsaved_temporary_results) {
    struct row {
        const char* name;
        std::function<void()> before;
        box_answer answer;
        bool asked;
        bool may_start;
    };
    const std::string named = (user_dir_ / "named.txt").string();
    const auto temporary_run = [this] { run_that_writes(); };
    const row rows[] = {
        {"no_run_yet", [] {}, box_answer::no, false, true},
        {"unsaved_temporary_yes", temporary_run, box_answer::yes, true, true},
        {"unsaved_temporary_no", temporary_run, box_answer::no, true, false},
        {"next_run_named",
         [&] {
             run_that_writes();
             saver_.state().results_file_name = named;
             saver_.state().results_file_mode = results_mode_named;
         },
         box_answer::no, true, false},
        {"next_run_without_file",
         [this] {
             run_that_writes();
             saver_.state().results_file_mode = results_mode_none;
         },
         box_answer::no, true, false},
        {"saved",
         [&] {
             run_that_writes();
             save_previous_run_onto((user_dir_ / "kept.txt").string());
         },
         box_answer::no, false, true},
        {"unsaved_named_run", [&] { named_run(named, "named run\n"); }, box_answer::no, false, true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        saver_.delete_temp_results_file();
        saver_.state().results_file_name = no_results_file_name;
        saver_.state().results_file_mode = results_mode_none;
        saver_.state().last_run_results_path.clear();
        unsaved_ = 0;
        r.before();
        boxes_.clear();
        if (r.asked) boxes_.answer(r.answer);

        EXPECT_EQ(saver_.confirm_unsaved_results_replaced(), r.may_start);
        expect_question(r.asked, {"Your results have not been saved, start a new optimization?", "Start optimization",
                                  box_icon::none, box_buttons::yes_no, box_answer::no});
    }
}

// A run that scores nothing after an unsaved temporary run, into a new temporary file or a
// named one, and also one whose file failed after the engine had marked it: the first run's
// file stays whole, its path, mode and unsaved flag come back, no other file is left, and
// "Save results from previous run" copies the first run's results.
TEST_F(save_results_test, run_that_scores_nothing_keeps_the_earlier_results) {
    struct row {
        const char* name;
        int32_t next_mode;
        int32_t unsaved_during_run;
    };
    const row rows[] = {
        {"temporary_refused", results_mode_temporary, 1},
        {"temporary_file_failed", results_mode_temporary, 0},
        {"named_refused", results_mode_named, 1},
        {"named_file_failed", results_mode_named, 0},
    };
    const std::string named = (user_dir_ / "named.txt").string();
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        fs::remove(named);
        saver_.state().results_file_mode = results_mode_temporary;
        const std::string first = run_that_writes("first run\n");
        if (r.next_mode == results_mode_named) {
            saver_.state().results_file_name = named;
            saver_.state().results_file_mode = results_mode_named;
        }
        run_that_scores_nothing(r.unsaved_during_run);

        EXPECT_EQ(saver_.state().temp_results_path, first);
        EXPECT_EQ(saver_.state().last_run_results_path, first);
        EXPECT_EQ(saver_.state().results_file_mode, r.next_mode);
        EXPECT_EQ(unsaved_, 1);
        EXPECT_EQ(temporary_files(), std::vector<std::string>{first});
        EXPECT_EQ(read_file(first), "first run\n");

        const std::string kept = (user_dir_ / (std::string(r.name) + ".txt")).string();
        save_previous_run_onto(kept);
        EXPECT_EQ(read_file(kept), "first run\n");
        expect_saved();
        EXPECT_TRUE(fs::is_empty(temp_dir_));
    }
}

// A run that scores nothing when no unsaved temporary results wait (none yet, or saved):
// its new temporary file goes and the mode and flag are what they were, so Save offers the
// options and not an empty file.
TEST_F(save_results_test, run_that_scores_nothing_restores_the_mode) {
    struct row {
        const char* name;
        bool saved_run_before;
        int32_t mode_before;
    };
    const row rows[] = {
        {"first_run_of_the_program", false, results_mode_none},
        {"after_a_saved_run", true, results_mode_saved},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        if (r.saved_run_before) {
            run_that_writes();
            save_previous_run_onto((user_dir_ / "saved.txt").string());
        }
        ASSERT_EQ(saver_.state().results_file_mode, r.mode_before);
        run_that_scores_nothing(0);

        EXPECT_EQ(saver_.state().results_file_mode, r.mode_before);
        EXPECT_TRUE(saver_.state().temp_results_path.empty());
        EXPECT_TRUE(saver_.state().last_run_results_path.empty());
        EXPECT_EQ(unsaved_, 0);
        EXPECT_TRUE(fs::is_empty(temp_dir_));
    }
    dialogs_.expect(options_dialog, {"press 1"});
    saver_.save_results_command();
    ASSERT_EQ(dialogs_.runs().size(), 2u);
    EXPECT_EQ(dialogs_.runs()[1].name, options_dialog);
}

// After an unsaved run into a named file, a run that scores nothing (into the same name or a
// temporary file) leaves "Save results from previous run" copying the named file, as before.
TEST_F(save_results_test, run_that_scores_nothing_after_a_named_run) {
    struct row {
        const char* name;
        int32_t next_mode;
    };
    const row rows[] = {
        {"named_again", results_mode_named},
        {"temporary", results_mode_none},
    };
    const std::string named = (user_dir_ / "named.txt").string();
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        named_run(named, "named run\n");
        saver_.state().results_file_name = named;
        saver_.state().results_file_mode = r.next_mode;
        run_that_scores_nothing(1);

        EXPECT_EQ(saver_.state().last_run_results_path, named);
        EXPECT_EQ(saver_.state().results_file_mode, r.next_mode);
        EXPECT_EQ(unsaved_, 1);
        EXPECT_TRUE(fs::is_empty(temp_dir_));

        const std::string other = (user_dir_ / (std::string(r.name) + ".txt")).string();
        save_previous_run_onto(other);
        EXPECT_EQ(read_file(other), "named run\n");
        EXPECT_EQ(read_file(named), "named run\n");
        expect_saved();
    }
}

// A run into a named file that is the earlier temporary file itself: once it has scored, the
// file holds its results and stays, and is no longer the program's to delete at exit.
TEST_F(save_results_test, named_run_onto_the_earlier_temporary_file_keeps_it) {
    const std::string temp = run_that_writes("first run\n");
    named_run(temp, "second run\n");
    EXPECT_EQ(read_file(temp), "second run\n");
    EXPECT_TRUE(saver_.state().temp_results_path.empty());
    saver_.delete_temp_results_file();
    EXPECT_EQ(read_file(temp), "second run\n");
}

}  // namespace
}  // namespace tessaly
