// The .roi configuration file: twelve fixed little-endian blocks, 3256 bytes.
#pragma once

#include <string>

#include "config/configuration.h"

namespace tessaly {

constexpr int configuration_file_size = 3256;

// The parts of the program state a configuration file carries.
struct configuration_file_data {
    room_configuration room;  // limits, loudspeakers, constraints, name indexes
    run_settings settings;
    speaker_name_list names;
};

// Writes the twelve blocks to a file beside `path` and renames it over `path` once it is
// complete, so that a save that fails returns false and leaves any earlier file as it was.
bool save_configuration_file(const std::string& path, const configuration_file_data& data);

// incorrect_format: shorter than 3256 bytes, or a count, controlling loudspeaker in use, name
// index, name count, run setting or unterminated name that the program could not use. Bytes
// after the twelve blocks are ignored.
enum class load_result { ok, cannot_open, incorrect_format };

// Overlays the file's fields onto `out`, and only when the whole file is usable; fields the
// file does not carry (the levels) keep their values, and any failure leaves `out` untouched.
// On cannot_open, errno tells why.
load_result load_configuration_file(const std::string& path, configuration_file_data& out);

// The same on bytes in memory, for tests and for the file functions.
std::string encode_configuration(const configuration_file_data& data);
load_result decode_configuration(const std::string& bytes, configuration_file_data& out);

}  // namespace tessaly
