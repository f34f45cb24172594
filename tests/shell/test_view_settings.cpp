#include <sys/stat.h>

#include "shell/shell_fixture.h"

namespace tessaly {
namespace {

using test::read_file;
using test::write_file;
using testing::shell_test;

class view_settings_test : public shell_test {
protected:
    std::string settings_path() const { return dir.file("settings.ini"); }
    // The options the views were last drawn with.
    view_options painted_options() {
        platform.window.paint();
        return window->painted().options;
    }
};

// Without settings.ini both choices are off, unchecked, nothing is asked and the views get the
// defaults; no file is made just by starting.
TEST_F(view_settings_test, missing_file_means_defaults) {
    start();
    EXPECT_TRUE(platform.boxes.requests().empty());
    EXPECT_FALSE(bar_checked(menu_view, cmd_log_frequency_axis));
    EXPECT_FALSE(bar_checked(menu_view, cmd_classic_views));
    EXPECT_EQ(painted_options(), view_options{});
    EXPECT_FALSE(std::filesystem::exists(settings_path()));
}

struct start_case {
    const char* text;
    bool log_frequency;
    bool classic_views;
};

// The file read at start sets the check marks and reaches the views through the paint's copy.
TEST_F(view_settings_test, file_sets_checks_and_views) {
    const start_case cases[] = {{"log_frequency=1\n", true, false},
                                {"classic_views=1\nlog_frequency=0\n", false, true},
                                {"log_frequency=1\nclassic_views=1\n", true, true}};
    for (const start_case& c : cases) {
        write_file(settings_path(), c.text);
        start();
        EXPECT_EQ(bar_checked(menu_view, cmd_log_frequency_axis), c.log_frequency) << c.text;
        EXPECT_EQ(bar_checked(menu_view, cmd_classic_views), c.classic_views) << c.text;
        EXPECT_EQ(painted_options(), (view_options{c.log_frequency, c.classic_views})) << c.text;
        window.reset();
    }
}

// Bad lines are told in one box naming the file; the good lines still count and the window
// starts.
TEST_F(view_settings_test, bad_lines_one_message) {
    write_file(settings_path(), "log_frequency=5\nrubbish\nclassic_views=1\n");
    platform.boxes.expect(settings_path() +
                              ": line 1: log_frequency must be 0 or 1; line 2: it is not key=value. Those lines "
                              "were ignored.",
                          box_answer::ok);
    start();
    ASSERT_EQ(platform.boxes.requests().size(), 1u);
    EXPECT_EQ(platform.boxes.requests()[0].caption, "Preference file problem");
    EXPECT_TRUE(bar_checked(menu_view, cmd_classic_views));
    EXPECT_FALSE(bar_checked(menu_view, cmd_log_frequency_axis));
}

// Each choice flips its check mark without a question, is written to settings.ini at once
// with the other lines kept in order, and redraws the view with the new option.
TEST_F(view_settings_test, choosing_toggles_saves_and_redraws) {
    write_file(settings_path(), "# mine\nseats=4\n");
    start();
    const int before = platform.window.invalidations();
    ASSERT_TRUE(platform.window.choose(menu_view, cmd_log_frequency_axis));
    EXPECT_TRUE(platform.boxes.requests().empty());
    EXPECT_TRUE(bar_checked(menu_view, cmd_log_frequency_axis));
    EXPECT_GT(platform.window.invalidations(), before);
    EXPECT_EQ(read_file(settings_path()), "# mine\nseats=4\nlog_frequency=1\nclassic_views=0\n");
    EXPECT_EQ(painted_options(), (view_options{true, false}));

    ASSERT_TRUE(platform.window.choose(menu_view, cmd_classic_views));
    ASSERT_TRUE(platform.window.choose(menu_view, cmd_log_frequency_axis));
    EXPECT_FALSE(bar_checked(menu_view, cmd_log_frequency_axis));
    EXPECT_TRUE(bar_checked(menu_view, cmd_classic_views));
    EXPECT_EQ(read_file(settings_path()), "# mine\nseats=4\nlog_frequency=0\nclassic_views=1\n");
    EXPECT_EQ(painted_options(), (view_options{false, true}));
}

// The choices stay free while a run goes on: they change only the drawing.
TEST_F(view_settings_test, choices_are_not_engine_writers) {
    EXPECT_FALSE(writes_engine_or_configuration(cmd_log_frequency_axis));
    EXPECT_FALSE(writes_engine_or_configuration(cmd_classic_views));
}

// A settings.ini that cannot be read (a folder) is told at start; a choice then still takes
// effect for this session and the failed save is told, leaving the folder alone.
TEST_F(view_settings_test, unreadable_and_unwritable_file_told) {
    ASSERT_EQ(mkdir(settings_path().c_str(), 0700), 0);
    platform.boxes.answer(box_answer::ok);
    start();
    ASSERT_EQ(platform.boxes.requests().size(), 1u);
    EXPECT_NE(platform.boxes.requests()[0].text.find(settings_path()), std::string::npos);
    platform.boxes.clear();
    platform.boxes.expect("Can not write file settings.ini in application directory, settings not saved",
                          box_answer::ok);
    ASSERT_TRUE(platform.window.choose(menu_view, cmd_classic_views));
    EXPECT_TRUE(bar_checked(menu_view, cmd_classic_views));
    EXPECT_TRUE(painted_options().classic_views);
    EXPECT_TRUE(std::filesystem::is_directory(settings_path()));
}

}  // namespace
}  // namespace tessaly
