// The print settings kept in names.ini between sessions.
#pragma once

#include <algorithm>
#include <cstdint>

namespace tessaly {

constexpr int printable_views = 7;  // 301 Data to 307 Error graph, in that order
constexpr int font_size_choices = 7;
constexpr int32_t font_size_wyswyg = 3;

struct print_settings {
    float font_scale = 1.0f;  // printer font height factor
    int32_t font_size_choice = font_size_wyswyg;
    int32_t print_flags[printable_views] = {1, 1, 1, 1, 1, 1, 1};
    int32_t print_colour_scheme = 0;
    int32_t only_best = 0;
};

// The printer font height factor of a font-size choice (0 "much smaller" to 6 "much
// larger"): a third of the choice, so that "WYSWYG" keeps the screen's physical size and
// "much larger" doubles it, except that "much smaller" gets half of "smaller" rather than no
// height at all. Single precision, as the settings store it. Printing computes the factor
// from the stored choice: files written before hold 0 beside "much smaller".
inline float print_font_scale(int32_t font_size_choice) {
    const int32_t choice = std::clamp(font_size_choice, 0, font_size_choices - 1);
    constexpr float third = 1.0f / 3.0f;
    if (choice == 0) return third * 0.5f;
    return static_cast<float>(choice) * third + (1.0f - third * 6.0f * 0.5f);
}

}  // namespace tessaly
