#include "app/batch_paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/batch_outputs.h"
#include "config/file_reader.h"
#include "display/preference_files.h"
#include "display/settings_file.h"
#include "resources/drawmenu.h"

namespace tessaly {

namespace {

// How a file is written decides what its target may be and what a refusal says.
enum class writer {
    none,     // an input: read, never written
    results,  // the results file: opened in place; a device or FIFO is written as it is
    atomic,   // replaced through a temporary beside it: only a regular file or a new name
};

struct named_file {
    std::string label;  // the option, and the path as given: "--config room.roi"
    std::string path;
    writer how = writer::none;
    std::string refusal;  // what its writer says before the system's reason
    bool is_saved_configuration = false;
    bool is_given_configuration = false;
    // The pictures and the printout have always refused a missing folder as a bad argument;
    // the results file and the saved configuration as a file that cannot be made.
    bool missing_folder_is_bad_input = true;
};

// The same file whatever name reaches it: an existing file by device and inode, a new one by
// the folder it would go in and its name there, and below a missing folder by the path made
// absolute and normal.
struct file_identity {
    dev_t device = 0;
    ino_t inode = 0;
    std::string name;

    bool operator==(const file_identity&) const = default;
};

std::string folder_of(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool is_folder(const std::string& path) {
    struct stat s {};
    return ::stat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

bool is_folder_missing(const std::string& path) {
    struct stat s {};
    return ::stat(path.c_str(), &s) != 0;
}

file_identity identity_of(const std::string& path) {
    struct stat s {};
    if (::stat(path.c_str(), &s) == 0) return {s.st_dev, s.st_ino, {}};
    const std::string folder = folder_of(path);
    if (::stat(folder.c_str(), &s) == 0) {
        const std::string::size_type slash = path.rfind('/');
        return {s.st_dev, s.st_ino, slash == std::string::npos ? path : path.substr(slash + 1)};
    }
    std::error_code ignored;
    return {0, 0, std::filesystem::absolute(path, ignored).lexically_normal().string()};
}

std::vector<named_file> files_of(const batch_options& o) {
    std::vector<named_file> files;
    auto add = [&files](std::string label, std::string path, writer how, std::string refusal) -> named_file& {
        return files.emplace_back(named_file{std::move(label), std::move(path), how, std::move(refusal)});
    };
    if (!o.config_path.empty())
        add("--config " + o.config_path, o.config_path, writer::none, {}).is_given_configuration = true;
    const bool drawn_alone = o.view && *o.view == view_startup;
    for (const char* name : {"ls_room.ini", colours_file_name, names_file_name, settings_file_name}) {
        const std::string file = name;
        // Only a picture or a printout reads colors.ini and settings.ini; the start-up screen
        // needs no ls_room.ini.
        const bool drawing_file = file == colours_file_name || file == settings_file_name;
        if ((drawing_file && !outputs_wanted(o)) || (file == "ls_room.ini" && drawn_alone)) continue;
        const data_file_lookup found = batch_data_file(o, file);
        if (!found.found()) continue;  // nothing there to overwrite; its reader tells it is missing
        add(file + (o.data_dir.empty() ? " (" : " of --data-dir (") + found.path + ")", found.path, writer::none, {});
    }
    if (!o.results_path.empty())
        add("--results " + o.results_path, o.results_path, writer::results,
            "Cannot open the results file " + o.results_path)
            .missing_folder_is_bad_input = false;
    if (!o.save_config_path.empty()) {
        named_file& saved = add("--save-config " + o.save_config_path, o.save_config_path, writer::atomic,
                                "Cannot write the configuration file " + o.save_config_path);
        saved.is_saved_configuration = true;
        saved.missing_folder_is_bad_input = false;
    }
    if (o.view)
        add("--output " + o.output_path, o.output_path, writer::atomic, "Cannot write the picture " + o.output_path);
    if (!o.print_path.empty())
        add("--print " + o.print_path, o.print_path, writer::atomic, "Cannot print to " + o.print_path);
    if (!o.views_dir.empty())
        for (const view_file& f : views_dir_files_for(o)) {
            const std::string path = batch_path_in(o.views_dir, std::to_string(f.view) + "-" + f.name + ".png");
            add("the --views-dir picture " + path, path, writer::atomic, "Cannot write the picture " + path);
        }
    return files;
}

// Updating a configuration file in place is what --config with --save-config of the same
// name means; every other pair that meets overwrites something the call still needs.
bool may_share(const named_file& a, const named_file& b) {
    if (a.how == writer::none && b.how == writer::none) return true;
    return (a.is_given_configuration && b.is_saved_configuration) ||
           (a.is_saved_configuration && b.is_given_configuration);
}

int check_roles(const std::vector<named_file>& files, const batch_streams& io) {
    std::vector<file_identity> identities;
    for (const named_file& f : files) identities.push_back(identity_of(f.path));
    for (std::size_t i = 0; i < files.size(); ++i)
        for (std::size_t j = i + 1; j < files.size(); ++j) {
            if (!(identities[i] == identities[j]) || may_share(files[i], files[j])) continue;
            print_batch_error(
                io, files[i].label + " and " + files[j].label + " are the same file: give each a file of its own");
            return exit_bad_input;
        }
    return exit_finished;
}

bool may_write(const std::string& path, int access_mode) {
    return ::faccessat(AT_FDCWD, path.c_str(), access_mode, AT_EACCESS) == 0;
}

int refuse(const batch_streams& io, const named_file& f, const std::string& problem) {
    print_batch_error(io, f.refusal + ": " + problem);
    return exit_results_file;
}

// Asked without opening anything: opening a FIFO or a device can itself act, and a new file
// made now would be left behind by a call refused later.
int check_target(const named_file& f, const batch_streams& io) {
    const auto refuse_for = [&](int error) {
        if (f.how == writer::results) return refuse(io, f, std::strerror(error));
        return refuse(io, f, "Can not write " + f.path + ": " + std::strerror(error));
    };
    const std::string folder = folder_of(f.path);
    if (!is_folder(folder)) {
        if (!f.missing_folder_is_bad_input) return refuse_for(is_folder_missing(folder) ? ENOENT : ENOTDIR);
        print_batch_error(io, f.label + ": there is no directory " + folder + " to write it in");
        return exit_bad_input;
    }
    struct stat s {};
    if (::stat(f.path.c_str(), &s) != 0) return may_write(folder, W_OK | X_OK) ? exit_finished : refuse_for(errno);
    if (f.how == writer::results) {
        if (S_ISDIR(s.st_mode)) return refuse(io, f, std::strerror(EISDIR));
        if (S_ISREG(s.st_mode) && !may_write(f.path, W_OK)) return refuse(io, f, std::strerror(errno));
        return exit_finished;
    }
    if (!S_ISREG(s.st_mode)) return refuse(io, f, not_a_file_problem(f.path, s.st_mode));
    return may_write(f.path, W_OK) ? exit_finished : refuse_for(errno);
}

int check_views_directory(const batch_options& o, const batch_streams& io) {
    if (o.views_dir.empty() || is_folder(o.views_dir)) return exit_finished;
    print_batch_error(io, "--views-dir " + o.views_dir +
                              (batch_path_exists(o.views_dir) ? ": it is not a directory"
                                                              : ": there is no such directory (make it first)"));
    return exit_bad_input;
}

}  // namespace

int check_batch_paths(const batch_options& o, const batch_streams& io) {
    const std::vector<named_file> files = files_of(o);
    if (int status = check_roles(files, io); status != exit_finished) return status;
    if (int status = check_views_directory(o, io); status != exit_finished) return status;
    for (const named_file& f : files)
        if (f.how != writer::none)
            if (int status = check_target(f, io); status != exit_finished) return status;
    return exit_finished;
}

}  // namespace tessaly
