// One line of three coordinates after a label, "label x, y, z ) m", shared by the Data view
// and the configuration reports.
#pragma once

#include <string>
#include <string_view>

#include "config/units.h"
#include "display/text_output.h"
#include "platform/canvas.h"

namespace tessaly {

// A value above this is not a length but a marker for the coordinate writer.
constexpr float display_marker_threshold = 100000.0f;
// Above this a marker is shown as nothing; at or below it as the word "listener".
constexpr float display_marker_blank = 1000000.0f;
// What the reports pass in place of a limit that is tied to the listener.
constexpr float listener_marker = 1000000.0f;

// The text of one coordinate: the marker rule, else the length in the given units.
std::string coordinate_text(float value, length_units units);

// Writes with flow_text, from the cursor, the label and the three values, each followed by
// "," for the first two and by " ) m" (metres) or " )" (feet and inches) after the third;
// lines wrap between the rectangle's left and right, `line_step` apart.
void coordinate_line(canvas& c, text_cursor& cursor, std::string_view label, const float values[3],
                     const rectangle& area, int line_step, length_units units);

}  // namespace tessaly
