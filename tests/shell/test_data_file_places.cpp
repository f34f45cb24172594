// The window's data files found each on its own along the order (working directory, the
// user's folder, the installed folder, or --data-dir alone) and written back where they came
// from, or to the user's folder when that folder is gone.
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>

#include "shell/shell_fixture.h"

namespace tessaly {
namespace {

namespace fs = std::filesystem;

class data_places_test : public testing::shell_test {
protected:
    data_places_test() {
        for (const std::string& f : {work, installed, given}) fs::create_directories(f);
    }
    // The shipped file `name` put in `folder`, made when missing.
    static void ship(const char* name, const std::string& folder) {
        fs::create_directories(folder);
        fs::copy_file(std::string(TESSALY_RUN_DIR) + "/" + name, folder + name);
    }
    // The window started in `work`, the data files looked for along the order.
    startup_services along_the_order() {
        startup_services s = startup();
        s.current_directory = [w = work] { return w.substr(0, w.size() - 1); };
        s.find_folders = [this](const std::string& working) { return data_folders{"", working, user, installed}; };
        return s;
    }
    // The window started in `work` with --data-dir naming `given`.
    startup_services with_data_dir() {
        startup_services s = along_the_order();
        s.find_folders = [this](const std::string& working) {
            data_folders folders = data_folders_for(given, working);
            folders.config_home = user;
            return folders;
        };
        return s;
    }

    const std::string root = dir.app_directory();
    const std::string work = root + "work/";
    const std::string user = root + "user/tessaly/";
    const std::string installed = root + "share/tessaly/";
    const std::string given = root + "given/";
};

// Each file is read from the first folder that holds it, and what the window writes goes back
// there: colors.ini by Save preferences, settings.ini (found nowhere) beside names.ini, and
// names.ini at exit. The working directory gains none of them.
TEST_F(data_places_test, each_file_read_and_written_where_it_was_found) {
    ship("ls_room.ini", work);
    ship("colors.ini", user);
    ship("names.ini", installed);
    ASSERT_EQ(start(along_the_order()), 0);
    EXPECT_EQ(state().app_directory, work);

    platform.common.answer_colour(rgb(1, 2, 3));
    platform.window.choose(menu_edit, cmd_logo_colour);
    platform.window.choose(menu_edit, cmd_save_preferences);
    ASSERT_TRUE(platform.window.choose(menu_view, cmd_classic_views));
    set_speaker_name(state().names(), 9, "Added name");
    state().names().speaker_name_count = 10;
    count_configuration_as_saved();
    ASSERT_TRUE(platform.window.choose(menu_file, cmd_exit));
    EXPECT_TRUE(platform.boxes.shown().empty());

    colour_file_contents colours;
    ASSERT_TRUE(read_colour_file(user + "colors.ini", colours));
    EXPECT_EQ(colours.colours.logo, rgb(1, 2, 3));
    EXPECT_TRUE(read_settings_file(installed + "settings.ini").settings.classic_views);
    names_file_contents names;
    ASSERT_TRUE(read_names_file(installed + "names.ini", names));
    EXPECT_STREQ(names.names.speaker_names[9], "Added name");
    EXPECT_EQ(test::names_in(work), (std::set<std::string>{"ls_room.ini"}));
}

// A copy in the working directory wins over the user's own: a hand-edited file there is the
// one the window reads.
TEST_F(data_places_test, working_directory_copy_wins) {
    for (const char* name : testing::shipped_files) ship(name, user);
    ship("colors.ini", work);
    colour_file_contents mine;
    ASSERT_TRUE(read_colour_file(work + "colors.ini", mine));
    mine.colours.logo = rgb(9, 8, 7);
    ASSERT_TRUE(write_colour_file(work + "colors.ini", mine));
    ASSERT_EQ(start(along_the_order()), 0);
    EXPECT_EQ(state().display.stored.colours.logo, rgb(9, 8, 7));
}

// Where the folder a file came from can no longer be written in (here it is gone), the file
// goes to the user's folder, made private (0700) on the way, with the folder above it.
TEST_F(data_places_test, names_go_to_the_user_folder_when_theirs_is_gone) {
    for (const char* name : testing::shipped_files) ship(name, installed);
    ASSERT_EQ(start(along_the_order()), 0);
    fs::rename(installed, root + "moved");
    count_configuration_as_saved();
    ASSERT_TRUE(platform.window.choose(menu_file, cmd_exit));
    EXPECT_TRUE(platform.boxes.shown().empty());
    names_file_contents names;
    EXPECT_TRUE(read_names_file(user + "names.ini", names));
    struct stat s {};
    ASSERT_EQ(stat(user.c_str(), &s), 0);
    EXPECT_EQ(s.st_mode & 0777, 0700u);
    ASSERT_EQ(stat((root + "user").c_str(), &s), 0);
    EXPECT_EQ(s.st_mode & 0777, 0700u);
}

// A file found in no folder ends the start with its message and, under it, every folder that
// was searched, in order.
TEST_F(data_places_test, missing_file_message_names_every_folder) {
    ship("ls_room.ini", installed);
    ship("colors.ini", user);
    platform.boxes.expect(std::string(preference_file_message) + "\nFolders searched: " + work + ", " + user + ", " +
                          installed);
    EXPECT_EQ(start(along_the_order()), -1);
    ASSERT_EQ(platform.boxes.texts().size(), 1u);
    EXPECT_EQ(platform.boxes.texts()[0],
              std::string(preference_file_message) + "\nFolders searched: " + work + ", " + user + ", " + installed);
}

// --data-dir is the only folder searched: it serves the files it holds, and one it lacks is
// missing even when the working directory has it.
TEST_F(data_places_test, data_dir_alone_is_searched) {
    for (const char* name : testing::shipped_files) ship(name, given);
    ASSERT_EQ(start(with_data_dir()), 0);
    window.reset();

    fs::remove(given + "names.ini");
    ship("names.ini", work);
    scripted_platform p{main_menu(), popup_menu(), main_accelerators()};
    platform_services ps = p.services();
    const std::string expected = std::string(preference_file_message) + "\nFolders searched: " + given;
    p.boxes.expect(expected);
    main_window w(ps, with_data_dir());
    p.window.set_events(&w);
    EXPECT_EQ(w.create(), -1);
    ASSERT_EQ(p.boxes.texts().size(), 1u);
    EXPECT_EQ(p.boxes.texts()[0], expected);
}

}  // namespace
}  // namespace tessaly
