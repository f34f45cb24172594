// Pixel helpers the graphic views share: metres, hertz and decibels become pixels through
// scales that a degenerate room or range can make huge, so every coordinate is clamped well
// inside int before it is truncated.
#pragma once

#include <algorithm>
#include <cmath>

#include "display/font_set.h"

namespace tessaly {

constexpr double pixel_limit = 1.0e7;

// Truncated toward zero as the layouts are written; NaN becomes 0.
inline int pixel(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::trunc(std::clamp(v, -pixel_limit, pixel_limit)));
}

// On the screen the graphic views end at this fraction of the rectangle's bottom (442 of 460
// pixels), leaving room under their lowest labels; a printed page is used to its bottom.
constexpr double screen_bottom_fraction = 442.0 * 0.002173913043478261;

inline int view_bottom_limit(int bottom, int font_set_index) {
    return font_set_index == font_set_screen ? pixel(bottom * screen_bottom_fraction) : bottom;
}

}  // namespace tessaly
