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

// Writes the file. false when it cannot be created or written completely.
bool save_configuration_file(const std::string& path, const configuration_file_data& data);

enum class load_result { ok, cannot_open, incorrect_format };

// Reads all twelve blocks into `out` only when every block is read whole and every value
// lies in a range the program can use; otherwise `out` is untouched.
load_result load_configuration_file(const std::string& path, configuration_file_data& out);

// The same on bytes in memory, for tests and for the file functions.
std::string encode_configuration(const configuration_file_data& data);
load_result decode_configuration(const std::string& bytes, configuration_file_data& out);

}  // namespace tessaly
