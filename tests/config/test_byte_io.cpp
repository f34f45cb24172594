// The little-endian byte writer and reader under the binary files.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

#include "config/byte_io.h"

namespace tessaly {
namespace {

// Integers and reals are written low byte first, IEEE-754 bit for bit.
TEST(byte_writer, little_endian_layout) {
    byte_writer w;
    w.put_int32(0x01020304);
    w.put_int32(-2);
    w.put_float(1.0f);  // 0x3f800000
    const char raw[3] = {'a', '\0', 'b'};
    w.put_bytes(raw, 3);
    const unsigned char expected[] = {0x04, 0x03, 0x02, 0x01, 0xfe, 0xff, 0xff, 0xff,
                                      0x00, 0x00, 0x80, 0x3f, 'a',  0x00, 'b'};
    ASSERT_EQ(w.size(), sizeof expected);
    EXPECT_EQ(std::memcmp(w.bytes().data(), expected, sizeof expected), 0);
}

// What the writer puts, the reader gets back, extreme values and NaN bits included.
TEST(byte_reader, round_trip) {
    byte_writer w;
    const int32_t ints[] = {0, 1, -1, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
    const float reals[] = {0.0f, -0.0f, 3.048f, -1e-30f, std::numeric_limits<float>::infinity()};
    for (const int32_t i : ints) w.put_int32(i);
    for (const float f : reals) w.put_float(f);
    w.put_float(std::numeric_limits<float>::quiet_NaN());
    w.put_bytes("xyz", 3);

    byte_reader r(w.bytes());
    for (const int32_t i : ints) EXPECT_EQ(r.get_int32(), i);
    for (const float f : reals) {
        const float got = r.get_float();
        EXPECT_EQ(std::memcmp(&got, &f, sizeof f), 0) << f;
    }
    const float nan_back = r.get_float();
    EXPECT_NE(nan_back, nan_back);
    char text[3];
    r.get_bytes(text, 3);
    EXPECT_EQ(std::string(text, 3), "xyz");
    EXPECT_FALSE(r.ran_out());
    EXPECT_EQ(r.remaining(), 0u);
}

// Reading past the end yields zeros and reports that the reader ran out.
TEST(byte_reader, running_out) {
    const std::string three_bytes("\x01\x02\x03", 3);
    byte_reader r(three_bytes);
    EXPECT_EQ(r.get_int32(), 0);
    EXPECT_TRUE(r.ran_out());

    byte_reader partial(three_bytes);
    char out[5];
    std::memset(out, 'q', sizeof out);
    partial.get_bytes(out, 5);
    EXPECT_TRUE(partial.ran_out());
    EXPECT_EQ(out[0], '\x01');
    EXPECT_EQ(out[2], '\x03');
    EXPECT_EQ(out[3], '\0');
    EXPECT_EQ(out[4], '\0');

    byte_reader empty{std::string_view()};
    EXPECT_EQ(empty.get_float(), 0.0f);
    EXPECT_TRUE(empty.ran_out());
}

}  // namespace
}  // namespace tessaly
