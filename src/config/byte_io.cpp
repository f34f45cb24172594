/*
 * Lays out and takes apart byte blocks with the least significant byte first. Floats travel as bit
 * patterns through the 32-bit integer functions, and the read position stops at the end, so a
 * short block yields zeros.
 */
#include "config/byte_io.h"

#include <bit>
#include <cstring>

namespace tessaly {

void byte_writer::put_int32(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<char>((bits >> shift) & 0xffu));
}

void byte_writer::put_float(float value) { put_int32(static_cast<int32_t>(std::bit_cast<uint32_t>(value))); }

void byte_writer::put_bytes(const void* data, std::size_t count) {
    bytes_.append(static_cast<const char*>(data), count);
}

uint32_t byte_reader::get_uint32() {
    // A partial field is dropped whole: with 3 bytes left the position jumps to the end and later
    // reads give 0 too.
    if (remaining() < 4) {
        ran_out_ = true;
        position_ = bytes_.size();
        return 0;
    }
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<uint32_t>(static_cast<unsigned char>(bytes_[position_ + i])) << (8 * i);
    position_ += 4;
    return bits;
}

int32_t byte_reader::get_int32() { return static_cast<int32_t>(get_uint32()); }

float byte_reader::get_float() { return std::bit_cast<float>(get_uint32()); }

void byte_reader::get_bytes(void* out, std::size_t count) {
    const std::size_t available = count <= remaining() ? count : remaining();
    if (available < count) ran_out_ = true;
    // An empty block's data() may be null, which memcpy must not receive.
    if (available > 0) std::memcpy(out, bytes_.data() + position_, available);
    std::memset(static_cast<char*>(out) + available, 0, count - available);
    position_ += available;
}

}  // namespace tessaly
