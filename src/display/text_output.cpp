#include "display/text_output.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace tessaly {

namespace {

// What one line takes of a text: the bytes written and the bytes used up, which include the
// spaces the line ends at.
struct line_piece {
    std::size_t shown = 0;
    std::size_t taken = 0;
};

std::size_t without_trailing_spaces(std::string_view text, std::size_t end) {
    while (end > 0 && text[end - 1] == ' ') --end;
    return end;
}

// The longest start of `text` no wider than `room` that ends where a line may end: at a
// space, after a comma, or at the end of the text (its trailing spaces with it).
line_piece longest_fitting_piece(canvas& c, std::string_view text, int room) {
    line_piece best;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        line_piece candidate;
        if (i == text.size())
            candidate = {i, i};
        else if (text[i] == ' ')
            candidate = {without_trailing_spaces(text, i), i + 1};
        else if (text[i] == ',')
            candidate = {i + 1, i + 1};
        else
            continue;
        if (candidate.shown == 0) continue;
        if (c.text_extent(text.substr(0, candidate.shown)).width > room) break;
        best = candidate;
    }
    return best;
}

// The end of the UTF-8 character that starts at `at`: a line is never cut inside one.
std::size_t character_end(std::string_view text, std::size_t at) {
    std::size_t end = at + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) ++end;
    return std::min(end, text.size());
}

// How many bytes of whole characters from the start of `text` fit in `room`.
std::size_t fitting_characters(canvas& c, std::string_view text, int room) {
    std::size_t fitting = 0;
    while (fitting < text.size()) {
        const std::size_t next = character_end(text, fitting);
        if (c.text_extent(text.substr(0, next)).width > room) break;
        fitting = next;
    }
    return fitting;
}

}  // namespace

int line_height(canvas& c) {
    const font_metrics m = c.metrics();
    return m.height + m.external_leading;
}

int separator_step(canvas& c) { return std::max(1, c.metrics().external_leading); }

void centred_title(canvas& c, text_cursor& cursor, std::string_view text, int left, int right, int top) {
    const int width = c.text_extent(text).width;
    cursor.y = top;
    if (width > right - left) {
        cursor.x = left;
        flow_text(c, cursor, text, left, right, line_height(c));
        cursor.x = left;
    } else {
        cursor.x = (left + right - width) / 2;
        c.text_out(cursor.x, cursor.y, text);
    }
    cursor.y += line_height(c);
}

font_description font_fitting(canvas& c, const font_description& font, std::string_view text, int width) {
    c.select_font(font);
    const int full = c.text_extent(text).width;
    if (full <= width || font.height == 0) return font;
    // The length of a text grows with its font's height: scaling the height by the ratio of
    // the widths nearly fits it, and a few steps down settle what rounding leaves over.
    const long long magnitude = std::min<long long>(std::llabs(font.height), std::numeric_limits<int>::max());
    const long long ratio_height = width > 0 ? magnitude * width / full : 1;
    font_description smaller = font;
    int height = static_cast<int>(std::clamp(ratio_height, 1LL, magnitude));
    for (;;) {
        smaller.height = font.height < 0 ? -height : height;
        c.select_font(smaller);
        if (height == 1 || c.text_extent(text).width <= width) return smaller;
        height -= std::max(1, height / 20);
    }
}

void flow_text(canvas& c, text_cursor& cursor, std::string_view text, int left_margin, int right_limit, int line_step) {
    std::string_view rest = text.substr(0, flow_text_max_chars);
    if (rest.find_first_not_of(' ') == std::string_view::npos) {
        cursor.x += c.text_extent(rest).width;
        return;
    }
    for (;;) {
        const int room = right_limit - cursor.x;
        line_piece piece = longest_fitting_piece(c, rest, room);
        if (piece.shown == 0 && cursor.x <= left_margin) {
            // Only a word longer than a whole line is cut inside, and at least one character
            // is written, so that a character wider than the line is not carried for ever.
            const std::size_t cut = std::max(fitting_characters(c, rest, room), character_end(rest, 0));
            piece = {cut, cut};
        }
        // With nothing that fits behind what the line already holds, the piece starts the next
        // line whole: a number continued on another line reads as two.
        if (piece.shown > 0) {
            c.text_out(cursor.x, cursor.y, rest.substr(0, piece.shown));
            const std::string_view after = rest.substr(piece.taken);
            if (after.find_first_not_of(' ') == std::string_view::npos) {
                // Trailing spaces still move the cursor, on this line: a text written next
                // continues after them, or finds no room and starts the next line.
                cursor.x += c.text_extent(rest).width;
                return;
            }
            rest = after;
        }
        cursor.x = left_margin;
        cursor.y += line_step;
        rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
        if (rest.empty()) return;
    }
}

void separator_line(canvas& c, text_cursor& cursor, const pen& line_pen, int left, int right, int step) {
    cursor.y += 3 * step;
    c.select_pen(line_pen);
    c.move_to(left, cursor.y);
    c.line_to(right, cursor.y);
    cursor.y += 3 * step;
}

}  // namespace tessaly
