// The numbers the dialogs read from their edit boxes. Each grammar is the one its boxes have
// always had, and each is read with from_chars, which, unlike the C library's readers, does not
// follow the locale the window toolkit may set. No reader fails: a text without a number
// reads as 0, and the range checks of the dialogs then decide.
#pragma once

#include <cstdint>
#include <string_view>

namespace tessaly {

// The leading decimal real of a text, as the C library reads one: blanks skipped, an optional
// sign, digits with an optional point and exponent; anything after it is ignored. Too small to
// hold reads as 0, too large as infinite (the tolerance and the stereo ratios).
double leading_real(std::string_view text);

// The leading decimal number of a text without blanks: an optional sign, digits, an optional
// point and digits, no exponent; anything after it is ignored. Beyond a float it reads as
// infinite, below the smallest one as 0 (the numbers of a typed length).
float leading_number(std::string_view text);

// An unsigned whole number with blanks around it; any other text, or one too large for 32
// bits, reads as 0 (the iteration limit).
long unsigned_number(std::string_view text);

// Leading blanks, a sign and the digits up to the first other character; no digits read 0.
// The value is held at the ends of the 32-bit range rather than wrapping round (the loudspeaker
// counts).
int32_t leading_whole_number(std::string_view text);

// A whole number with blanks around it; a text that is not one reads 0. Held at the ends of
// the 32-bit range as leading_whole_number is (the woofer count, the controlling loudspeaker).
int32_t whole_number(std::string_view text);

}  // namespace tessaly
