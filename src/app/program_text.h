// What both programs print for --version, and the window's own command line.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

namespace tessaly {

// "<program> <version>\n", the version being the project's.
std::string version_text(const std::string& program);

// The text of tessaly --help; it sits beside the batch tool's text in batch_usage.cpp, the
// one source of the option texts and of both manual pages.
std::string window_usage();

// --version and --help (or -h) answer on `out` before the window opens: the exit status
// then, else nothing and the window starts. Every other argument is left to the window.
std::optional<int> answer_information_option(int argc, const char* const* argv, std::FILE* out);

}  // namespace tessaly
