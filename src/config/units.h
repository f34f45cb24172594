// Lengths to and from the text the user sees: metres, or feet and inches.
#pragma once

#include <string>
#include <string_view>

namespace tessaly {

enum class length_units { feet_and_inches = 0, metres = 1 };

// Decimal text of a real with `digits` significant digits: fixed notation for decimal
// exponents from -4 to digits - 1, else d.dddE+nnn; trailing zeros of the fraction dropped.
std::string real_text(double value, int digits);

// Metres with 4 significant digits (5 from 10 m up and for negative values), or feet and
// inches to the nearest tenth of an inch, as 14'0" (no unit is written for metres).
std::string format_length(float metres, length_units units);

struct parsed_length {
    float metres;
    int ok;  // 1 read, -1 unreadable (metres is then meaningless)
};
// Spaces are ignored. Metres: the leading decimal number (none reads as 0). Feet and inches:
// the first number is feet and the second inches, a bare number is feet and one followed only
// by the inch mark is inches.
parsed_length parse_length(std::string_view text, length_units units);

// Dialogs read at most this many characters of a length from an edit box.
constexpr int length_field_chars = 9;

}  // namespace tessaly
