/*
 * Runs a child program with fork and execvp, its output caught in files of a temporary folder and
 * read back after it ends; beside that, a PATH lookup and a word splitter.
 */
#include "packaging/command_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "support/temp_directory.h"

namespace tessaly::test {

command_outcome run_command(const std::vector<std::string>& argv, const std::string& folder,
                            const std::string& stdin_path) {
    const temp_directory streams;
    // Files, unlike pipes, never fill up and block a child whose parent only waits.
    const std::string out_path = streams.file("stdout");
    const std::string err_path = streams.file("stderr");
    const pid_t pid = fork();
    if (pid == 0) {
        // Opened before chdir, so a relative stdin_path is resolved in the caller's folder, while
        // a relative program path is resolved in `folder`.
        const int in = open(stdin_path.c_str(), O_RDONLY);
        const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0 || chdir(folder.c_str()) != 0) _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    command_outcome o;
    int raw = 0;
    // A failed fork or wait leaves status at -1 and both texts empty.
    if (pid < 0 || waitpid(pid, &raw, 0) != pid) return o;
    // Exit 3 stays 3; death by signal 9 gives 137.
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    o.out = read_file(out_path);
    o.err = read_file(err_path);
    return o;
}

bool on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "");
    // An empty entry is skipped: "/usr/bin::/bin" tries two folders.
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

std::vector<std::string> words_of(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

}  // namespace tessaly::test
