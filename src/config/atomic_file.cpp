#include "config/atomic_file.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "config/file_reader.h"

namespace tessaly {

namespace {

// Links followed before the name is taken for a loop, as the kernel's own limit.
constexpr int max_link_hops = 40;
// Names tried for the temporary file before the save gives up.
constexpr int max_temporary_attempts = 100;

// Two saves of one target from different threads of this process get different names.
std::atomic<unsigned> temporary_serial{0};

bool fail(std::string* problem, std::string text, int error)
{
    if (problem != nullptr)
        *problem = std::move(text);
    errno = error;
    return false;
}

bool cannot_write(std::string* problem, const std::string& path, int error)
{
    return fail(problem, "Can not write " + path + ": " + std::strerror(error), error);
}

std::string folder_of(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The file a name leads to through any chain of symbolic links. A link to a name that does
// not exist yet leads to that name, so the save creates the file and the link stays a link.
bool resolve_links(const std::string& path, std::string& target)
{
    target = path;
    for (int hop = 0; hop < max_link_hops; ++hop) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0)
            return errno == ENOENT;
        if (!S_ISLNK(st.st_mode))
            return true;
        char link[PATH_MAX];
        const ssize_t n = ::readlink(target.c_str(), link, sizeof link - 1);
        if (n < 0)
            return false;
        const std::string destination(link, static_cast<std::size_t>(n));
        target = destination.front() == '/' ? destination : folder_of(target) + "/" + destination;
    }
    errno = ELOOP;
    return false;
}

bool write_all_at(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The errors of a folder that takes no new entry, or will not let this user replace one.
bool folder_refuses(int error) { return error == EACCES || error == EPERM || error == EROFS; }

int create_temporary(const std::string& target, std::string& temporary)
{
    for (int attempt = 0; attempt < max_temporary_attempts; ++attempt) {
        temporary = target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(temporary_serial++);
        // Mode 0666 so that a new file gets the user's umask, as a plain create would.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// The replacement takes over what the user set on the file it replaces. Owner and group
// first: changing them clears the set-user and set-group bits that the mode then restores.
bool keep_attributes(int fd, const struct stat& existing)
{
    if (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid())
        (void)::fchown(fd, existing.st_uid, existing.st_gid);  // only the owner or root may
    return ::fchmod(fd, existing.st_mode & 07777) == 0;
}

// The last resort where the folder cannot change: the existing file is overwritten from the
// start and then cut to the new length, so a file of fixed layout never comes out shorter.
bool write_in_place(const std::string& path, const std::string& target, std::string_view bytes,
                    std::string* problem)
{
    const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return cannot_write(problem, path, errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        return cannot_write(problem, path, error);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(problem, not_a_file_problem(path, st.st_mode), ENODEV);
    }
    bool ok = write_all_at(fd, bytes) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
    const int error = errno;
    ok = ::close(fd) == 0 && ok;
    return ok ? true : cannot_write(problem, path, error);
}

// The rename is on disk only once the folder's entry is; a failure here leaves a complete
// file either way, so it is not reported.
void sync_folder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd);
    ::close(fd);
}

}  // namespace

bool write_file_atomically(const std::string& path, std::string_view bytes, std::string* problem)
{
    if (path.empty())
        return cannot_write(problem, path, ENOENT);
    std::string target;
    if (!resolve_links(path, target))
        return cannot_write(problem, path, errno);

    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT)
        return cannot_write(problem, path, errno);
    // Renaming over a FIFO or a device would replace it with a file; writing into it is not
    // saving a file either.
    if (exists && !S_ISREG(existing.st_mode))
        return fail(problem, not_a_file_problem(path, existing.st_mode), S_ISDIR(existing.st_mode) ? EISDIR : ENODEV);

    std::string temporary;
    const int fd = create_temporary(target, temporary);
    if (fd < 0) {
        const int error = errno;
        if (exists && folder_refuses(error))
            return write_in_place(path, target, bytes, problem);
        return cannot_write(problem, path, error);
    }

    bool ok = (!exists || keep_attributes(fd, existing)) && write_all_at(fd, bytes) && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
        // A sticky folder lets the user add a file but not replace another user's.
        if (exists && folder_refuses(error)) {
            ::unlink(temporary.c_str());
            return write_in_place(path, target, bytes, problem);
        }
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return cannot_write(problem, path, error);
    }
    sync_folder(folder_of(target));
    return true;
}

}  // namespace tessaly
