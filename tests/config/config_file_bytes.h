// Reading and changing the little-endian fields of a configuration file's bytes by offset.
#pragma once

#include <bit>
#include <cstdint>
#include <string>

namespace tessaly::test {

// Each value is put together from four bytes, lowest first, whatever the host's byte order. The
// signed and float forms reuse the same 32 bits. Access through at() throws std::out_of_range
// beyond the end, so a put never lengthens the string.
inline uint32_t bits_at(const std::string& bytes, int offset) {
    uint32_t bits = 0;
    // The step through unsigned char stops a byte such as 0x80 from sign-extending over the higher
    // bytes.
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<uint32_t>(static_cast<unsigned char>(bytes.at(offset + i))) << (8 * i);
    return bits;
}

inline int32_t int_at(const std::string& bytes, int offset) { return static_cast<int32_t>(bits_at(bytes, offset)); }

inline float float_at(const std::string& bytes, int offset) { return std::bit_cast<float>(bits_at(bytes, offset)); }

inline void put_int_at(std::string& bytes, int offset, int32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes.at(offset + i) = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xffu);
}

inline void put_float_at(std::string& bytes, int offset, float value) {
    put_int_at(bytes, offset, static_cast<int32_t>(std::bit_cast<uint32_t>(value)));
}

}  // namespace tessaly::test
