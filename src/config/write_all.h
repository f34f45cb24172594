// The one write loop of the program, and the signal setting that lets its writes fail
// instead of ending the process.
#pragma once

#include <string_view>

namespace tessaly {

// Writes all of `bytes` at the descriptor's position, going on after a write a signal cut
// short or broke off. false when the system takes no more: errno is then its reason, EIO
// for a write that took nothing without saying why.
bool write_all(int fd, std::string_view bytes);

// Called once at the start of each program: a write past the file-size limit then fails with
// EFBIG, and the run or the save ends with its message, instead of the program being killed
// in the middle of a record.
void ignore_file_size_signal();

}  // namespace tessaly
