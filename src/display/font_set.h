// The five fonts every view writes with, made from one base description: a set for the
// screen and, each time printing starts, a set for the printer.
#pragma once

#include "platform/canvas.h"

namespace tessaly {

constexpr int font_heading = 0;
constexpr int font_normal = 1;
constexpr int font_underlined = 2;
constexpr int font_small_rotated = 3;
constexpr int font_small = 4;
constexpr int fonts_per_set = 5;

constexpr int font_set_screen = 0;
constexpr int font_set_printer = 1;

constexpr int32_t weight_bold = 700;
constexpr int32_t escapement_upwards = 900;  // tenths of a degree

// The tallest font, in pixels, the program builds or accepts from colors.ini: far beyond any
// text the views draw, and as tall as the font engines render. Holding heights to it keeps
// the size ratios below within 32 bits.
constexpr int32_t max_font_height = 16384;

struct font_set {
    font_description font[fonts_per_set];
};

// Heading 29/22 of the base and bold; small ones 29/36 of it; integer division throughout,
// so the sizes step exactly as on the screen the layouts were designed on. A base height
// beyond max_font_height either way is taken as max_font_height.
font_set make_font_set(const font_description& base);

// Size of one screen pixel in millimetres that the printer conversion assumes.
constexpr double assumed_screen_pixel_mm = 0.2583333333333334;

// The screen description with its height carried over to a printer of the given vertical
// resolution (device units over the page height) and page height in millimetres, then
// scaled by the print settings' font scale. A height beyond 32 bits is held at their limit; a
// scale that is not a number gives the default height 0.
font_description printer_base_font(const font_description& screen, int vertical_resolution, int vertical_size_mm,
                                   float font_scale);

}  // namespace tessaly
