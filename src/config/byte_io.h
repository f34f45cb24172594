// Little-endian byte writing and reading for the program's binary files (.roi, colors.ini,
// names.ini). Every field goes through here one by one, so the layout on disk never depends
// on how the compiler packs a structure or on the host's byte order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace tessaly {

class byte_writer {
public:
    void put_int32(int32_t value);
    void put_float(float value);  // IEEE-754 single precision, bit for bit
    void put_bytes(const void* data, std::size_t count);

    const std::string& bytes() const { return bytes_; }
    std::size_t size() const { return bytes_.size(); }

private:
    std::string bytes_;
};

// Reads fields in order from a block of bytes. Reading past the end yields zeros and marks
// the reader as exhausted, so a caller can read a whole layout and test once at the end.
class byte_reader {
public:
    explicit byte_reader(std::string_view bytes) : bytes_(bytes) {}

    int32_t get_int32();
    float get_float();
    // Copies `count` bytes; what lies beyond the end is filled with zeros.
    void get_bytes(void* out, std::size_t count);

    // True once any read wanted more bytes than were left.
    bool ran_out() const { return ran_out_; }
    std::size_t position() const { return position_; }
    std::size_t remaining() const { return bytes_.size() - position_; }

private:
    uint32_t get_uint32();

    std::string_view bytes_;
    std::size_t position_ = 0;
    bool ran_out_ = false;
};

// A fixed-width text field read from a file ends within its bytes: a field without its
// terminating NUL would be read as text past its end.
template <std::size_t bytes>
bool name_terminated(const char (&field)[bytes]) {
    return std::memchr(field, '\0', bytes) != nullptr;
}

}  // namespace tessaly
