#include "config/units.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "config/number_readers.h"

namespace tessaly {

namespace {

constexpr char foot_mark = '\'';
constexpr char inch_mark = '"';
constexpr std::string_view metric_characters = "-+0123456789.";

// The conversion factors of the feet-and-inches form, as the 32-bit reals the arithmetic is
// done in; doing it in double would shift the rounding of values such as 3.048 m.
constexpr float millimetres_per_metre = 1000.0f;
constexpr float inches_per_millimetre = 0.03937007874015748f;
constexpr float feet_per_inch = 0.08333333333333333f;
constexpr float inches_per_foot = 12.0f;
constexpr float millimetres_per_inch = 25.4f;
constexpr float metres_per_millimetre = 0.001f;

void remove_trailing_fraction_zeros(std::string& text) {
    if (text.find('.') == std::string::npos) return;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
}

std::string fixed_text(double value, int decimals) {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    remove_trailing_fraction_zeros(text);
    return text;
}

// Mantissa with `digits` significant digits, then "E", the sign and a three-digit exponent.
std::string exponent_text(double value, int digits) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*E", digits - 1, value);
    std::string text = buffer;
    const std::size_t e = text.find('E');
    std::string mantissa = text.substr(0, e);
    const int exponent = std::atoi(text.c_str() + e + 1);
    remove_trailing_fraction_zeros(mantissa);
    std::snprintf(buffer, sizeof buffer, "E%c%03d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return mantissa + buffer;
}

bool only_characters_of(std::string_view text, std::string_view allowed) {
    return text.find_first_not_of(allowed) == std::string_view::npos;
}

}  // namespace

std::string real_text(double value, int digits) {
    if (value == 0.0) return "0";
    if (!std::isfinite(value)) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%g", value);
        return buffer;
    }
    if (digits < 1) digits = 1;
    const double logarithm = std::log10(std::fabs(value));
    const int e = static_cast<int>(std::trunc(logarithm));
    if (e >= -4 && e < digits) {
        // A magnitude below 1 has e one too high for its first significant digit (0.05 gives
        // -1, not -2), hence the different count of decimals.
        const int decimals = logarithm >= 0.0 ? digits - (e + 1) : digits - e;
        return fixed_text(value, decimals);
    }
    return exponent_text(value, digits);
}

std::string format_length(float metres, length_units units) {
    if (units == length_units::metres) return real_text(metres, (metres >= 10.0f || metres < 0.0f) ? 5 : 4);

    const bool negative = metres < 0.0f;
    const float magnitude = negative ? -metres : metres;
    const float inches = magnitude * millimetres_per_metre * inches_per_millimetre;
    // Feet stay a real: a length read unchecked from a file may exceed any integer.
    float feet = std::trunc(inches * feet_per_inch);
    float rest = inches - feet * inches_per_foot;
    const float tenths = std::trunc(rest * 10.0f + 0.5f);
    rest = tenths * 0.1f;
    // Rounding to tenths can carry a hair under twelve inches up to a whole foot.
    if (rest == inches_per_foot) {
        rest = 0.0f;
        feet += 1.0f;
    }
    char feet_text[64];
    std::snprintf(feet_text, sizeof feet_text, "%.0f", feet);
    std::string text = negative ? "-" : "";
    text += feet_text;
    text += foot_mark;
    text += real_text(rest, rest >= 10.0f ? 3 : 4);
    text += inch_mark;
    return text;
}

parsed_length parse_length(std::string_view typed, length_units units) {
    std::string text;
    for (const char c : typed)
        if (c != ' ') text += c;

    if (units == length_units::metres) {
        if (!only_characters_of(text, metric_characters)) return {0.0f, -1};
        return {leading_number(text), 1};
    }

    float sign = 1.0f;
    if (!text.empty() && text.front() == '-') {
        sign = -1.0f;
        text.erase(0, 1);
    }
    if (!only_characters_of(text, "-+0123456789.'\"")) return {0.0f, -1};
    const bool has_foot = text.find(foot_mark) != std::string::npos;
    const bool has_inch = text.find(inch_mark) != std::string::npos;
    if (!has_foot) {
        if (!has_inch)
            text += "'0";  // a bare number is feet
        else
            text.insert(0, "0'");  // a number with only an inch mark is inches
    }
    if (text.find(inch_mark) == std::string::npos) text += inch_mark;

    // Whichever mark comes first closes the feet, so the first number is always feet.
    const std::size_t first_mark = text.find_first_of("'\"");
    const std::size_t second_mark = text.find_first_of("'\"", first_mark + 1);
    const std::string_view all = text;
    const std::string_view feet_text = all.substr(0, first_mark);
    const std::string_view inches_text = second_mark == std::string::npos
                                             ? all.substr(first_mark + 1)
                                             : all.substr(first_mark + 1, second_mark - first_mark - 1);
    const float feet = leading_number(feet_text) * sign;
    const float inches = leading_number(inches_text) * sign;
    return {(feet * inches_per_foot + inches) * millimetres_per_inch * metres_per_millimetre, 1};
}

}  // namespace tessaly
