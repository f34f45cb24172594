// The one way the program writes a file: the whole new content goes into a temporary file
// beside the target, is flushed and synced, and is renamed over the target, so that a write
// that fails at any point leaves the earlier file exactly as it was.
#pragma once

#include <string>
#include <string_view>

namespace tessaly {

// Replaces the contents of `path` with `bytes`.
// - A symbolic link is followed (through a chain of links, relative ones included): the file
//   it leads to is replaced and the link stays.
// - An existing file keeps its permission bits (and, where the process may set them, its
//   owner and group).
// - A target that exists and is not a regular file (a folder, FIFO, socket or device) is
//   refused and left alone.
// - Only when the folder takes no new file (or refuses the rename), the existing file is
//   written in place; the content is complete in `bytes` before the file is touched.
// false when the file could not be written; `problem`, when given, then holds a sentence that
// names the file and says why, and errno is that of the failing call.
bool write_file_atomically(const std::string& path, std::string_view bytes, std::string* problem = nullptr);

}  // namespace tessaly
