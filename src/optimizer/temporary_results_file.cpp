/*
 * Creates and removes a run's temporary results file. The path is built and measured first, then
 * mkstemp makes the file, and the caller gets the name, not an open descriptor, and has to delete
 * the file later.
 */
#include "optimizer/temporary_results_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tessaly {

std::string temporary_directory() {
    const char* dir = std::getenv("TMPDIR");
    std::string result = dir != nullptr && *dir != '\0' ? dir : "/tmp";
    while (result.size() > 1 && result.back() == '/') result.pop_back();
    return result;
}

bool make_temporary_results_file(std::string& path, std::string& error) {
    const std::string directory = temporary_directory();
    std::string pattern = directory;
    // Only the root directory still ends in a slash here.
    if (pattern.back() != '/') pattern += '/';
    pattern += "tsyXXXXXX";
    // Checked before the file exists, so a refusal leaves nothing to remove; mkstemp replaces the
    // six X characters in place, so the length stays the same.
    if (pattern.size() > max_results_path_chars) {
        error = "The temporary directory " + directory + " gives a results path longer than " +
                std::to_string(max_results_path_chars) + " characters";
        return false;
    }
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        error = "Cannot make a temporary results file in " + directory + ": " + std::strerror(errno);
        return false;
    }
    // The engine opens the file by name.
    ::close(fd);
    path = pattern;
    return true;
}

void delete_temporary_results_file(const std::string& path) {
    if (!path.empty()) ::unlink(path.c_str());
}

}  // namespace tessaly
