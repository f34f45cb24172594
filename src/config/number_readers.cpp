/*
 * Reads numbers from text in five grammars, with 0 for a text that holds no number. The two
 * readers of signed whole numbers share signed_digits, which stops growing past the 32-bit range,
 * and saturated, which then clamps. The others use from_chars, which takes no plus sign, so the
 * two readers of reals handle the sign by hand before calling it.
 */
#include "config/number_readers.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>

namespace tessaly {
namespace {

bool is_blank(char ch) { return ch == ' ' || ch == '\t'; }

int32_t saturated(long long value) {
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// Reads from `i` an optional sign and the digits after it, as far as they go; the value is
// held at the ends of the 32-bit range rather than wrapping round.
long long signed_digits(std::string_view text, std::size_t& i, bool& any_digit) {
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    any_digit = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        any_digit = true;
        // Once past 2147483647 the value stops growing but the digits are still consumed, so i
        // ends behind the number and nothing overflows: 99999999999 stops at 9999999999, which
        // saturated turns into 2147483647.
        if (value <= std::numeric_limits<int32_t>::max()) value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

std::size_t skip_blanks(std::string_view text, std::size_t i) {
    while (i < text.size() && is_blank(text[i])) ++i;
    return i;
}

}  // namespace

double leading_real(std::string_view text) {
    std::size_t i = text.find_first_not_of(" \t");
    if (i == std::string_view::npos) return 0.0;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') {
        negative = text[i] == '-';
        ++i;
    }
    // from_chars would take a minus itself, so without this test --5 would read as 5.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) return 0.0;
    double value = 0.0;
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (end == first) return 0.0;
    if (error == std::errc::result_out_of_range) {
        // Too small to hold reads as 0, too large as infinite: either fails a range check.
        const std::string_view digits(first, static_cast<std::size_t>(end - first));
        // from_chars leaves value untouched when the number is out of range, so the sign of the
        // exponent picks the result: 1e-400 gives 0, 1e400 infinity.
        const std::size_t e = digits.find_first_of("eE");
        const bool tiny = e != std::string_view::npos && e + 1 < digits.size() && digits[e + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return negative ? -value : value;
}

float leading_number(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t whole_start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    // The number is built again from its digits alone, so that from_chars sees no exponent: 1e3
    // reads as 1, .5 as 0.5 and 5. as 5.
    std::string number(text.substr(whole_start, i - whole_start));
    std::string fraction;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fraction_start = ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        fraction = text.substr(fraction_start, i - fraction_start);
    }
    if (number.empty() && fraction.empty()) return 0.0f;
    if (number.empty()) number.push_back('0');
    if (!fraction.empty()) {
        number.push_back('.');
        number += fraction;
    }
    float value = 0.0f;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // Too many digits for a real: too large when the whole part is not zero, else too small.
        const std::size_t point = number.find('.');
        // Without a point, point is npos and substr takes the whole text.
        const bool whole_part_zero = number.substr(0, point).find_first_not_of('0') == std::string::npos;
        value = whole_part_zero ? 0.0f : HUGE_VALF;
    }
    return negative ? -value : value;
}

long unsigned_number(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return 0;
    const std::size_t last = text.find_last_not_of(" \t");
    const std::string_view digits = text.substr(first, last - first + 1);
    uint32_t value = 0;
    // No sign is accepted here, and the digits must reach the end of the trimmed text: -1, 12x and
    // 4294967296 all read as 0.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return 0;
    return static_cast<long>(value);
}

int32_t leading_whole_number(std::string_view text) {
    std::size_t i = skip_blanks(text, 0);
    bool any_digit = false;
    // any_digit is not needed, since the value is 0 without digits; 12abc reads as 12.
    return saturated(signed_digits(text, i, any_digit));
}

int32_t whole_number(std::string_view text) {
    std::size_t i = skip_blanks(text, 0);
    bool any_digit = false;
    const long long value = signed_digits(text, i, any_digit);
    i = skip_blanks(text, i);
    // Unlike in leading_whole_number, the text must be used up: 12 with blanks around it reads as
    // 12, but 12x as 0.
    return any_digit && i == text.size() ? saturated(value) : 0;
}

}  // namespace tessaly
