/*
 * Reads a regular file into memory up to a cap and reports whether more follows. read_regular_file
 * opens first and checks the kind on the open descriptor, so the file checked is the one read even
 * if the name changes hands in between. Each failure closes the descriptor if one was opened and
 * goes through one helper, which fills in the result and sets errno.
 */
#include "config/file_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaly {

namespace {

file_read failure(file_read_status status, std::string problem, int error) {
    file_read r;
    r.status = status;
    r.problem = std::move(problem);
    // Set last, because closing the file and building the sentence may change errno.
    errno = error;
    return r;
}

}  // namespace

std::string not_a_file_problem(const std::string& path, unsigned mode) {
    const char* kind = S_ISDIR(mode)    ? "a folder"
                       : S_ISFIFO(mode) ? "a FIFO"
                       : S_ISSOCK(mode) ? "a socket"
                                        : "a device";
    return path + " is " + kind + ", not a file";
}

file_read read_regular_file(const std::string& path, std::size_t cap) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // Copied at once, before the string work below can overwrite it.
        const int error = errno;
        return failure(file_read_status::cannot_open, "Can not open " + path + ": " + std::strerror(error), error);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        return failure(file_read_status::read_failed, "Can not read " + path + ": " + std::strerror(error), error);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return failure(file_read_status::not_a_file, not_a_file_problem(path, st.st_mode),
                       S_ISDIR(st.st_mode) ? EISDIR : ENODEV);
    }

    // One byte beyond the cap tells whether the file goes on. The buffer grows with what
    // arrives, so a large cap costs memory only for a file that fills it.
    file_read r;
    const std::size_t wanted = cap + 1;
    const std::size_t expected = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
    // The spare byte lets the end of the file show without growing the buffer: with a cap of 100,
    // a 40-byte file gets 41 bytes, and a 500-byte one gets 101.
    r.bytes.resize(expected < wanted ? expected + 1 : wanted);
    std::size_t got = 0;
    for (;;) {
        if (got == r.bytes.size()) {
            if (got == wanted) break;
            // A file may grow or report size 0, so the buffer at least doubles, by 4096 bytes or
            // more, but never passes `wanted`.
            r.bytes.resize(got + std::min(wanted - got, std::max<std::size_t>(got, 4096)));
        }
        const ssize_t n = ::read(fd, r.bytes.data() + got, r.bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return failure(file_read_status::read_failed, "Can not read " + path + ": " + std::strerror(error), error);
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // The extra byte is only evidence: 101 bytes read under a cap of 100 set the flag, and the
    // result is cut back to 100.
    r.more_follows = got > cap;
    r.bytes.resize(got > cap ? cap : got);
    r.status = file_read_status::ok;
    return r;
}

}  // namespace tessaly
