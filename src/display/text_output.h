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
// to the next line.
void centred_title(canvas& c, text_cursor& cursor, std::string_view text, int left, int right,
                   int top);

// Writes `text` at the cursor, wrapping at the first character that no longer fits before
// `right_limit` (not at word boundaries); each new line starts at `left_margin`, `line_step`
// below the last. The cursor ends just after the last character written.
void flow_text(canvas& c, text_cursor& cursor, std::string_view text, int left_margin,
               int right_limit, int line_step);

// A horizontal rule in `line_pen` from left to right, 3 steps below the cursor; the cursor
// ends another 3 steps lower.
void separator_line(canvas& c, text_cursor& cursor, const pen& line_pen, int left, int right,
                    int step);

}  // namespace tessaly
