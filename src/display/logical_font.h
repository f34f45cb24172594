// The 60-byte logical-font record of the preference file and the font description it stands
// for: height, width, escapement, orientation, weight (int32 each), eight single-byte fields,
// then a 32-byte zero-terminated face name.
#pragma once

#include <array>
#include <cstdint>

#include "platform/canvas.h"

namespace tessaly {

class byte_reader;
class byte_writer;

constexpr int logical_font_size = 60;
constexpr int face_name_bytes = 32;

using logical_font_record = std::array<uint8_t, logical_font_size>;

void write_logical_font(byte_writer& out, const font_description& f);
// Reads one record; a face name without a terminator is cut at 31 characters.
font_description read_logical_font(byte_reader& in);

logical_font_record encode_logical_font(const font_description& f);
font_description decode_logical_font(const logical_font_record& record);

bool same_font(const font_description& a, const font_description& b);

}  // namespace tessaly
