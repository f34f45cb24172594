/*
 * Runs a program in a child process inside a temporary directory and collects its exit status and
 * output. start() forks, prepares the child's folder, environment, signals and streams, and
 * returns the pid at once, so a test can act on the running program; finish() waits for that pid
 * and then reads the captured files.
 */
#include "app/batch_process.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tessaly {

const std::string batch_program_path = std::string(TESSALY_BIN_DIR) + "/tessaly-batch";

std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A final newline adds no empty line, but blank lines inside are kept: "a\n\nb\n" gives three.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream s(text);
    std::string line;
    while (std::getline(s, line)) lines.push_back(line);
    return lines;
}

batch_dir::batch_dir() {
    char pattern[] = "/tmp/tessaly_batch_cli_XXXXXX";
    const char* made = mkdtemp(pattern);
    EXPECT_NE(made, nullptr);
    path_ = made ? made : "/tmp";
    copy_from_run_directory("ls_room.ini");
    mkdir((path_ + "/tmp").c_str(), 0700);
}

batch_dir::~batch_dir() {
    const std::string command = "rm -rf '" + path_ + "'";
    if (std::system(command.c_str()) != 0) ADD_FAILURE() << "could not remove " << path_;
}

void batch_dir::copy_from_run_directory(const std::string& name) const {
    const std::string from = std::string(TESSALY_RUN_DIR) + "/" + name;
    const std::string bytes = file_text(from);
    EXPECT_FALSE(bytes.empty()) << "the build made no " << from;
    write_file(path_ + "/" + name, bytes);
}

pid_t batch_dir::start(const std::vector<std::string>& args, const std::string& stdout_path) const {
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir((start_folder_.empty() ? path_ : start_folder_).c_str()) != 0) _exit(127);
        setenv("TMPDIR", (path_ + "/tmp").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (path_ + "/user-config").c_str(), 1);
        // Set after the two defaults so that a test's own value replaces them.
        for (const auto& [name, value] : environment_) setenv(name.c_str(), value.c_str(), 1);
        // Created and emptied even when stdout_path is given, so finish() reads an empty file and
        // not an earlier run's output.
        int out = open((path_ + "/stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (!stdout_path.empty()) out = open(stdout_path.c_str(), O_WRONLY);
        if (out < 0) _exit(127);
        const int err = open((path_ + "/stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // An ignored signal stays ignored across execv, whereas a handler would be reset.
        for (const int s : ignored_) signal(s, SIG_IGN);
        dup2(out, 1);
        dup2(err, 2);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program_.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program_.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

outcome batch_dir::finish(pid_t pid) const {
    int raw = 0;
    // Waiting first means the program has ended before its output files are read.
    waitpid(pid, &raw, 0);
    outcome o;
    // A program killed by SIGTERM (15) reports 143, as in a shell.
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    o.out = file_text(path_ + "/stdout");
    o.err = file_text(path_ + "/stderr");
    return o;
}

}  // namespace tessaly
