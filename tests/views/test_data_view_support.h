// What the Data view and error-graph tests draw with: the recording canvas, a colour scheme
// that tells every pen apart, the screen fonts from a 16-pixel base, the text cursor and the
// preferences, plus small readers of what was recorded.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "display/colour_set.h"
#include "display/font_set.h"
#include "display/preference_files.h"
#include "display/text_output.h"
#include "display/view_context.h"
#include "support/recording_canvas.h"

namespace tessaly::test {

constexpr int char_width = recorded_character_width;

inline scheme_colours distinct_colours() {
    scheme_colours c;
    c.background = rgb(255, 255, 255);
    c.worst = rgb(200, 0, 0);
    c.best = rgb(0, 160, 0);
    c.current = rgb(0, 0, 200);
    c.text = rgb(10, 10, 10);
    c.logo = rgb(90, 90, 90);
    c.grid = rgb(120, 120, 120);
    return c;
}

struct view_fixture {
    recording_canvas target;
    colour_set colours = make_color_scheme(distinct_colours());
    font_set fonts;
    text_cursor cursor;
    preference_flags preferences;

    explicit view_fixture(int metric_units = 1) {
        font_description base;
        base.height = -16;
        fonts = make_font_set(base);
        preferences.metric_units = metric_units;
    }
    view_context context(const rectangle& area) {
        return view_context{target, area, colours, fonts, cursor, preferences};
    }
};

// Every piece written with its reference point on line y, joined in the order written.
inline std::string line_at(const recording_canvas& r, int y) {
    std::string joined;
    for (const recorded_text& t : r.texts())
        if (t.y == y) joined += t.text;
    return joined;
}

// The lines written, top to bottom, each joined from its pieces.
inline std::vector<std::string> written_lines(const recording_canvas& r) {
    std::vector<int> ys;
    for (const recorded_text& t : r.texts())
        if (ys.empty() || ys.back() != t.y) ys.push_back(t.y);
    std::vector<std::string> lines;
    for (int y : ys) lines.push_back(line_at(r, y));
    return lines;
}

// The first piece written with exactly this text.
inline std::optional<recorded_text> find(const recording_canvas& r, std::string_view text) {
    for (const recorded_text& t : r.texts())
        if (t.text == text) return t;
    return std::nullopt;
}

inline std::vector<canvas_call> polylines(const recording_canvas& r) {
    std::vector<canvas_call> found;
    for (const canvas_call& c : r.calls())
        if (c.op == canvas_op::polyline) found.push_back(c);
    return found;
}

// The straight lines drawn with move-to and line-to, without the segments of polylines.
inline std::vector<recorded_line> straight_lines(const recording_canvas& r) {
    std::vector<recorded_line> found;
    for (const canvas_call& c : r.calls())
        if (c.op == canvas_op::line_to) found.push_back({c.from_x, c.from_y, c.x, c.y, c.pen_value});
    return found;
}

}  // namespace tessaly::test
