#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "shell/shell_fixture.h"

namespace tessaly {
namespace {

using testing::shell_test;

// The creation handler runs its steps in order: directory, engine, preferences, locks.
TEST_F(shell_test, creation_handler_order) {
    std::vector<std::string> steps;
    std::string engine_path;
    startup_services real = startup();
    startup_services s = real;
    s.current_directory = [&] {
        steps.push_back("app_directory");
        return real.current_directory();
    };
    s.start_engine = [&](engine& e, const std::string& path) {
        steps.push_back("start_engine");
        engine_path = path;
        return real.start_engine(e, path);
    };
    std::string colours_path;
    std::string names_path;
    s.read_preferences = [&](const std::string& colours, const std::string& names, display_state& d,
                             names_file_contents& n) {
        steps.push_back("read_preferences");
        colours_path = colours;
        names_path = names;
        return real.read_preferences(colours, names, d, n);
    };
    s.create_locks = [&](message_boxes& boxes) {
        steps.push_back("create_locks");
        return real.create_locks(boxes);
    };
    ASSERT_EQ(start(s), 0);
    const std::vector<std::string> expected_steps = {"app_directory", "start_engine", "read_preferences",
                                                     "create_locks"};
    EXPECT_EQ(steps, expected_steps);
    EXPECT_EQ(engine_path, dir.file("ls_room.ini"));
    EXPECT_EQ(colours_path, dir.file("colors.ini"));
    EXPECT_EQ(names_path, dir.file("names.ini"));
    EXPECT_EQ(state().app_directory, dir.app_directory());
}

// After creation: the start-up screen, the window flags at their start values, the first
// loudspeakers named by the reserved entries 1 and 2, and no message.
TEST_F(shell_test, state_after_creation) {
    start();
    EXPECT_EQ(state().view_mode, view_startup);
    EXPECT_EQ(state().exit_after_stop, 0);
    EXPECT_EQ(state().results_files.results_file_mode, 0);
    EXPECT_EQ(state().shared.results_unsaved.load(), 0);
    EXPECT_TRUE(state().results_files.temp_results_path.empty());
    EXPECT_EQ(state().display.display_scheme, scheme_color);
    EXPECT_EQ(state().record.independent[0].name_index, 1);
    EXPECT_EQ(state().record.dependent[0].name_index, 2);
    EXPECT_EQ(state().shared.locks, locks_seen);
    EXPECT_EQ(state().window_locks, locks_seen);
    EXPECT_TRUE(platform.boxes.shown().empty());
    EXPECT_FALSE(platform.window.destroyed());
    EXPECT_GT(platform.window.invalidations(), 0);
}

// The engine's default configuration reaches the record at start.
TEST_F(shell_test, record_filled_from_the_engine) {
    start();
    EXPECT_EQ(state().record.independent_count, state().eng().work.independent_count);
    EXPECT_EQ(state().record.room_dimensions[0], state().eng().work.room_dimensions[0]);
    // Two records left at zero would pass the equality checks above, so one dimension must also be
    // positive.
    EXPECT_GT(state().record.room_dimensions[0], 0.0f);
}

// The preference check marks of the menu bar follow the preference file.
TEST_F(shell_test, preference_checks_at_start) {
    start();
    const preference_flags& f = state().preferences();
    // The expected value is read from the loaded flags, so these three checks hold whichever
    // settings the preference file contains; the two define-menu items below have fixed
    // expectations.
    EXPECT_EQ(bar_checked(menu_edit, cmd_metric_units), f.metric_units == 1);
    EXPECT_EQ(bar_checked(menu_edit, cmd_more_wallpaper), f.more_wallpaper == 1);
    EXPECT_EQ(bar_checked(menu_edit, cmd_frequency_grid), f.frequency_grid == 1);
    EXPECT_TRUE(bar_checked(menu_define, cmd_extreme_starts));
    EXPECT_FALSE(bar_checked(menu_define, cmd_repeatable_starts));
}

// One start with some files missing: removed lists the files to delete, expected_messages the box
// texts in the order they must appear, and name labels a failed expectation.
struct failure_row {
    const char* name;
    std::vector<const char*> removed;
    std::vector<const char*> expected_messages;
};

// Messages go by kind of failure, not by file: both preference files missing still give one
// message, while a missing start-up file plus a missing preference file give two, the start-up
// message first.
const failure_row startup_failures[] = {
    {"ls_room.ini missing", {"ls_room.ini"}, {startup_file_message}},
    {"colors.ini missing", {"colors.ini"}, {preference_file_message}},
    {"names.ini missing", {"names.ini"}, {preference_file_message}},
    {"both preference files missing", {"colors.ini", "names.ini"}, {preference_file_message}},
    {"start-up and preference files missing",
     {"ls_room.ini", "names.ini"},
     {startup_file_message, preference_file_message}},
};

// A missing start-up or preference file shows its message (both when both fail), with the
// folders it was looked for in on the second line, and destroys the window.
TEST_F(shell_test, missing_files_end_the_program) {
    for (const failure_row& row : startup_failures) {
        test::temp_directory d;
        for (const char* name : testing::shipped_files) {
            std::filesystem::copy_file(std::string(TESSALY_RUN_DIR) + "/" + name, d.file(name));
        }
        for (const char* name : row.removed) std::filesystem::remove(d.file(name));
        scripted_platform p{main_menu(), popup_menu(), main_accelerators()};
        platform_services ps = p.services();
        startup_services s = default_startup_services();
        const std::string app = d.app_directory();
        s.current_directory = [app] { return app.substr(0, app.size() - 1); };
        s.find_folders = testing::private_data_folders(app);
        s.create_locks = [](message_boxes&) { return make_in_process_locks(); };
        for (const char* message : row.expected_messages) p.boxes.expect(message);
        main_window w(ps, s);
        p.window.set_events(&w);
        EXPECT_EQ(w.create(), -1) << row.name;
        EXPECT_TRUE(p.window.destroyed()) << row.name;
        const auto shown = p.boxes.requests();
        ASSERT_EQ(shown.size(), row.expected_messages.size()) << row.name;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].text, std::string(row.expected_messages[i]) + "\nFolders searched: " + app + ", " + app +
                                         "user-config/tessaly/")
                << row.name;
            EXPECT_EQ(shown[i].caption, startup_caption) << row.name;
            EXPECT_EQ(shown[i].icon, box_icon::warning) << row.name;
            EXPECT_EQ(shown[i].buttons, box_buttons::ok) << row.name;
        }
    }
}

// A failed start ends with 0 without entering the message loop; a good one runs the loop
// after the start screen and returns its code.
TEST_F(shell_test, entry_runs_the_loop_only_after_a_good_start) {
    bool attached = false;
    int loops = 0;
    const int good = run_main_window(
        services,
        [&](window_events& e) {
            attached = true;
            platform.window.set_events(&e);
        },
        [&] {
            ++loops;
            EXPECT_GT(platform.window.invalidations(), 0);
            return 7;
        },
        startup());
    EXPECT_TRUE(attached);
    EXPECT_EQ(good, 7);
    EXPECT_EQ(loops, 1);

    std::filesystem::remove(dir.file("colors.ini"));
    scripted_platform p{main_menu(), popup_menu(), main_accelerators()};
    platform_services ps = p.services();
    p.boxes.expect(preference_file_message);
    const int failed = run_main_window(
        ps, [&](window_events& e) { p.window.set_events(&e); },
        [&] {
            ++loops;
            return 7;
        },
        startup());
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(loops, 1);
    EXPECT_TRUE(p.window.destroyed());
}

// Lock objects of the test's own, named after the process and a counter; `planted` stands a
// symbolic link at the name of each lock it lists, as another user could in the
// shared-memory folder. Everything is removed afterwards.
class test_lock_objects {
public:
    explicit test_lock_objects(std::vector<int> planted = {}) : planted_(std::move(planted)) {
        static int counter = 0;
        const std::string stem = "/tessaly-test-shell-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
        names = named_lock_names{{stem + "-wbymutex", stem + "-hwndmutex"}};
        for (const int lock : planted_) {
            std::error_code ignored;
            std::filesystem::create_symlink(shm_path(names.names[lock]) + "-elsewhere", shm_path(names.names[lock]),
                                            ignored);
            EXPECT_FALSE(ignored) << ignored.message();
        }
    }
    ~test_lock_objects() {
        for (const std::string& name : names.names) {
            std::error_code ignored;
            std::filesystem::remove(shm_path(name), ignored);
        }
    }
    test_lock_objects(const test_lock_objects&) = delete;
    test_lock_objects& operator=(const test_lock_objects&) = delete;

    // The real start-up, with the real named locks on these objects.
    startup_services startup(startup_services s) const {
        s.create_locks = [names = names](message_boxes& boxes) { return make_named_locks(boxes, names); };
        return s;
    }

    named_lock_names names;

private:
    // Where the C library keeps the object of a shared-memory name.
    static std::string shm_path(const std::string& name) { return "/dev/shm" + name; }
    std::vector<int> planted_;
};

struct lost_locks_row {
    const char* name;
    std::vector<int> planted;
    int refused;  // the lock whose object the reason names
};

const lost_locks_row lost_locks_rows[] = {
    {"wbymutex", {wbymutex}, wbymutex},
    {"hwndmutex", {hwndmutex}, hwndmutex},
    {"both", {wbymutex, hwndmutex}, wbymutex},
};

// When a lock object cannot be used, the start-up says so once, in its own box with the lock
// code's reason, and the window goes on with locks that still keep it and its worker apart.
TEST_F(shell_test, unusable_shared_locks_are_reported_once_and_the_window_goes_on) {
    for (const lost_locks_row& row : lost_locks_rows) {
        test_lock_objects objects(row.planted);
        scripted_platform p{main_menu(), popup_menu(), main_accelerators()};
        platform_services ps = p.services();
        p.boxes.answer(box_answer::ok);
        main_window w(ps, objects.startup(startup()));
        p.window.set_events(&w);
        ASSERT_EQ(w.create(), 0) << row.name;
        w.show_start_screen();

        const std::string expected_text = "The shared locks could not be used (refusing " +
                                          objects.names.names[row.refused] +
                                          ": it is a symbolic link). This window will not wait for other "
                                          "Tessaly windows.";
        const auto shown = p.boxes.requests();
        ASSERT_EQ(shown.size(), 1u) << row.name;
        EXPECT_EQ(shown[0].text, expected_text) << row.name;
        EXPECT_EQ(shown[0].caption, "Tessaly") << row.name;
        EXPECT_EQ(shown[0].buttons, box_buttons::ok) << row.name;
        EXPECT_EQ(p.boxes.pending_answers(), 0) << row.name;
        EXPECT_EQ(p.boxes.unscripted(), 0) << row.name;
        EXPECT_FALSE(p.window.destroyed()) << row.name;
        ASSERT_NE(w.state().shared.locks, nullptr) << row.name;
        EXPECT_EQ(w.state().shared.locks, w.state().window_locks) << "one in-process pair: " << row.name;
        EXPECT_GT(p.window.invalidations(), 0) << row.name;
    }
}

// Shared locks that work are not mentioned: the start-up shows no box.
TEST_F(shell_test, usable_shared_locks_show_no_box) {
    test_lock_objects objects;
    ASSERT_EQ(start(objects.startup(startup())), 0);
    EXPECT_TRUE(platform.boxes.shown().empty());
    EXPECT_NE(state().shared.locks, nullptr);
    EXPECT_NE(state().window_locks, state().shared.locks) << "the named locks have a window side of their own";
}

// A start that ends for a missing file says only that: the lost locks of a window that is
// closing down are not worth a box of their own.
TEST_F(shell_test, a_failed_start_does_not_report_lost_locks) {
    test_lock_objects objects({wbymutex});
    std::filesystem::remove(dir.file("ls_room.ini"));
    platform.boxes.expect(startup_file_message);
    EXPECT_EQ(start(objects.startup(startup())), -1);
    const std::vector<std::string> texts = platform.boxes.texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rfind(startup_file_message, 0), 0u) << texts[0];
}

// Before the creation handler has run, painting and erasing do nothing and take no lock.
TEST_F(shell_test, nothing_painted_before_creation) {
    // create() is not called on w, so the paint below arrives while its creation steps have not
    // run.
    main_window w(services, startup());
    platform.window.set_events(&w);
    platform.window.invalidate();
    platform.window.paint();
    EXPECT_TRUE(platform.window.back_buffer().calls().empty());
}

}  // namespace
}  // namespace tessaly
