// Reading a file the user or another program supplied: only a regular file is read, and never
// more of it than its format can use. A folder, a FIFO or a device named where a data file
// belongs is refused at once, so that such a name can neither hang the program nor feed it
// an endless stream.
#pragma once

#include <cstddef>
#include <string>

namespace tessaly {

enum class file_read_status {
    ok,
    cannot_open,  // the name leads nowhere or may not be read; errno tells why
    not_a_file,   // a folder, FIFO, socket or device
    read_failed,  // opened, but reading it failed; errno tells why
};

struct file_read {
    file_read_status status = file_read_status::cannot_open;
    std::string bytes;          // at most the cap, from the start of the file
    bool more_follows = false;  // the file holds more than the cap
    std::string problem;        // empty on ok; otherwise a sentence that names the file
};

// Opens `path` without waiting (O_NONBLOCK, so a FIFO without a writer or a terminal does
// not block), checks with fstat that it is a regular file, and reads at most `cap` bytes.
// On a failure errno is left as the failing call set it (EISDIR or ENODEV when the file was
// refused for its kind).
file_read read_regular_file(const std::string& path, std::size_t cap);

// "<path> is a folder, not a file", and the same for a FIFO, a socket or a device; `mode` is
// the st_mode that stat reported.
std::string not_a_file_problem(const std::string& path, unsigned mode);

// The caps of the program's input files: what their layouts hold, with room to spare.
constexpr std::size_t configuration_read_cap = 64 * 1024;  // 3256 bytes and an optional block
constexpr std::size_t startup_read_cap = 64 * 1024;        // nine lines of text with comments
constexpr std::size_t colours_read_cap = 4 * 1024;         // 160 bytes
constexpr std::size_t names_read_cap = 16 * 1024;          // 2652 bytes

}  // namespace tessaly
