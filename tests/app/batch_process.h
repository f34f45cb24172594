// The built tessaly-batch run as a user runs it: from a private directory holding copies of
// the shipped data files, with its own TMPDIR, its exit status, stdout and stderr.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace tessaly {

extern const std::string batch_program_path;

std::string file_text(const std::string& path);
void write_file(const std::string& path, const std::string& text);
std::vector<std::string> lines_of(const std::string& text);

struct outcome {
    int status;  // exit status, or 128 + signal
    std::string out;
    std::string err;
};

// A private directory with ls_room.ini in it and its own TMPDIR, so that temporary results
// files land inside it; removed with everything in it at the end.
class batch_dir {
public:
    batch_dir();
    ~batch_dir();
    batch_dir(const batch_dir&) = delete;
    batch_dir& operator=(const batch_dir&) = delete;

    const std::string& path() const { return path_; }
    // Another file of the run directory copied in (colors.ini, names.ini).
    void copy_from_run_directory(const std::string& name) const;

    // stdout goes to a file of the directory, or to `stdout_path` (which must exist) when one
    // is given; then the outcome's `out` is empty.
    pid_t start(const std::vector<std::string>& args, const std::string& stdout_path = {}) const;
    // The program is started with `signal_number` ignored, as nohup or a shell's background
    // job starts it.
    void ignore_in_program(int signal_number) { ignored_.push_back(signal_number); }
    // Runs the executable at `path` instead of the built tessaly-batch (a copy of it elsewhere).
    void use_program(const std::string& path) { program_ = path; }
    // The program's XDG_CONFIG_HOME is user-config in the directory, not there until made, so
    // that the user's own data files never reach a test; this sets another variable or
    // replaces that one.
    void set_in_program(const std::string& name, const std::string& value) { environment_.emplace_back(name, value); }
    // The program starts in `folder` instead of the directory.
    void start_in(const std::string& folder) { start_folder_ = folder; }
    outcome finish(pid_t pid) const;
    outcome run(const std::vector<std::string>& args) const { return finish(start(args)); }
    outcome run_with_stdout(const std::vector<std::string>& args, const std::string& stdout_path) const {
        return finish(start(args, stdout_path));
    }

private:
    std::string path_;
    std::string program_ = batch_program_path;
    std::vector<int> ignored_;
    std::vector<std::pair<std::string, std::string>> environment_;
    std::string start_folder_;
};

}  // namespace tessaly
