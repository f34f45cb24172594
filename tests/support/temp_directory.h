// Private folders for tests. Every test program starts (through its main) with a runtime
// folder of its own, mode 0700, exported as XDG_RUNTIME_DIR, so that Qt's sockets and the
// tests run side by side never meet; a temp_directory is a private folder for one test's
// files, removed with its contents when the test ends. Both are made by private_directory.
#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace tessaly::test {

// A new folder of mode 0700 under $TMPDIR (or /tmp), named "<prefix>-XXXXXX"; fails the
// running test and returns an empty path when it cannot be made.
std::filesystem::path private_directory(const std::string& prefix);

// The test program's runtime folder, made and exported as XDG_RUNTIME_DIR on the first call
// and removed when the program that made it ends.
const std::filesystem::path& private_runtime_directory();

class temp_directory {
public:
    temp_directory() : path_(private_directory("tessaly-test")) {}
    ~temp_directory();
    temp_directory(const temp_directory&) = delete;
    temp_directory& operator=(const temp_directory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The folder ending in "/", as the program's application directory does.
    std::string app_directory() const { return path_.string() + "/"; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// The names in `folder`, without "." and "..".
std::set<std::string> names_in(const std::filesystem::path& folder);

void write_file(const std::string& path, const std::string& bytes);
std::string read_file(const std::string& path);

}  // namespace tessaly::test
