// The one way the program writes a file: the whole new content goes into a temporary file
// beside the target, is flushed and synced, and is renamed over the target, so that a write
// that fails at any point leaves the earlier file exactly as it was.
#pragma once

#include <string>
#include <string_view>

namespace tessaly {

// Replaces the contents of `path` with `bytes`.
// - Nothing is written where the kernel would not let this process open `path` for writing
//   (created if absent, never truncated): a file of mode 0444, a link another user planted in
//   a sticky, world-writable folder (dangling or not) and the like are refused with the
//   system's reason. A file that this open creates is removed again if the save then fails.
// - A symbolic link the kernel follows is followed (through a chain of links, relative ones
//   included): the file it leads to is replaced and the link stays.
// - An existing file keeps its permission bits (and, where the process may set them, its
//   owner and group).
// - A target that exists and is not a regular file (a folder, FIFO, socket or device) is
//   refused and left alone.
// - Only when the folder takes no new file (or refuses the rename), the existing file is
//   written in place; the content is complete in `bytes` before the file is touched.
// - The temporary is ".<name>.tsy-<pid>-<start time>-<n>.tmp" beside the file. A save killed
//   part way leaves one behind; a later save of the same file removes such leftovers of this
//   user once the process that made them (that pid with that start time) is gone.
// false when the file could not be written; `problem`, when given, then holds a sentence that
// names the file and says why, and errno is that of the failing call.
bool write_file_atomically(const std::string& path, std::string_view bytes, std::string* problem = nullptr);

}  // namespace tessaly
