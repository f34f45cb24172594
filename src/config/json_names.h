// A name entry of the readable configuration file: the text when the 25 bytes hold well-formed
// UTF-8 followed only by zero bytes, otherwise the 25 bytes as {"hex": "<50 digits>"}, so that
// an entry cut inside a character or with bytes after its terminator keeps every byte.
#pragma once

#include <string>

#include "config/configuration.h"
#include "config/json_document.h"

namespace tessaly {

// Well-formed UTF-8: no stray or missing continuation bytes, no overlong forms, no surrogates,
// nothing above U+10FFFF.
bool well_formed_utf8(const std::string& text);

json_document json_name(const char (&entry)[name_bytes]);

// A text of at most 24 bytes without a zero byte, or the hex form with its 25 bytes.
void read_json_name(const json_document& value, const std::string& path, char (&entry)[name_bytes]);

}  // namespace tessaly
