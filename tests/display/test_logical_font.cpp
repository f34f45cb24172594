#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "config/byte_io.h"
#include "display/logical_font.h"

namespace tessaly {
namespace {

int32_t int_at(const logical_font_record& r, int offset) {
    return static_cast<int32_t>(static_cast<uint32_t>(r[offset]) | (static_cast<uint32_t>(r[offset + 1]) << 8) |
                                (static_cast<uint32_t>(r[offset + 2]) << 16) |
                                (static_cast<uint32_t>(r[offset + 3]) << 24));
}

font_description sample_font() {
    font_description f;
    f.height = -15;
    f.width = 7;
    f.escapement = 900;
    f.orientation = 450;
    f.weight = 700;
    f.italic = 1;
    f.underline = 2;
    f.strike_out = 3;
    f.char_set = 4;
    f.out_precision = 5;
    f.clip_precision = 6;
    f.quality = 7;
    f.pitch_and_family = 0x22;
    f.face_name = "DejaVu Sans";
    return f;
}

// Each field sits at its offset of the 60-byte record, little-endian, face name zero-padded.
TEST(logical_font, field_offsets) {
    const logical_font_record r = encode_logical_font(sample_font());
    EXPECT_EQ(int_at(r, 0), -15);
    EXPECT_EQ(int_at(r, 4), 7);
    EXPECT_EQ(int_at(r, 8), 900);
    EXPECT_EQ(int_at(r, 12), 450);
    EXPECT_EQ(int_at(r, 16), 700);
    const uint8_t expected_bytes[8] = {1, 2, 3, 4, 5, 6, 7, 0x22};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(r[20 + i], expected_bytes[i]) << "byte field " << i;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[28])), "DejaVu Sans");
    for (int i = 28 + 11; i < logical_font_size; ++i) EXPECT_EQ(r[i], 0) << "padding " << i;
}

// Decoding what was encoded gives the same description back.
TEST(logical_font, round_trip) {
    const font_description f = sample_font();
    EXPECT_TRUE(same_font(decode_logical_font(encode_logical_font(f)), f));
}

// A face name that fills all 32 bytes without a terminator is read as its first 31.
TEST(logical_font, unterminated_face_name_is_cut) {
    logical_font_record r = encode_logical_font(sample_font());
    std::memset(&r[28], 'A', face_name_bytes);
    EXPECT_EQ(decode_logical_font(r).face_name, std::string(31, 'A'));
}

// A face name longer than the record holds is written as its first 31 characters.
TEST(logical_font, long_face_name_is_cut_on_writing) {
    font_description f = sample_font();
    f.face_name = std::string(40, 'B');
    const logical_font_record r = encode_logical_font(f);
    EXPECT_EQ(decode_logical_font(r).face_name, std::string(31, 'B'));
    EXPECT_EQ(r[logical_font_size - 1], 0);
}

// Reading from a stream of 59 bytes runs out, so a short preference file is noticed.
TEST(logical_font, short_record_runs_out) {
    const logical_font_record r = encode_logical_font(sample_font());
    byte_reader in(std::string_view(reinterpret_cast<const char*>(r.data()), logical_font_size - 1));
    read_logical_font(in);
    EXPECT_TRUE(in.ran_out());
}

}  // namespace
}  // namespace tessaly
