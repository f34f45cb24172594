// Everything the window draws with: the stored preferences, the objects made from them, the
// scheme shown and the text cursor. Made once at start; the pickers replace single parts.
#pragma once

#include <cstdint>

#include "display/colour_set.h"
#include "display/font_set.h"
#include "display/preference_files.h"
#include "display/text_output.h"

namespace tessaly {

constexpr int custom_colour_count = 16;

struct display_state {
    colour_file_contents stored;  // colors.ini as read or last changed
    colour_sets schemes;
    font_set font_sets[2];  // [font_set_screen], [font_set_printer] (made when printing starts)
    int32_t display_scheme = scheme_color;
    // The colour picker's custom colours: black at start, kept while the program runs.
    colour custom_colours[custom_colour_count] = {};
    text_cursor cursor;

    const colour_set& current() const { return schemes[display_scheme]; }
    // Remakes the pens, brushes and screen fonts from `stored`.
    void rebuild();
};

}  // namespace tessaly
