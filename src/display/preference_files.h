// colors.ini and names.ini: the two binary preference files of the application directory,
// little-endian, no header, read and written field by field.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/configuration.h"
#include "display/colour_set.h"
#include "display/logical_font.h"
#include "display/print_settings.h"

namespace tessaly {

constexpr int colours_file_size = 160;
constexpr int names_file_size = 2652;
constexpr int names_reserved_block_size = 100;

constexpr const char* colours_file_name = "colors.ini";
constexpr const char* names_file_name = "names.ini";

// Each 1 = on.
struct preference_flags {
    int32_t metric_units = 0;
    int32_t more_wallpaper = 0;
    int32_t frequency_grid = 0;
};

struct colour_file_contents {
    scheme_colours colours;
    font_description screen_font;
    // The screen record as read: written back as it stands while the font is unchanged, so
    // whatever lies after the face name's terminator survives a save.
    logical_font_record screen_font_record{};
    // Never used to build fonts; kept as read and written back.
    logical_font_record printer_font_record{};
    preference_flags flags;
};

struct names_file_contents {
    int32_t reserved_word = 0;
    print_settings print;
    speaker_name_list names{};
    std::array<uint8_t, names_reserved_block_size> reserved_block{};
};

std::string encode_colour_file(const colour_file_contents& c);
// false when the bytes are fewer than the layout or the screen font's height lies beyond
// max_font_height (display/font_set.h) either way. A refused file leaves `out` untouched;
// `problem`, when given, then says why.
bool decode_colour_file(std::string_view bytes, colour_file_contents& out, std::string* problem = nullptr);

std::string encode_names_file(const names_file_contents& n);
// false, in the same way, when the bytes are fewer than the layout, the name count lies
// outside 0..100, or a name in use has no terminator.
bool decode_names_file(std::string_view bytes, names_file_contents& out, std::string* problem = nullptr);

// Whole files. Reading goes through the regular-file reader (config/file_reader.h) and fails
// when the file cannot be opened, is not a regular file or cannot be decoded; writing goes
// through the atomic writer (config/atomic_file.h) and fails when the file cannot be written
// completely, leaving an earlier file as it was. `problem`, when given, receives a sentence
// that names the file.
bool read_colour_file(const std::string& path, colour_file_contents& out, std::string* problem = nullptr);
bool write_colour_file(const std::string& path, const colour_file_contents& c, std::string* problem = nullptr);
bool read_names_file(const std::string& path, names_file_contents& out, std::string* problem = nullptr);
bool write_names_file(const std::string& path, const names_file_contents& n, std::string* problem = nullptr);

}  // namespace tessaly
