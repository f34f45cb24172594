// The three display schemes and the pens and brushes each one draws with. Only the "Color"
// scheme takes its colours from the preference file; the two monochrome schemes are fixed.
#pragma once

#include <cstdint>

#include "platform/canvas.h"

namespace tessaly {

constexpr int32_t scheme_color = 0;
constexpr int32_t scheme_white_on_black = 1;
constexpr int32_t scheme_black_on_white = 2;
constexpr int scheme_count = 3;

constexpr colour colour_black = 0x000000;
constexpr colour colour_white = 0xFFFFFF;

// The seven user colours of the "Color" scheme, as colors.ini stores them.
struct scheme_colours {
    colour background = 0;
    colour worst = 0;
    colour best = 0;
    colour current = 0;
    colour text = 0;
    colour logo = 0;
    colour grid = 0;
};

// What one scheme draws with. In the monochrome schemes the logo is drawn in the background
// colour, which is how the wallpaper disappears there.
struct colour_set {
    colour background_colour = colour_white;
    colour text_colour = colour_black;
    brush background_brush{};
    pen text_pen{};
    pen worst_pen{};
    pen best_pen{};
    pen current_pen{};
    pen logo_pen{};
    brush logo_brush{};
    pen grid_pen{};
};

// The "Color" scheme from the stored colours: every pen solid except the dotted grid.
colour_set make_color_scheme(const scheme_colours& c);
// Scheme 1 or 2: worst dashed and current dotted so that they stay apart without colour.
colour_set make_monochrome_scheme(int32_t scheme);

// All three schemes, indexed by display_scheme.
struct colour_sets {
    colour_set scheme[scheme_count];
    // Rebuilds every object of every scheme from the stored colours.
    void build(const scheme_colours& stored);
    const colour_set& operator[](int32_t display_scheme) const;
};

}  // namespace tessaly
