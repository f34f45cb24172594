/*
 * Converts a font description to and from its fixed binary record, field by field. The write and
 * read functions work on a stream and must keep the same field order; the encode and decode
 * functions wrap them for one record held in an array.
 */
#include "display/logical_font.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "config/byte_io.h"

namespace tessaly {

void write_logical_font(byte_writer& out, const font_description& f) {
    out.put_int32(f.height);
    out.put_int32(f.width);
    out.put_int32(f.escapement);
    out.put_int32(f.orientation);
    out.put_int32(f.weight);
    // read_logical_font takes these back by index 0 to 7, so their order here is part of the
    // layout.
    const uint8_t flags[8] = {f.italic,        f.underline,      f.strike_out, f.char_set,
                              f.out_precision, f.clip_precision, f.quality,    f.pitch_and_family};
    out.put_bytes(flags, sizeof flags);
    // Zero-filled and given at most 31 bytes, so a terminator always follows the name: a 40-byte
    // name keeps its first 31, a 5-byte one is followed by 27 zeros.
    char face[face_name_bytes] = {};
    std::memcpy(face, f.face_name.data(), std::min<std::size_t>(f.face_name.size(), face_name_bytes - 1));
    out.put_bytes(face, sizeof face);
}

font_description read_logical_font(byte_reader& in) {
    font_description f;
    f.height = in.get_int32();
    f.width = in.get_int32();
    f.escapement = in.get_int32();
    f.orientation = in.get_int32();
    f.weight = in.get_int32();
    uint8_t flags[8];
    in.get_bytes(flags, sizeof flags);
    f.italic = flags[0];
    f.underline = flags[1];
    f.strike_out = flags[2];
    f.char_set = flags[3];
    f.out_precision = flags[4];
    f.clip_precision = flags[5];
    f.quality = flags[6];
    f.pitch_and_family = flags[7];
    char face[face_name_bytes];
    in.get_bytes(face, sizeof face);
    // Without a zero in these 31 bytes find gives npos, and substr then takes them all.
    const std::string_view all(face, face_name_bytes - 1);
    f.face_name = std::string(all.substr(0, all.find('\0')));
    return f;
}

logical_font_record encode_logical_font(const font_description& f) {
    byte_writer w;
    write_logical_font(w, f);
    logical_font_record record{};
    // The copy takes 60 bytes, so the writer must have produced them all: 5 * 4 + 8 + 32.
    std::memcpy(record.data(), w.bytes().data(), record.size());
    return record;
}

font_description decode_logical_font(const logical_font_record& record) {
    byte_reader r(std::string_view(reinterpret_cast<const char*>(record.data()), record.size()));
    return read_logical_font(r);
}

// A field added to font_description has to be compared here too, or encode_colour_file would take
// the old record for current and lose the change.
bool same_font(const font_description& a, const font_description& b) {
    return a.height == b.height && a.width == b.width && a.escapement == b.escapement &&
           a.orientation == b.orientation && a.weight == b.weight && a.italic == b.italic &&
           a.underline == b.underline && a.strike_out == b.strike_out && a.char_set == b.char_set &&
           a.out_precision == b.out_precision && a.clip_precision == b.clip_precision && a.quality == b.quality &&
           a.pitch_and_family == b.pitch_and_family && a.face_name == b.face_name;
}

}  // namespace tessaly
