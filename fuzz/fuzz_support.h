// What the fuzz targets share: the input taken apart piece by piece, and a file in memory for
// the readers that take only a path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/configuration.h"
#include "config/configuration_file.h"

namespace tessaly::fuzz {

// The run settings a window starts with: valid, so that what a target changes is the input.
run_settings default_run_settings();

// What a configuration file is loaded over: the default stereo pair with the built-in run and
// constraint settings, the reserved names counted, and every entry a level of its own, which
// no file carries and so no load may change.
configuration_file_data starting_configuration();
bool same_levels(const configuration_file_data& a, const configuration_file_data& b);

// The fuzzer's bytes, consumed from the front. Once they run out every read yields zeros and
// empty texts, so a target never reads past its input and short inputs still reach the end.
class byte_stream {
public:
    byte_stream(const uint8_t* data, std::size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}

    bool empty() const { return rest_.empty(); }
    uint8_t byte();
    // A number in 0 .. count - 1 (0 when count is 0).
    std::size_t choice(std::size_t count);
    int32_t int32();
    // The text up to the next newline (which is dropped), at most `limit` characters.
    std::string line(std::size_t limit);
    std::string_view rest() const { return rest_; }

private:
    std::string_view rest_;
};

// Pieces of the input separated by `separator`, each at most `limit` characters, at most
// `count` of them; the last piece runs to the end.
std::vector<std::string> split(std::string_view bytes, char separator, std::size_t count, std::size_t limit);

// A path that reads as a regular file holding `bytes` (an anonymous file in memory, opened
// again through /proc/self/fd), so the readers' whole path from open to parse is exercised
// without touching a disk. The same file is rewritten for every input.
std::string memory_file(std::string_view bytes);

// Ends the process with a message; libFuzzer reports it as a crash and keeps the input.
[[noreturn]] void fail(const char* what);

}  // namespace tessaly::fuzz
