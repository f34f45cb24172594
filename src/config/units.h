// Lengths to and from the text the user sees: metres, or feet and inches.
#pragma once

#include <string>
#include <string_view>

namespace tessaly {

enum class length_units { feet_and_inches = 0, metres = 1 };

// Decimal text of a real with `digits` significant digits.
std::string real_text(double value, int digits);

std::string format_length(float metres, length_units units);

struct parsed_length {
    float metres;
    int ok;  // 1 read, -1 unreadable (metres is then meaningless)
};
parsed_length parse_length(std::string_view text, length_units units);

// Dialogs read at most this many characters of a length from an edit box.
constexpr int length_field_chars = 9;

}  // namespace tessaly
