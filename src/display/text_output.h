// The text cursor and the text helpers every view writes with. They assume the canvas is
// aligned top-left, as painting and printing leave it before a view is drawn.
#pragma once

#include <string_view>

#include "platform/canvas.h"

namespace tessaly {

// Shared by all views: a view places it, the helpers advance it.
struct text_cursor {
    int x = 0;
    int y = 0;
};

// flow_text never writes more than this many characters of a text.
constexpr int flow_text_max_chars = 255;

// Character height plus external leading of the selected font.
int line_height(canvas& c);
// The selected font's external leading, at least 1: the unit separator lines are spaced in.
int separator_step(canvas& c);

// Writes `text` centred between left and right with its top at `top`, then moves the cursor
// to the next line. A title wider than that space is wrapped between left and right instead,
// as flow_text does, so that neither end is lost.
void centred_title(canvas& c, text_cursor& cursor, std::string_view text, int left, int right, int top);

// Writes `text` at the cursor, wrapping before `right_limit` at a space or after a comma;
// each new line starts at `left_margin`, `line_step` below the last, without the spaces the
// line broke at. A piece that does not fit behind what the line already holds (written by an
// earlier call) starts the next line; only a word longer than a whole line is broken between
// characters. The cursor ends just after the last character written.
void flow_text(canvas& c, text_cursor& cursor, std::string_view text, int left_margin, int right_limit, int line_step);

// Selects `font`, or, when `text` would be wider than `width` in it, a smaller size of the
// same font in which it fits (down to a height of 1), and returns the font left selected.
// Upright or upward alike: the width is the text's length. A font of height 0 (the device's
// default size) has no size to scale and is kept.
font_description font_fitting(canvas& c, const font_description& font, std::string_view text, int width);

// A horizontal rule in `line_pen` from left to right, 3 steps below the cursor; the cursor
// ends another 3 steps lower.
void separator_line(canvas& c, text_cursor& cursor, const pen& line_pen, int left, int right, int step);

}  // namespace tessaly
