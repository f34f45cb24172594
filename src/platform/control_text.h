// How a dialog control holds the program's byte strings. The program's texts are UTF-8; a text
// that is not (bytes typed into an old name list, say) is taken as Latin-1 rather than mangled,
// so every control holds valid UTF-8. A length limit counts characters as the window's text
// fields count them, in UTF-16 units: a character beyond U+FFFF counts two.
#pragma once

#include <string>
#include <string_view>

namespace tessaly {

bool is_valid_utf8(std::string_view text);

// `text` as a control holds it: unchanged when it is UTF-8, else each byte a Latin-1 character.
std::string as_control_text(std::string_view text);

// The first `characters` UTF-16 units of the UTF-8 `text`, never splitting a character.
std::string cut_to_limit(const std::string& text, int characters);

// A static text shows "&" as the underline of the next letter, so the marks are taken out
// ("&&" stays one "&"; a "&" at the very end stays).
std::string without_mnemonics(std::string_view text);

}  // namespace tessaly
