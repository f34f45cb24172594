// The temporary results file of a run that has no file of the user's: one uniquely named,
// empty file "tsy..." in the system's folder for temporary files, made race-free, and its
// removal. The window and the batch tool both make and delete it here.
#pragma once

#include <cstddef>
#include <string>

namespace tessaly {

// The longest results path, in characters, that the engine takes: its results-file name is
// a text of this size.
constexpr std::size_t max_results_path_chars = 256;

// $TMPDIR, or /tmp when it is unset or empty, without trailing slashes.
std::string temporary_directory();

// A new, empty, uniquely named file "tsy..." in temporary_directory(). false, with `error`
// naming the folder (and the system's reason when the system refused), when its path would
// exceed max_results_path_chars or the file cannot be made; `path` is then left as it was.
bool make_temporary_results_file(std::string& path, std::string& error);

// Removes the file at `path`; an empty path removes nothing.
void delete_temporary_results_file(const std::string& path);

}  // namespace tessaly
