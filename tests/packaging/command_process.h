// Another program run to its end, as a shell runs it: found on PATH (or by its path), in a
// folder given, with its exit status, stdout and stderr; stdin reads from a file or nothing.
#pragma once

#include <string>
#include <vector>

namespace tessaly::test {

struct command_outcome {
    int status = -1;  // exit status, or 128 + signal; 127 when it could not be started
    std::string out;
    std::string err;
};

command_outcome run_command(const std::vector<std::string>& argv, const std::string& folder = ".",
                            const std::string& stdin_path = "/dev/null");

// Whether `program` is on PATH.
bool on_path(const std::string& program);

// The words of `text`, every run of white space one break.
std::vector<std::string> words_of(const std::string& text);

}  // namespace tessaly::test
