// Faults a test can give the program's file writing: a file-size limit that makes a write fail
// part way, and a folder that takes no new entry while a file in it stays writable.
#pragma once

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace tessaly::test {

// While it lives, no file of this process may grow beyond `bytes`: a write that would go
// further writes what fits and then fails with EFBIG (the signal the kernel would send first
// is ignored meanwhile, as the program ignores it).
class file_size_limit {
public:
    explicit file_size_limit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = before_;
        limited.rlim_cur = bytes;
        if (::setrlimit(RLIMIT_FSIZE, &limited) != 0)
            ADD_FAILURE() << "setrlimit failed";
    }
    ~file_size_limit()
    {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, old_handler_);
    }
    file_size_limit(const file_size_limit&) = delete;
    file_size_limit& operator=(const file_size_limit&) = delete;

private:
    rlimit before_{};
    void (*old_handler_)(int) = SIG_DFL;
};

// Runs `write` while `folder` takes no new entry but the existing `file` in it may be written,
// and returns what `write` returned. Permissions do not stop root, so as root `write` runs in
// a child process that has become the unprivileged user "nobody" (uid 65534), to whom the file
// is given; otherwise the folder is made read-only for the call.
inline bool with_folder_closed(const std::string& folder, const std::string& file, const std::function<bool()>& write)
{
    if (::geteuid() != 0) {
        ::chmod(folder.c_str(), 0555);
        const bool result = write();
        ::chmod(folder.c_str(), 0755);
        return result;
    }
    constexpr uid_t nobody = 65534;
    ::chmod(folder.c_str(), 0755);
    // The child must be able to reach the folder: the test's own folders above it, made
    // private by mkdtemp, are opened for searching.
    for (std::filesystem::path up = std::filesystem::path(folder).parent_path(); up.has_relative_path();
         up = up.parent_path()) {
        struct stat st {};
        if (::stat(up.c_str(), &st) == 0 && st.st_uid == 0 && (st.st_mode & S_IXOTH) == 0)
            ::chmod(up.c_str(), (st.st_mode & 07777) | S_IXOTH);
    }
    if (::chown(file.c_str(), nobody, nobody) != 0) {
        ADD_FAILURE() << "chown failed for " << file;
        return false;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        const bool dropped = ::setgid(nobody) == 0 && ::setuid(nobody) == 0;
        ::_exit(dropped ? (write() ? 0 : 1) : 2);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2) << "the child could not become nobody";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace tessaly::test
