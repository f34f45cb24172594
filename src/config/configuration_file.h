// The .roi configuration file: twelve fixed little-endian blocks, 3256 bytes, and a block of
// listening seats after them only when seats are defined.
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

// Writes the twelve blocks through the atomic writer (config/atomic_file.h): a save that fails
// returns false and leaves any earlier file as it was; a target that is not a regular file is
// refused. `problem`, when given, then says why, naming the file.
bool save_configuration_file(const std::string& path, const configuration_file_data& data,
                             std::string* problem = nullptr);

// incorrect_format: not a regular file, shorter than 3256 bytes, or a value the program could
// not use: a count, name index, name count, run setting, constraint setting
// (constraint_settings_problem) or unterminated name; for a loudspeaker within the counts a
// controlling loudspeaker, constrain-to-listener rule outside 0 to 3, mode flags with a bit
// of no meaning or a displacement that is not finite; a room dimension that is not a finite
// length above 0, or limits in use that leave the room (limits_outside_room). Of the entries
// beyond the counts only the name indexes are looked at. After the twelve blocks a seats
// block (its magic word "TsySeats", version 1, the count, the mode, the offsets) is read
// whole, and refused when it is damaged or a seat leaves the room (seats_problem); any other
// bytes there are ignored, and the configuration then has no seats.
enum class load_result { ok, cannot_open, incorrect_format };

// Overlays the file's fields onto `out`, and only when the whole file is usable; fields the
// file does not carry (the levels) keep their values, and any failure leaves `out` untouched.
// On cannot_open, errno tells why. `problem`, when given, receives on a failure a sentence
// saying what is wrong: the reader's, naming the file, when it could not be read; otherwise
// the first unusable value, as "Listener limits lie outside the room (z)".
load_result load_configuration_file(const std::string& path, configuration_file_data& out,
                                    std::string* problem = nullptr);

// The same on bytes in memory, for tests and for the file functions.
std::string encode_configuration(const configuration_file_data& data);
load_result decode_configuration(const std::string& bytes, configuration_file_data& out,
                                 std::string* problem = nullptr);

}  // namespace tessaly
