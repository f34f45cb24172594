/*
 * Turns three floats into wrapped text, with marker values too large to be lengths replaced by a
 * word or by nothing.
 */
#include "views/coordinate_line.h"

namespace tessaly {

std::string coordinate_text(float value, length_units units) {
    // The larger limit has to be tested first. listener_marker equals it exactly, so it fails this
    // strict comparison and comes out as "listener".
    if (value > display_marker_blank) return "";
    if (value > display_marker_threshold) return "listener";
    return format_length(value, units);
}

void coordinate_line(canvas& c, text_cursor& cursor, std::string_view label, const float values[3],
                     const rectangle& area, int line_step, length_units units) {
    flow_text(c, cursor, label, area.left, area.right, line_step);
    for (int axis = 0; axis < 3; ++axis) {
        std::string text = coordinate_text(values[axis], units);
        if (axis < 2)
            text += ",";
        else
            text += units == length_units::metres ? " ) m" : " )";
        flow_text(c, cursor, text, area.left, area.right, line_step);
    }
}

}  // namespace tessaly
