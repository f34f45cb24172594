// Faults a test can give the program's file writing: a file-size limit that makes a write fail
// part way, a folder that takes no new entry while a file in it stays writable, and a user
// other than root to meet the permissions that root passes.
#pragma once

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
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
    explicit file_size_limit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = before_;
        limited.rlim_cur = bytes;
        if (::setrlimit(RLIMIT_FSIZE, &limited) != 0) ADD_FAILURE() << "setrlimit failed";
    }
    ~file_size_limit() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, old_handler_);
    }
    file_size_limit(const file_size_limit&) = delete;
    file_size_limit& operator=(const file_size_limit&) = delete;

private:
    rlimit before_{};
    void (*old_handler_)(int) = SIG_DFL;
};

// The unprivileged user "nobody", whom a test run as root becomes where permissions matter.
constexpr uid_t nobody_uid = 65534;

// Lets other users reach `folder`: the test's own folders above it, made private by mkdtemp,
// are opened for searching.
inline void open_path_to(const std::filesystem::path& folder) {
    for (std::filesystem::path up = folder; up.has_relative_path(); up = up.parent_path()) {
        struct stat st {};
        if (::stat(up.c_str(), &st) == 0 && st.st_uid == 0 && (st.st_mode & S_IXOTH) == 0)
            ::chmod(up.c_str(), (st.st_mode & 07777) | S_IXOTH);
    }
}

// Runs `act` in a child process that has become "nobody" and returns the text it returned,
// or nothing (with a failure) when the child could not become nobody. Only the text crosses
// back: what `act` changes in the test's memory stays in the child.
inline std::optional<std::string> as_nobody(const std::function<std::string()>& act) {
    int channel[2];
    if (::pipe(channel) != 0) {
        ADD_FAILURE() << "pipe failed";
        return std::nullopt;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        if (::setgid(nobody_uid) != 0 || ::setuid(nobody_uid) != 0) ::_exit(2);
        const std::string said = act();
        const bool sent = ::write(channel[1], said.data(), said.size()) == static_cast<ssize_t>(said.size());
        ::_exit(sent ? 0 : 3);
    }
    ::close(channel[1]);
    std::string said;
    char chunk[4096];
    for (ssize_t n; (n = ::read(channel[0], chunk, sizeof chunk)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        said.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << "the child could not become nobody or report back";
        return std::nullopt;
    }
    return said;
}

// Runs `write` while `folder` takes no new entry but the existing `file` in it may be written,
// and returns what `write` returned. Permissions do not stop root, so as root `write` runs in
// a child process that has become "nobody", to whom the file is given; otherwise the folder
// is made read-only for the call.
inline bool with_folder_closed(const std::string& folder, const std::string& file, const std::function<bool()>& write) {
    if (::geteuid() != 0) {
        ::chmod(folder.c_str(), 0555);
        const bool result = write();
        ::chmod(folder.c_str(), 0755);
        return result;
    }
    ::chmod(folder.c_str(), 0755);
    open_path_to(std::filesystem::path(folder).parent_path());
    if (::chown(file.c_str(), nobody_uid, nobody_uid) != 0) {
        ADD_FAILURE() << "chown failed for " << file;
        return false;
    }
    return as_nobody([&] { return std::string(write() ? "written" : "refused"); }) == "written";
}

}  // namespace tessaly::test
