// Where the program's data files are found and where the ones it writes go, the same for the
// window and the batch tool. Each of ls_room.ini, colors.ini, names.ini, settings.ini and the
// two icons is looked for on its own, in this order:
//   1. the folder of --data-dir, when given, and then no other;
//   2. the working directory, when it holds the file (so a hand-edited copy there wins);
//   3. $XDG_CONFIG_HOME/tessaly/ (~/.config/tessaly/ when that variable is unset or not an
//      absolute path);
//   4. the installed share/tessaly/: the folder ../share/tessaly beside the folder of the
//      running executable (as /proc/self/exe names it), so an installed tree that is moved
//      elsewhere still finds its files.
// A folder "holds" a file when anything stands at its name: a folder or a broken link there is
// found, and then refused by the file's reader, rather than passed over for another copy.
#pragma once

#include <string>
#include <vector>

namespace tessaly {

// The folders of the order, each ending in "/"; an empty one is not searched.
struct data_folders {
    std::string given;        // --data-dir: when not empty, the only folder searched
    std::string working;      // the working directory
    std::string config_home;  // the user's own folder, also where files go that cannot go back
    std::string installed;    // share/tessaly/ of the installed program
};

// The order for `data_dir_option` (empty when --data-dir was not given) and the working
// directory named (empty: the working directory's own path, or "./" when it cannot be read),
// with the user's folder from HOME and XDG_CONFIG_HOME, either used only when absolute, and the
// installed folder from /proc/self/exe.
data_folders data_folders_for(const std::string& data_dir_option, const std::string& working_directory = {});

// ../share/tessaly/ beside the folder of `executable`, made normal; empty for a path without a
// folder.
std::string installed_data_folder(const std::string& executable);

// The folders in the order searched, each once.
std::vector<std::string> search_order(const data_folders& folders);

struct data_file_lookup {
    std::string path;                   // where the file is; empty when no folder holds it
    std::string folder;                 // the folder of `path`, ending in "/"
    std::vector<std::string> searched;  // the folders looked in, up to the one that held it
    bool found() const { return !path.empty(); }
};

data_file_lookup find_data_file(const std::string& name, const data_folders& folders);

// The folders looked in, in order, for a message about a file not found: "/a/, /b/".
std::string searched_folders_text(const data_file_lookup& lookup);

// Where a file read from `read_folder` is written back: that folder when this user may write
// in it, else the user's folder of `folders`, made with mode 0700 (and any missing folder
// above it) when it is not there. Empty when neither will do, with `problem` saying why.
std::string writable_data_folder(const std::string& read_folder, const data_folders& folders,
                                 std::string* problem = nullptr);

}  // namespace tessaly
