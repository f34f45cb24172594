/*
 * Turns stored colours into the pens and brushes of three display schemes. build fills the array,
 * each scheme at the index of its own constant, and operator[] then hands out references into it.
 * build must run before the schemes are used, and again after a stored colour changes, because the
 * pens hold copies of the colours.
 */
#include "display/colour_set.h"

namespace tessaly {

colour_set make_color_scheme(const scheme_colours& c) {
    colour_set s;
    s.background_colour = c.background;
    s.text_colour = c.text;
    s.background_brush = brush{c.background};
    s.text_pen = pen{pen_style::solid, c.text};
    s.worst_pen = pen{pen_style::solid, c.worst};
    s.best_pen = pen{pen_style::solid, c.best};
    s.current_pen = pen{pen_style::solid, c.current};
    s.logo_pen = pen{pen_style::solid, c.logo};
    s.logo_brush = brush{c.logo};
    s.grid_pen = pen{pen_style::dotted, c.grid};
    return s;
}

colour_set make_monochrome_scheme(int32_t scheme) {
    // Any value other than scheme_white_on_black gives black on white.
    const bool white_on_black = scheme == scheme_white_on_black;
    const colour back = white_on_black ? colour_black : colour_white;
    const colour fore = white_on_black ? colour_white : colour_black;
    colour_set s;
    s.background_colour = back;
    s.text_colour = fore;
    s.background_brush = brush{back};
    s.text_pen = pen{pen_style::solid, fore};
    s.worst_pen = pen{pen_style::dashed, fore};
    s.best_pen = pen{pen_style::solid, fore};
    s.current_pen = pen{pen_style::dotted, fore};
    s.logo_pen = pen{pen_style::solid, back};
    s.logo_brush = brush{back};
    s.grid_pen = pen{pen_style::dotted, fore};
    return s;
}

void colour_sets::build(const scheme_colours& stored) {
    scheme[scheme_color] = make_color_scheme(stored);
    scheme[scheme_white_on_black] = make_monochrome_scheme(scheme_white_on_black);
    scheme[scheme_black_on_white] = make_monochrome_scheme(scheme_black_on_white);
}

// An index outside 0 to 2 falls back to the "Color" scheme, so a bad value never reads past the
// array.
const colour_set& colour_sets::operator[](int32_t display_scheme) const {
    if (display_scheme < 0 || display_scheme >= scheme_count) return scheme[scheme_color];
    return scheme[display_scheme];
}

}  // namespace tessaly
