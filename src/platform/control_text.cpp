/*
 * Turns the program's byte strings into text a control can hold, then trims that text.
 * cut_to_limit steps by lead bytes alone, so it expects text that as_control_text has already put
 * in order. Checking and cutting share sequence_length, which is at least 1 for whatever byte it
 * gets, so both loops move forward.
 */
#include "platform/control_text.h"

namespace tessaly {

namespace {

// Bytes of the UTF-8 sequence that `lead` starts (1 for a byte that starts none).
std::size_t sequence_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xe0) == 0xc0 && lead >= 0xc2) return 2;
    if ((lead & 0xf0) == 0xe0) return 3;
    if ((lead & 0xf8) == 0xf0 && lead <= 0xf4) return 4;
    return 1;
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = sequence_length(lead);
        // A length of 1 for a byte from 0x80 up means a stray continuation byte or one that starts
        // no sequence, such as 0xC0.
        if (length == 1 && lead >= 0x80) return false;
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

std::string as_control_text(std::string_view text) {
    if (is_valid_utf8(text)) return std::string(text);
    std::string out;
    out.reserve(text.size() * 2);
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out += c;
        } else {
            // Two bytes hold the eight bits: 0xE9 becomes 0xC3 0xA9.
            out += static_cast<char>(0xc0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3f));
        }
    }
    return out;
}

std::string cut_to_limit(const std::string& text, int characters) {
    if (characters <= 0) return {};
    const auto limit = static_cast<std::size_t>(characters);
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t length = sequence_length(static_cast<unsigned char>(text[i]));
        // With a limit of 3, "ab" and a four-byte character would need 4 units, so "ab" comes
        // back.
        const std::size_t width = length == 4 ? 2 : 1;
        if (units + width > limit) break;
        units += width;
        i += length;
    }
    return text.substr(0, i);
}

std::string without_mnemonics(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The character after the mark is copied unexamined, which keeps the second "&" of a pair.
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

}  // namespace tessaly
