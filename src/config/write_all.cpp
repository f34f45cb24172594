/*
 * Loops over the POSIX write call until a whole byte range is out, and has the process ignore
 * SIGXFSZ.
 */
#include "config/write_all.h"

#include <cerrno>
#include <csignal>
#include <cstddef>

#include <unistd.h>

namespace tessaly {

bool write_all(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            // A zero return sets no errno, so a stale reason would reach the caller.
            errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void ignore_file_size_signal() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace tessaly
