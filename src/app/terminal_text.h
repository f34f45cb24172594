// Text from outside (loudspeaker names, paths, quoted file text) on its way to a terminal or
// into a JSON string: what could steer the terminal, or is not UTF-8 at all, is made visible.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tessaly {

// The length of the well-formed UTF-8 sequence that starts at `at` (1 to 4), or 0 when the
// byte there starts none: overlong forms, surrogates and code points above U+10FFFF are not
// well formed. `at` is less than text.size().
std::size_t utf8_sequence_length(std::string_view text, std::size_t at);

// Writes one piece that may not go out as stored: `bytes` are the piece as stored (one byte,
// or the two of a C1 control), `code_point` the character it stands for (a byte outside UTF-8
// read as Latin-1).
using escape_writer = void (*)(std::string& out, std::string_view bytes, unsigned code_point);

// `text` with each control (0x00 to 0x1F, 0x7F, U+0080 to U+009F), each byte that is not part
// of well-formed UTF-8, and each character of `also_escaped` (ASCII) written by `escape`; the
// rest as stored.
std::string escaped_text(std::string_view text, escape_writer escape, std::string_view also_escaped = {});

// `text` for a terminal: every byte escaped_text hands over written as \xNN (two lower-case
// hex digits), both bytes of a C1 control included.
std::string terminal_text(std::string_view text);

}  // namespace tessaly
