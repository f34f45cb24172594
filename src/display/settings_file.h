// settings.ini: the program's own small text file of settings, beside the binary preference
// files. UTF-8 text, one key=value a line; lines this program does not know are kept, in their
// order, when it rewrites the file, so settings added by later versions survive an older one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

constexpr const char* settings_file_name = "settings.ini";
// A few short lines; room for many more settings than there are.
constexpr std::size_t settings_read_cap = 64 * 1024;

struct program_settings {
    bool log_frequency = false;  // log_frequency=1: the Spectra view's frequency axis is logarithmic
    bool classic_views = false;  // classic_views=1: the views draw as they did before they carried labels
    // searches_in_parallel=N (1 to 256): the searches of a run from the window in flight at
    // once; 1 runs them one after another in the classic order.
    int32_t searches_in_parallel = 1;
    bool print_sensitivity = false;  // print_sensitivity=1: a printout holds the Sensitivity view
    // The file's lines as read, without their line ends; the known keys are rewritten in place.
    std::vector<std::string> lines;
    bool operator==(const program_settings&) const = default;
};

struct settings_text {
    program_settings settings;
    // One sentence per line that was ignored: "line 3: ...".
    std::vector<std::string> bad_lines;
};

// The most searches_in_parallel may say.
constexpr int32_t max_searches_in_parallel = 256;

// A key the program knows with a value outside its range (0 or 1 for a switch), a line that
// is neither empty, a comment ('#' or ';') nor key=value, and a line that is not UTF-8 are
// ignored and reported.
// A later line of a key overrides an earlier one.
settings_text decode_settings(std::string_view text);
// The lines in their order, each known key with its current value; a known key the lines do
// not hold is added at the end (searches_in_parallel only when it is not 1, print_sensitivity
// only when it is 1). Lines that were not UTF-8 are left out.
std::string encode_settings(const program_settings& settings);

struct settings_read {
    program_settings settings;
    // Empty when the file was read whole and every line was usable, or when there is no file
    // (the defaults hold then). Otherwise one sentence naming the file and what was ignored.
    std::string problem;
};

settings_read read_settings_file(const std::string& path);
// Through the atomic writer; false, with `problem` naming the file, when it could not be written.
bool write_settings_file(const std::string& path, const program_settings& settings, std::string* problem = nullptr);

}  // namespace tessaly
