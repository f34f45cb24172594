/*
 * Lays out a page from top to bottom with one shared text cursor: heading, description, rule,
 * notices, closing rule. Each step starts at the height the cursor has reached, so the drawing
 * calls depend on their order.
 */
#include "views/startup_view.h"

#include "display/text_output.h"

namespace tessaly {

const char* const startup_heading = "Welcome to Tessaly";
const char* const startup_description =
    "A program to achieve optimum acoustical design of music listening rooms and home theaters";
const char* const startup_notices[startup_notice_count] = {
    "Tessaly",
    "Version 1.0",
    ("Finds the loudspeaker and listener positions with the smoothest bass response in a "
     "rectangular room"),
};

void draw_startup_view(const view_context& v) {
    canvas& c = v.target;
    const rectangle& r = v.area;
    text_cursor& cursor = v.cursor;
    const pen& rule = v.colours.text_pen;

    v.select(font_heading);
    centred_title(c, cursor, startup_heading, r.left, r.right, r.top);

    v.select(font_normal);
    // Measured only after the normal font is selected, because the heading's font would give
    // different spacing.
    const int h = line_height(c);
    const int s = separator_step(c);

    const int description_width = c.text_extent(startup_description).width;
    // Text that fits is centred: 500 pixels between 0 and 800 start at 150. Wider text would start
    // left of the area, so it is wrapped instead.
    if (description_width <= r.right - r.left) {
        cursor.x = (r.left + r.right - description_width) / 2;
        c.text_out(cursor.x, cursor.y, startup_description);
    } else {
        cursor.x = r.left;
        flow_text(c, cursor, startup_description, r.left, r.right, h);
    }
    cursor.y += h;

    separator_line(c, cursor, rule, r.left, r.right, s);
    cursor.y += h;

    for (const char* notice : startup_notices) {
        cursor.x = r.left;
        flow_text(c, cursor, notice, r.left, r.right, h);
        cursor.y += h;
    }

    // Adds to the line step already made after the last notice.
    cursor.y += h;
    separator_line(c, cursor, rule, r.left, r.right, s);
}

}  // namespace tessaly
