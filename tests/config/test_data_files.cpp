#include "config/data_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "config/file_faults.h"
#include "support/temp_directory.h"

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using test::temp_directory;

// An environment variable set (or removed) for one test and put back as it was.
class scoped_variable {
public:
    scoped_variable(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* before = std::getenv(name)) before_ = before;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~scoped_variable() {
        if (before_)
            setenv(name_, before_->c_str(), 1);
        else
            unsetenv(name_);
    }
    scoped_variable(const scoped_variable&) = delete;
    scoped_variable& operator=(const scoped_variable&) = delete;

private:
    const char* name_;
    std::optional<std::string> before_;
};

// The working directory changed for one test and put back.
class scoped_working_directory {
public:
    explicit scoped_working_directory(const std::string& folder) {
        char buffer[PATH_MAX];
        if (getcwd(buffer, sizeof buffer) != nullptr) before_ = buffer;
        EXPECT_EQ(chdir(folder.c_str()), 0);
    }
    ~scoped_working_directory() { EXPECT_EQ(chdir(before_.c_str()), 0); }
    scoped_working_directory(const scoped_working_directory&) = delete;
    scoped_working_directory& operator=(const scoped_working_directory&) = delete;

private:
    std::string before_;
};

// The folders of one tree, each a rung of the order or a place the order must not look in.
struct tree_folders {
    std::string given, work, xdg_home, home, installed;
    std::string xdg() const { return xdg_home + "/tessaly/"; }
    std::string home_config() const { return home + "/.config/tessaly/"; }
};

tree_folders make_tree(const temp_directory& dir) {
    const std::string root = dir.path().string();
    tree_folders t{root + "/given", root + "/work", root + "/xdg", root + "/home", root + "/share/tessaly"};
    for (const std::string& f :
         {t.given + "/", t.work + "/", t.xdg(), t.home_config(), t.installed + "/", t.work + "/relative/tessaly/"})
        fs::create_directories(f);
    return t;
}

enum class place { given, work, xdg, home_config, installed, relative_xdg };

std::string folder_of(const tree_folders& t, place p) {
    switch (p) {
        case place::given:
            return t.given + "/";
        case place::work:
            return t.work + "/";
        case place::xdg:
            return t.xdg();
        case place::home_config:
            return t.home_config();
        case place::installed:
            return t.installed + "/";
        case place::relative_xdg:
            return t.work + "/relative/tessaly/";
    }
    return {};
}

enum class xdg_value { absolute, relative, unset };

struct lookup_case {
    const char* name;
    std::vector<place> holding;  // the folders that hold colors.ini
    bool data_dir_given;
    xdg_value xdg;
    std::optional<place> expected;  // where it is found; none when nowhere
    std::vector<place> searched;
};

const lookup_case lookup_cases[] = {
    {"given_folder_first", {place::given, place::work}, true, xdg_value::absolute, place::given, {place::given}},
    {"given_folder_alone", {place::work, place::xdg}, true, xdg_value::absolute, std::nullopt, {place::given}},
    {"working_directory_wins",
     {place::work, place::xdg, place::installed},
     false,
     xdg_value::absolute,
     place::work,
     {place::work}},
    {"xdg_config_home_next",
     {place::xdg, place::installed},
     false,
     xdg_value::absolute,
     place::xdg,
     {place::work, place::xdg}},
    {"home_config_when_xdg_unset",
     {place::home_config},
     false,
     xdg_value::unset,
     place::home_config,
     {place::work, place::home_config}},
    {"relative_xdg_ignored",
     {place::relative_xdg, place::home_config},
     false,
     xdg_value::relative,
     place::home_config,
     {place::work, place::home_config}},
    {"installed_last",
     {place::installed},
     false,
     xdg_value::absolute,
     place::installed,
     {place::work, place::xdg, place::installed}},
    {"missing_everywhere", {}, false, xdg_value::absolute, std::nullopt, {place::work, place::xdg, place::installed}},
};

// Each rung of the order, read from HOME, XDG_CONFIG_HOME and the working directory as set,
// finds the file where it should and names the folders it looked in, in order.
TEST(data_files, each_rung_of_the_order) {
    for (const lookup_case& c : lookup_cases) {
        SCOPED_TRACE(c.name);
        temp_directory dir;
        const tree_folders t = make_tree(dir);
        for (const place p : c.holding) test::write_file(folder_of(t, p) + "colors.ini", folder_of(t, p));
        const std::optional<std::string> xdg = c.xdg == xdg_value::absolute   ? std::optional(t.xdg_home)
                                               : c.xdg == xdg_value::relative ? std::optional<std::string>("relative")
                                                                              : std::nullopt;
        scoped_variable home("HOME", t.home);
        scoped_variable config("XDG_CONFIG_HOME", xdg);
        scoped_working_directory here(t.work);

        data_folders folders = data_folders_for(c.data_dir_given ? t.given : std::string());
        folders.installed = t.installed + "/";
        const data_file_lookup found = find_data_file("colors.ini", folders);

        ASSERT_EQ(found.found(), c.expected.has_value());
        if (c.expected) {
            EXPECT_EQ(found.folder, folder_of(t, *c.expected));
            EXPECT_EQ(found.path, folder_of(t, *c.expected) + "colors.ini");
            EXPECT_EQ(test::read_file(found.path), folder_of(t, *c.expected));
        }
        std::vector<std::string> expected_searched;
        for (const place p : c.searched) expected_searched.push_back(folder_of(t, p));
        EXPECT_EQ(found.searched, expected_searched);
    }
}

// Something at the name that is not a readable file is still the one found, for its reader
// to refuse, rather than passed over for an older copy further down.
TEST(data_files, a_folder_or_broken_link_at_the_name_is_found) {
    temp_directory dir;
    const tree_folders t = make_tree(dir);
    fs::create_directory(t.work + "/colors.ini");
    ASSERT_EQ(symlink("nowhere", (t.work + "/names.ini").c_str()), 0);
    data_folders folders;
    folders.working = t.work + "/";
    folders.installed = t.installed + "/";
    for (const char* name : {"colors.ini", "names.ini"}) {
        test::write_file(t.installed + "/" + name, "shipped");
        EXPECT_EQ(find_data_file(name, folders).path, t.work + "/" + name) << name;
    }
}

// A folder named twice (the user's folder as the working directory) is searched once, and
// the message lists the folders in their order.
TEST(data_files, each_folder_searched_once_and_listed_in_order) {
    const data_folders folders{"", "/home/u/.config/tessaly/", "/home/u/.config/tessaly/", "/usr/share/tessaly/"};
    EXPECT_EQ(search_order(folders), (std::vector<std::string>{"/home/u/.config/tessaly/", "/usr/share/tessaly/"}));
    const data_file_lookup missing = find_data_file("no-such-file-anywhere.ini", folders);
    EXPECT_FALSE(missing.found());
    EXPECT_EQ(searched_folders_text(missing), "/home/u/.config/tessaly/, /usr/share/tessaly/");
}

// The installed folder is share/tessaly beside the executable's bin folder, wherever the
// tree was put; the --data-dir given gets its separator.
TEST(data_files, installed_folder_beside_the_executable) {
    EXPECT_EQ(installed_data_folder("/usr/bin/tessaly-batch"), "/usr/share/tessaly/");
    EXPECT_EQ(installed_data_folder("/opt/moved/tree/bin/tessaly"), "/opt/moved/tree/share/tessaly/");
    EXPECT_EQ(installed_data_folder("tessaly"), "");
    EXPECT_EQ(data_folders_for("/some/data").given, "/some/data/");
    const std::string running = fs::read_symlink("/proc/self/exe").string();
    EXPECT_EQ(data_folders_for("").installed, installed_data_folder(running));
}

// Runs `act` as a user whom permissions stop: "nobody" when the test runs as root.
std::string as_plain_user(const std::function<std::string()>& act) {
    if (geteuid() != 0) return act();
    return test::as_nobody(act).value_or("could not become nobody");
}

std::string mode_of(const std::string& path) {
    struct stat s {};
    if (stat(path.c_str(), &s) != 0) return "missing";
    return std::to_string(s.st_mode & 0777);
}

// A file goes back where it was read from when that folder takes it; otherwise to the
// user's folder, made private (0700) with the missing folder above it.
TEST(data_files, writes_go_back_or_to_the_user_folder) {
    temp_directory dir;
    const std::string root = dir.path().string();
    fs::create_directories(root + "/open");
    fs::create_directories(root + "/closed");
    fs::create_directories(root + "/home");
    test::open_path_to(dir.path());
    chmod((root + "/open").c_str(), 0777);
    chmod((root + "/closed").c_str(), 0555);
    chmod((root + "/home").c_str(), 0777);
    data_folders folders;
    folders.working = root + "/open/";
    folders.config_home = root + "/home/config/tessaly/";

    const std::string said = as_plain_user([&] {
        std::string problem;
        return writable_data_folder(root + "/open/", folders, &problem) + "|" +
               writable_data_folder(root + "/closed/", folders, &problem) + "|" + mode_of(root + "/home/config") + " " +
               mode_of(root + "/home/config/tessaly") + "|" + writable_data_folder("", folders, &problem) + "|" +
               problem;
    });
    const std::string user = root + "/home/config/tessaly/";
    EXPECT_EQ(said, root + "/open/|" + user + "|448 448|" + user + "|");
}

// With no user's folder to fall back on, or one that cannot be made, nothing is offered and
// the reason is given.
TEST(data_files, no_folder_to_write_in_is_told) {
    temp_directory dir;
    const std::string root = dir.path().string();
    fs::create_directories(root + "/closed");
    test::open_path_to(dir.path());
    chmod((root + "/closed").c_str(), 0555);
    data_folders no_user;
    data_folders user_below_closed;
    user_below_closed.config_home = root + "/closed/config/tessaly/";

    const std::string said = as_plain_user([&] {
        std::string first, second;
        const std::string a = writable_data_folder(root + "/closed/", no_user, &first);
        const std::string b = writable_data_folder(root + "/closed/", user_below_closed, &second);
        return a + "|" + b + "|" + first + "|" + second;
    });
    EXPECT_EQ(said, "||Can not write in " + root + "/closed/, and neither XDG_CONFIG_HOME nor HOME names a folder|" +
                        "Can not make the folder " + root + "/closed/config: Permission denied");
}

}  // namespace
}  // namespace tessaly
