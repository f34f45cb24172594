/*
 * Makes uniquely named folders and ties their removal to object lifetimes: one static object for
 * the whole program, one temp_directory for each test that wants it. An empty path marks a folder
 * that could not be made, and both destructors then remove nothing.
 */
#include "support/temp_directory.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace tessaly::test {

namespace {

// Removes the runtime folder when the program ends, but only in the process that made it: a
// forked child that exits must not take its parent's folder away.
struct runtime_folder {
    std::filesystem::path path;
    pid_t owner = 0;
    ~runtime_folder() {
        // A forked child inherits a copy of this object with the parent's id: with owner 100 and a
        // child 101, the child leaves the folder alone.
        if (owner != getpid() || path.empty()) return;
        // The error_code overload reports a failed removal here instead of throwing out of a
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

std::filesystem::path private_directory(const std::string& prefix) {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/" + prefix + "-XXXXXX";
    // mkdtemp replaces the X's in place, so pattern must be writable and afterwards holds the real
    // name.
    if (::mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot make a folder like " << pattern << ": " << std::strerror(errno);
        return {};
    }
    return pattern;
}

const std::filesystem::path& private_runtime_directory() {
    // The static initializer runs once, so later calls return the same folder.
    static const runtime_folder folder = [] {
        runtime_folder made;
        made.path = private_directory("tessaly-runtime");
        made.owner = getpid();
        // The 1 replaces a value inherited from the environment.
        if (!made.path.empty()) ::setenv("XDG_RUNTIME_DIR", made.path.c_str(), 1);
        return made;
    }();
    return folder.path;
}

temp_directory::~temp_directory() {
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::set<std::string> names_in(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string, just like an empty file.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace tessaly::test
