// What every view is drawn with: the target canvas and the rectangle to fill, the scheme's
// colours, the chosen font set (screen or printer), the shared text cursor and the
// preference flags. Painting hands the back buffer and the screen set; printing a page and
// the printer set.
#pragma once

#include "display/colour_set.h"
#include "display/font_set.h"
#include "display/preference_files.h"
#include "display/text_output.h"
#include "platform/canvas.h"

namespace tessaly {

struct view_context {
    canvas& target;
    rectangle area;
    const colour_set& colours;
    const font_set& fonts;
    text_cursor& cursor;
    const preference_flags& preferences;

    void select(int font_index) const { target.select_font(fonts.font[font_index]); }
};

}  // namespace tessaly
