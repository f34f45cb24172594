#include "config/atomic_file.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "config/file_reader.h"
#include "config/write_all.h"

namespace tessaly {

namespace {

// Links followed before the name is taken for a loop, as the kernel's own limit.
constexpr int max_link_hops = 40;
// Names tried for the temporary file before the save gives up.
constexpr int max_temporary_attempts = 100;
// /proc/<pid>/stat is one line of some fifty numbers and a command name of at most 64 bytes.
constexpr std::size_t process_stat_cap = 4096;
// A temporary is ".<target name>" + infix + "<pid>-<start time>-<serial>" + suffix.
constexpr std::string_view temporary_infix = ".tsy-";
constexpr std::string_view temporary_suffix = ".tmp";

// Two saves of one target from different threads of this process get different names.
std::atomic<unsigned> temporary_serial{0};

bool fail(std::string* problem, std::string text, int error) {
    if (problem != nullptr) *problem = std::move(text);
    errno = error;
    return false;
}

bool cannot_write(std::string* problem, const std::string& path, int error) {
    return fail(problem, "Can not write " + path + ": " + std::strerror(error), error);
}

std::string folder_of(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string name_of(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a name leads to through any chain of symbolic links. A link to a name that does
// not exist yet leads to that name, so the save creates the file and the link stays a link.
bool resolve_links(const std::string& path, std::string& target) {
    target = path;
    for (int hop = 0; hop < max_link_hops; ++hop) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0) return errno == ENOENT;
        if (!S_ISLNK(st.st_mode)) return true;
        char link[PATH_MAX];
        const ssize_t n = ::readlink(target.c_str(), link, sizeof link - 1);
        if (n < 0) return false;
        const std::string destination(link, static_cast<std::size_t>(n));
        target = destination.front() == '/' ? destination : folder_of(target) + "/" + destination;
    }
    errno = ELOOP;
    return false;
}

// A decimal number as this writer prints one: digits only, no leading zero but for 0 itself.
std::optional<unsigned long long> plain_number(std::string_view text) {
    if (text.empty() || (text.size() > 1 && text.front() == '0')) return std::nullopt;
    unsigned long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Field 22 of a /proc/<pid>/stat line: the start time in clock ticks after boot. The command
// name (field 2) is in parentheses and may itself hold spaces and parentheses, so the count
// starts after the last ')', where field 3 begins.
std::optional<unsigned long long> start_time_in(std::string_view line) {
    const std::string_view::size_type paren = line.rfind(')');
    if (paren == std::string_view::npos) return std::nullopt;
    std::string_view rest = line.substr(paren + 1);
    constexpr int start_time_field = 22;
    for (int field = 3;; ++field) {
        const std::string_view::size_type begin = rest.find_first_not_of(' ');
        if (begin == std::string_view::npos) return std::nullopt;
        rest = rest.substr(begin);
        const std::string_view::size_type end = rest.find_first_of(" \n");
        const std::string_view token = rest.substr(0, end);
        if (field == start_time_field) return plain_number(token);
        if (end == std::string_view::npos) return std::nullopt;
        rest = rest.substr(end);
    }
}

enum class process_state { running, gone, unknown };

// A process id alone is reused; with its start time it names one process for good.
process_state state_of(pid_t pid, unsigned long long start_time) {
    const file_read stat = read_regular_file("/proc/" + std::to_string(pid) + "/stat", process_stat_cap);
    if (stat.status != file_read_status::ok)
        return stat.status == file_read_status::cannot_open && (errno == ENOENT || errno == ESRCH)
                   ? process_state::gone
                   : process_state::unknown;
    const std::optional<unsigned long long> started = start_time_in(stat.bytes);
    if (!started) return process_state::unknown;
    return *started == start_time ? process_state::running : process_state::gone;
}

// Where /proc cannot tell, the names carry 0, and no leftover is ever judged gone: the
// process table that would judge it is the same /proc. Read afresh for each save, as a child
// forked after a save is another process with a start time of its own.
unsigned long long own_start_time() {
    const file_read stat = read_regular_file("/proc/self/stat", process_stat_cap);
    const std::optional<unsigned long long> start =
        stat.status == file_read_status::ok ? start_time_in(stat.bytes) : std::nullopt;
    return start.value_or(0);
}

struct temporary_owner {
    pid_t pid = 0;
    unsigned long long start_time = 0;
};

// The process that made `entry`, when `entry` is a temporary of this writer for the target
// whose temporaries begin with `prefix`; nothing for any other name.
std::optional<temporary_owner> owner_of(std::string_view entry, std::string_view prefix) {
    if (entry.size() <= prefix.size() + temporary_suffix.size() || !entry.starts_with(prefix) ||
        !entry.ends_with(temporary_suffix))
        return std::nullopt;
    std::string_view rest = entry.substr(prefix.size(), entry.size() - prefix.size() - temporary_suffix.size());
    unsigned long long numbers[3] = {};
    for (int i = 0; i < 3; ++i) {
        const std::string_view::size_type dash = i < 2 ? rest.find('-') : rest.size();
        if (dash == std::string_view::npos) return std::nullopt;
        const std::optional<unsigned long long> n = plain_number(rest.substr(0, dash));
        if (!n) return std::nullopt;
        numbers[i] = *n;
        rest = rest.substr(dash == rest.size() ? dash : dash + 1);
    }
    if (numbers[0] == 0 || numbers[0] > static_cast<unsigned long long>(INT_MAX)) return std::nullopt;
    return temporary_owner{static_cast<pid_t>(numbers[0]), numbers[1]};
}

// A save killed part way leaves its temporary behind; the next save of the same target
// removes such leftovers once the process that made them is gone. Only this user's regular
// files in the writer's own pattern for this target qualify, so nothing else is touched, and
// a save still running (in another process, or another thread of this one) keeps its file.
void remove_stale_temporaries(const std::string& target) {
    DIR* folder = ::opendir(folder_of(target).c_str());
    if (folder == nullptr) return;
    const std::string prefix = "." + name_of(target) + std::string(temporary_infix);
    const int folder_fd = ::dirfd(folder);
    while (const dirent* entry = ::readdir(folder)) {
        const std::optional<temporary_owner> owner = owner_of(entry->d_name, prefix);
        if (!owner) continue;
        struct stat st {};
        if (::fstatat(folder_fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid())
            continue;
        if (state_of(owner->pid, owner->start_time) == process_state::gone)
            (void)::unlinkat(folder_fd, entry->d_name, 0);
    }
    ::closedir(folder);
}

// The errors of a folder that takes no new entry, or will not let this user replace one.
bool folder_refuses(int error) { return error == EACCES || error == EPERM || error == EROFS; }

int create_temporary(const std::string& target, std::string& temporary) {
    const std::string stem = folder_of(target) + "/." + name_of(target) + std::string(temporary_infix) +
                             std::to_string(::getpid()) + "-" + std::to_string(own_start_time()) + "-";
    for (int attempt = 0; attempt < max_temporary_attempts; ++attempt) {
        temporary = stem + std::to_string(temporary_serial++) + std::string(temporary_suffix);
        // Mode 0666 so that a new file gets the user's umask, as a plain create would.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// The replacement takes over what the user set on the file it replaces. Owner and group
// first: changing them clears the set-user and set-group bits that the mode then restores.
bool keep_attributes(int fd, const struct stat& existing) {
    if (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid())
        (void)::fchown(fd, existing.st_uid, existing.st_gid);  // only the owner or root may
    return ::fchmod(fd, existing.st_mode & 07777) == 0;
}

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The kernel's answer to "may this process write here?", asked by opening the name as given
// for writing, created if absent and never truncated. Everything the kernel applies to such
// an open applies to the save: permission bits (a file of mode 0444 is refused), a read-only
// file system, and the rules for sticky, world-writable folders (a link planted there by
// another user is not followed, a dangling one included, nor is another user's file there
// opened for creating). The open file is held for the whole save.
class write_permit {
public:
    write_permit(const write_permit&) = delete;
    write_permit& operator=(const write_permit&) = delete;
    ~write_permit() {
        if (fd_ >= 0) ::close(fd_);
    }

    // `named_exists`: stat found a file through the name.
    write_permit(const std::string& path, bool named_exists) {
        constexpr int flags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_CREAT;
        if (named_exists) {
            fd_ = ::open(path.c_str(), flags, 0666);
        } else {
            // Exclusive first, so that a file made here is known to be this save's own. An
            // entry that is there although stat found nothing is a link to a name not there
            // yet (or one the kernel will not follow): the plain open then follows it or not
            // under the kernel's rules, and what it makes is this save's too.
            fd_ = ::open(path.c_str(), flags | O_EXCL, 0666);
            if (fd_ < 0 && errno == EEXIST) fd_ = ::open(path.c_str(), flags, 0666);
            created_ = fd_ >= 0;
        }
        if (fd_ >= 0 && ::fstat(fd_, &file_) != 0) {
            const int error = errno;
            ::close(fd_);
            fd_ = -1;
            errno = error;
        }
    }

    bool granted() const { return fd_ >= 0; }
    bool created() const { return created_; }
    int fd() const { return fd_; }
    const struct stat& file() const { return file_; }

    // A save that fails leaves no file it made: the empty file the open created goes again,
    // as long as `target` is still that file.
    void withdraw(const std::string& target) const {
        struct stat st {};
        if (created_ && ::lstat(target.c_str(), &st) == 0 && same_file(st, file_)) (void)::unlink(target.c_str());
    }

private:
    int fd_ = -1;
    bool created_ = false;
    struct stat file_ {};
};

// The last resort where the folder cannot change: the file the permit opened is overwritten
// from the start and then cut to the new length, so a file of fixed layout never comes out
// shorter.
bool write_in_place(const std::string& path, int fd, std::string_view bytes, std::string* problem) {
    const bool ok = write_all(fd, bytes) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
    return ok ? true : cannot_write(problem, path, errno);
}

// The rename is on disk only once the folder's entry is; a failure here leaves a complete
// file either way, so it is not reported.
void sync_folder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

}  // namespace

bool write_file_atomically(const std::string& path, std::string_view bytes, std::string* problem) {
    if (path.empty()) return cannot_write(problem, path, ENOENT);

    // A folder, FIFO or device is refused before it is opened: opening one can itself act
    // (a FIFO's reader sees a writer come and go).
    struct stat named {};
    const bool named_exists = ::stat(path.c_str(), &named) == 0;
    if (named_exists && !S_ISREG(named.st_mode))
        return fail(problem, not_a_file_problem(path, named.st_mode), S_ISDIR(named.st_mode) ? EISDIR : ENODEV);

    const write_permit permit(path, named_exists);
    if (!permit.granted()) return cannot_write(problem, path, errno);
    if (!S_ISREG(permit.file().st_mode)) return fail(problem, not_a_file_problem(path, permit.file().st_mode), ENODEV);

    // Renaming onto a symbolic link would replace the link, not the file it leads to. The
    // permit shows that the kernel follows this link for this user, so the new file is made
    // beside the file it leads to and renamed over that, and the link stays. The name reached
    // by reading the links must still be the very file the permit opened; a link changed in
    // between is not followed to wherever it leads now.
    std::string target;
    if (!resolve_links(path, target)) {
        const int error = errno;
        permit.withdraw(target);
        return cannot_write(problem, path, error);
    }
    struct stat resolved {};
    if (::stat(target.c_str(), &resolved) != 0 || !same_file(resolved, permit.file())) {
        permit.withdraw(target);
        return fail(problem, "Can not write " + path + ": it was replaced while being saved", EAGAIN);
    }

    remove_stale_temporaries(target);
    std::string temporary;
    const int fd = create_temporary(target, temporary);
    if (fd < 0) {
        const int error = errno;
        if (!permit.created() && folder_refuses(error)) return write_in_place(path, permit.fd(), bytes, problem);
        permit.withdraw(target);
        return cannot_write(problem, path, error);
    }

    bool ok = (permit.created() || keep_attributes(fd, permit.file())) && write_all(fd, bytes) && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
        // A sticky folder lets the user add a file but not replace another user's.
        if (!permit.created() && folder_refuses(error)) {
            ::unlink(temporary.c_str());
            return write_in_place(path, permit.fd(), bytes, problem);
        }
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        permit.withdraw(target);
        return cannot_write(problem, path, error);
    }
    sync_folder(folder_of(target));
    return true;
}

}  // namespace tessaly
