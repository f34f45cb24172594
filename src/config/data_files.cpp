/*
 * Builds the list of folders that may hold a data file, looks through it for a name, and picks a
 * folder that can be written to. data_folders_for gathers the candidates from the option, the
 * environment and the running executable; search_order reduces them to the list that
 * find_data_file walks. An empty string means "no such folder" throughout, and other folders end
 * in "/", so that a file name can simply be appended. Only writable_data_folder creates anything
 * on disk.
 */
#include "config/data_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace tessaly {
namespace {

// An empty path stays empty: adding the slash would turn "no folder" into the root folder.
std::string as_folder(const std::string& path) {
    if (path.empty() || path.back() == '/') return path;
    return path + "/";
}

// The XDG rule: a relative value is treated as if the variable were not set, so that the
// working directory of the moment never decides where the user's files live.
std::string absolute_variable(const char* name) {
    const char* value = std::getenv(name);
    // An empty value is refused by the same test, since its first character is the terminating
    // zero.
    if (value == nullptr || value[0] != '/') return {};
    // Normalising works on the text alone and follows no links: "/a/b/../c" becomes "/a/c".
    return std::filesystem::path(value).lexically_normal().string();
}

std::string user_data_folder() {
    if (const std::string config = absolute_variable("XDG_CONFIG_HOME"); !config.empty())
        return as_folder(config) + "tessaly/";
    if (const std::string home = absolute_variable("HOME"); !home.empty()) return as_folder(home) + ".config/tessaly/";
    return {};
}

std::string current_directory() {
    char buffer[PATH_MAX];
    if (getcwd(buffer, sizeof buffer) == nullptr) return "./";
    return as_folder(buffer);
}

std::string running_executable() {
    char buffer[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the length returned. A
    // failure gives an empty path, which leads to an empty installed folder that the search passes
    // over.
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return {};
    return std::string(buffer, static_cast<std::size_t>(length));
}

bool holds(const std::string& folder, const std::string& name) {
    struct stat s {};
    // lstat looks at the link itself; stat would follow it and miss a broken one.
    return lstat((folder + name).c_str(), &s) == 0;
}

bool may_write_in(const std::string& folder) {
    struct stat s {};
    // Making a file in a folder takes both write and search permission. AT_EACCESS asks for the
    // effective user, as the later open will, rather than the real one.
    return stat(folder.c_str(), &s) == 0 && S_ISDIR(s.st_mode) &&
           faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

// Each missing folder from the top down, private to the user as the XDG rule asks.
bool make_private_folders(const std::string& folder, std::string* problem) {
    // Starts past the root's slash and relies on the closing one: "/a/b/" tries "/a" and then
    // "/a/b". Without the closing slash the last folder would not be made.
    for (std::size_t at = folder.find('/', 1); at != std::string::npos; at = folder.find('/', at + 1)) {
        const std::string part = folder.substr(0, at);
        // EEXIST also comes back when a plain file has the name; the next mkdir or the test after
        // the loop then fails.
        if (mkdir(part.c_str(), 0700) == 0 || errno == EEXIST) continue;
        if (problem != nullptr) *problem = "Can not make the folder " + part + ": " + std::strerror(errno);
        return false;
    }
    if (may_write_in(folder)) return true;
    if (problem != nullptr) *problem = "Can not write in " + folder;
    return false;
}

}  // namespace

data_folders data_folders_for(const std::string& data_dir_option, const std::string& working_directory) {
    data_folders f;
    f.given = as_folder(data_dir_option);
    f.working = working_directory.empty() ? current_directory() : as_folder(working_directory);
    f.config_home = user_data_folder();
    f.installed = installed_data_folder(running_executable());
    return f;
}

// An executable at "/opt/x/bin/prog" gives "/opt/x/share/tessaly/".
std::string installed_data_folder(const std::string& executable) {
    const std::filesystem::path bin = std::filesystem::path(executable).parent_path();
    if (bin.empty()) return {};
    return as_folder((bin / ".." / "share" / "tessaly").lexically_normal().string());
}

std::vector<std::string> search_order(const data_folders& folders) {
    if (!folders.given.empty()) return {folders.given};
    std::vector<std::string> order;
    for (const std::string* folder : {&folders.working, &folders.config_home, &folders.installed}) {
        // Duplicates are found by comparing text, so a program started in its own installed folder
        // searches it once, at the earlier place.
        if (folder->empty() || std::find(order.begin(), order.end(), *folder) != order.end()) continue;
        order.push_back(*folder);
    }
    return order;
}

data_file_lookup find_data_file(const std::string& name, const data_folders& folders) {
    data_file_lookup lookup;
    for (const std::string& folder : search_order(folders)) {
        // Recorded before the test, so the folder that holds the file is in the list too.
        lookup.searched.push_back(folder);
        if (!holds(folder, name)) continue;
        lookup.folder = folder;
        lookup.path = folder + name;
        break;
    }
    return lookup;
}

std::string searched_folders_text(const data_file_lookup& lookup) {
    std::string text;
    for (const std::string& folder : lookup.searched) text += (text.empty() ? "" : ", ") + folder;
    return text;
}

std::string writable_data_folder(const std::string& read_folder, const data_folders& folders, std::string* problem) {
    // An empty `read_folder`, as after a lookup that found nothing, goes straight to the user's
    // folder.
    if (!read_folder.empty() && may_write_in(read_folder)) return as_folder(read_folder);
    if (folders.config_home.empty()) {
        if (problem != nullptr)
            *problem = "Can not write in " + read_folder + ", and neither XDG_CONFIG_HOME nor HOME names a folder";
        return {};
    }
    if (!make_private_folders(folders.config_home, problem)) return {};
    return folders.config_home;
}

}  // namespace tessaly
