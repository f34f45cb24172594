/*
 * Derives fonts from one base description: a set varies only its height, weight, underline and
 * rotation, and the printer's base changes only the height.
 */
#include "display/font_set.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tessaly {

font_set make_font_set(const font_description& given) {
    font_description base = given;
    base.height = std::clamp(base.height, -max_font_height, max_font_height);
    font_set s;
    s.font[font_heading] = base;
    s.font[font_heading].weight = weight_bold;
    // Multiplied before dividing to keep the ratio; the division cuts towards zero, so -16 gives
    // -464 / 22 = -21.
    s.font[font_heading].height = base.height * 29 / 22;

    s.font[font_normal] = base;

    s.font[font_underlined] = base;
    s.font[font_underlined].underline = 1;

    s.font[font_small_rotated] = base;
    s.font[font_small_rotated].height = base.height * 29 / 36;
    s.font[font_small_rotated].escapement = escapement_upwards;
    s.font[font_small_rotated].orientation = escapement_upwards;

    s.font[font_small] = base;
    s.font[font_small].height = base.height * 29 / 36;
    return s;
}

font_description printer_base_font(const font_description& screen, int vertical_resolution, int vertical_size_mm,
                                   float font_scale) {
    font_description f = screen;
    if (vertical_size_mm <= 0) return f;  // a device without a size keeps the screen height
    const double units_per_mm = static_cast<double>(vertical_resolution) / vertical_size_mm;
    // Cut to whole units before and after scaling: at 24 units per mm, -16 becomes -99, and a
    // scale of 1.5 gives -148.
    const double converted = std::trunc(units_per_mm * screen.height * assumed_screen_pixel_mm);
    const double height = std::trunc(converted * font_scale);
    constexpr double largest = std::numeric_limits<int32_t>::max();
    // NaN is tested first because clamping would let it through to the cast.
    f.height = std::isnan(height) ? 0 : static_cast<int32_t>(std::clamp(height, -largest, largest));
    return f;
}

}  // namespace tessaly
