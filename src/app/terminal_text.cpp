/*
 * Copies a string one UTF-8 sequence at a time, handing what may not go out as stored to an escape
 * function the caller picks. A sequence length of 0 marks a malformed byte, which is escaped alone
 * so that the walk resumes at the very next one. The terminal form supplies a writer of hex bytes.
 */
#include "app/terminal_text.h"

#include <cstdio>

namespace tessaly {

namespace {

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

bool is_c1_control(std::string_view text, std::size_t at, std::size_t length) {
    // U+0080 to U+009F are stored as C2 80 to C2 9F, so the upper bound suffices for a well-formed
    // pair.
    return length == 2 && static_cast<unsigned char>(text[at]) == 0xC2 &&
           static_cast<unsigned char>(text[at + 1]) <= 0x9F;
}

void write_hex_bytes(std::string& out, std::string_view bytes, unsigned) {
    for (const char b : bytes) {
        char buffer[8];
        // Without the inner cast a negative char would sign-extend, and byte E9 would no longer
        // print as \xe9.
        std::snprintf(buffer, sizeof buffer, "\\x%02x", static_cast<unsigned>(static_cast<unsigned char>(b)));
        out += buffer;
    }
}

}  // namespace

std::size_t utf8_sequence_length(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    // The second byte's range is narrower after some leads: that is what rules out overlong
    // forms (E0, F0), the surrogates (ED) and everything beyond U+10FFFF (F4).
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is malformed; this test must come before byte(1)
    // is read.
    if (text.size() - at < length) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (!continuation(byte(k))) return 0;
    return length;
}

std::string escaped_text(std::string_view text, escape_writer escape, std::string_view also_escaped) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        const std::size_t length = utf8_sequence_length(text, at);
        if (length == 0 || c < 0x20 || c == 0x7F || also_escaped.find(static_cast<char>(c)) != std::string_view::npos) {
            escape(out, text.substr(at, 1), c);
            ++at;
        } else if (is_c1_control(text, at, length)) {
            // C2 85 gives 0x85: for this lead the second byte equals the code point.
            escape(out, text.substr(at, 2), static_cast<unsigned char>(text[at + 1]));
            at += 2;
        } else {
            out.append(text, at, length);
            at += length;
        }
    }
    return out;
}

std::string terminal_text(std::string_view text) { return escaped_text(text, write_hex_bytes); }

}  // namespace tessaly
