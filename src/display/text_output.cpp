#include "display/text_output.h"

#include <algorithm>
#include <string>

namespace tessaly {

int line_height(canvas& c) {
    const font_metrics m = c.metrics();
    return m.height + m.external_leading;
}

int separator_step(canvas& c) { return std::max(1, c.metrics().external_leading); }

void centred_title(canvas& c, text_cursor& cursor, std::string_view text, int left, int right,
                   int top) {
    const int width = c.text_extent(text).width;
    cursor.x = (left + right - width) / 2;
    cursor.y = top;
    c.text_out(cursor.x, cursor.y, text);
    cursor.y += line_height(c);
}

void flow_text(canvas& c, text_cursor& cursor, std::string_view text, int left_margin,
               int right_limit, int line_step) {
    std::string remaining(text.substr(0, flow_text_max_chars));
    while (!remaining.empty()) {
        // Give characters back from the end until the rest fits in what is left of the line.
        std::size_t fitting = remaining.size();
        int width = c.text_extent(remaining).width;
        while (fitting > 0 && width > right_limit - cursor.x) {
            --fitting;
            width = c.text_extent(std::string_view(remaining).substr(0, fitting)).width;
        }
        // A character wider than a whole line would otherwise be carried for ever: at the
        // left margin one character is always written.
        if (fitting == 0 && cursor.x <= left_margin) {
            fitting = 1;
            width = c.text_extent(std::string_view(remaining).substr(0, 1)).width;
        }
        if (fitting > 0) {
            const std::string_view line = std::string_view(remaining).substr(0, fitting);
            c.text_out(cursor.x, cursor.y, line);
            cursor.x += width;
        }
        remaining.erase(0, fitting);
        if (!remaining.empty()) {
            cursor.x = left_margin;
            cursor.y += line_step;
        }
    }
}

void separator_line(canvas& c, text_cursor& cursor, const pen& line_pen, int left, int right,
                    int step) {
    cursor.y += 3 * step;
    c.select_pen(line_pen);
    c.move_to(left, cursor.y);
    c.line_to(right, cursor.y);
    cursor.y += 3 * step;
}

}  // namespace tessaly
