/*
 * Writes a 25-byte name entry as JSON text or as hex, and reads either form back into the same
 * bytes. clean_text picks the form: it wants a zero byte, nothing but zeros after it, and UTF-8
 * before it, which well_formed_utf8 checks sequence by sequence through sequence_length. Reading
 * zeroes the entry first, so a short text ends in the zeros that clean_text asks for.
 */
#include "config/json_names.h"

#include <algorithm>
#include <cstring>

namespace tessaly {

namespace {

constexpr const char* hex_digits = "0123456789abcdef";

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The length of the UTF-8 sequence that starts at `i`, or 0 when none starts there.
std::size_t sequence_length(const std::string& text, std::size_t i) {
    const auto byte = [&text](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xbf;  // the second byte's range
    // Lead bytes 0xc0 and 0xc1 could only start overlong forms, and 0x80 to 0xbf are continuation
    // bytes, so both fall through to 0.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        if (lead == 0xe0) low = 0xa0;   // overlong below U+0800
        if (lead == 0xed) high = 0x9f;  // the surrogates
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0) low = 0x90;   // overlong below U+10000
        if (lead == 0xf4) high = 0x8f;  // above U+10FFFF
    } else {
        return 0;
    }
    // Has to come before the bytes after the lead are read, as the text may end inside the
    // sequence.
    if (i + length > text.size()) return 0;
    // Only the second byte has a narrowed range: ed a0 80, a surrogate, fails here because a0 is
    // above 9f.
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xbf) return 0;
    return length;
}

// Text up to the first zero byte, and only zero bytes after it.
bool clean_text(const char (&entry)[name_bytes]) {
    const char* end = static_cast<const char*>(std::memchr(entry, '\0', name_bytes));
    // Without a zero byte the entry is no C string, and json_name would read past its end.
    if (end == nullptr) return false;
    if (!std::all_of(end, entry + name_bytes, [](char c) { return c == '\0'; })) return false;
    return well_formed_utf8(std::string(entry, end));
}

constexpr const char* name_expected = "expected a text of at most 24 bytes, or {\"hex\": \"<50 hexadecimal digits>\"}";

}  // namespace

bool well_formed_utf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = sequence_length(text, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

json_document json_name(const char (&entry)[name_bytes]) {
    if (clean_text(entry)) return json_document(std::string(entry));
    std::string hex;
    for (const char c : entry) {
        const auto b = static_cast<unsigned char>(c);
        hex += hex_digits[b >> 4];
        hex += hex_digits[b & 0x0f];
    }
    return json_document{{"hex", hex}};
}

void read_json_name(const json_document& value, const std::string& path, char (&entry)[name_bytes]) {
    // The entry stays all zero when one of the checks below throws.
    std::memset(entry, 0, name_bytes);
    if (value.is_string()) {
        // The parser has already refused text that is not UTF-8.
        const std::string text = value.get<std::string>();
        // Counts bytes, not characters, and leaves room for the closing zero.
        if (text.size() > name_bytes - 1) throw json_field_error(path, "\"" + text + "\" is longer than 24 bytes");
        if (text.find('\0') != std::string::npos)
            throw json_field_error(path, "a text holds no zero byte; give such an entry in its hex form");
        std::memcpy(entry, text.data(), text.size());
        return;
    }
    if (!value.is_object()) throw json_field_error(path, name_expected);
    json_object_reader object(value, path);
    const json_document& hex = object.take("hex");
    object.finish();
    // A member that is not a string turns into an empty text and fails the length test.
    const std::string digits = hex.is_string() ? hex.get<std::string>() : std::string();
    const bool well_formed = digits.size() == 2 * name_bytes &&
                             std::all_of(digits.begin(), digits.end(), [](char c) { return hex_value(c) >= 0; });
    if (!well_formed) throw json_field_error(object.path_of("hex"), "expected 50 hexadecimal digits, the 25 bytes");
    // The first digit of a pair is the high half: 4a gives 4 * 16 + 10 = 74.
    for (int i = 0; i < name_bytes; ++i)
        entry[i] = static_cast<char>(hex_value(digits[2 * i]) * 16 + hex_value(digits[2 * i + 1]));
}

}  // namespace tessaly
