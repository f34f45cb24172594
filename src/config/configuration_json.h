// The readable configuration file: everything a .roi holds, as a JSON document with a version
// field. Lengths are in metres, frequencies in hertz; rules and mode flags are spelt as words.
// Every table entry is written, unused ones included, and every float so that it reads back
// to the same bits (a NaN, an infinity or -0 as {"bits": "0x7fc00000"}); a name entry is its
// text when it is well-formed UTF-8 followed only by zero bytes, otherwise {"hex": ...} of its
// 25 bytes. A .roi converted to this form and back is the same file byte for byte.
#pragma once

#include <cstddef>
#include <string>

#include "config/configuration_file.h"

namespace tessaly {

constexpr int configuration_json_version = 1;

// A document of every field runs to about 12 kB, one with every name in hex to about 20 kB;
// this leaves room for the comments and blanks of a hand-edited file.
constexpr std::size_t configuration_json_read_cap = 256 * 1024;

std::string encode_configuration_json(const configuration_file_data& data);

// As decode_configuration: overlays the document's fields onto `out` only when the whole
// document is usable, so the levels, which no file carries, keep their values. The tables may
// list fewer entries than they hold, as long as they list those the counts put in use; the
// entries left out are zero. A refusal names the field, as "room.height_m: The room height is
// not a finite length above 0" (the configuration loader's own sentence after the path), or
// says where the text stops being JSON.
load_result decode_configuration_json(const std::string& text, configuration_file_data& out,
                                      std::string* problem = nullptr);

// Through the atomic writer and the regular-file reader, as their .roi counterparts.
bool save_configuration_json(const std::string& path, const configuration_file_data& data,
                             std::string* problem = nullptr);
load_result load_configuration_json(const std::string& path, configuration_file_data& out,
                                    std::string* problem = nullptr);

}  // namespace tessaly
