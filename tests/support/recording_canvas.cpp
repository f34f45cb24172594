/*
 * Turns drawing calls into a list that tests can query. Each selecting or drawing method takes a
 * snapshot of the current pen, brush, font, text colour, alignment and position through call(),
 * adds its own arguments and appends the result to calls_. The queries rebuild their answers from
 * that list each time, so clear() empties them while the selected state stays.
 */
#include "support/recording_canvas.h"

#include <algorithm>
#include <cstdlib>

namespace tessaly {

// from_x and from_y come from the current position, so a method that moves it must call this
// before changing x_ and y_.
canvas_call recording_canvas::call(canvas_op op) const {
    canvas_call c;
    c.op = op;
    c.pen_value = pen_;
    c.brush_value = brush_;
    c.font = font_;
    c.text_colour = text_colour_;
    c.align_v = align_v_;
    c.align_h = align_h_;
    c.from_x = x_;
    c.from_y = y_;
    return c;
}

// The new pen is stored before the snapshot, so the entry for the selection already shows it. The
// other state setters keep the same order.
void recording_canvas::select_pen(const pen& p) {
    pen_ = p;
    calls_.push_back(call(canvas_op::select_pen));
}

void recording_canvas::select_brush(const brush& b) {
    brush_ = b;
    calls_.push_back(call(canvas_op::select_brush));
}

void recording_canvas::select_font(const font_description& f) {
    font_ = f;
    calls_.push_back(call(canvas_op::select_font));
}

void recording_canvas::set_text_colour(colour c) {
    text_colour_ = c;
    calls_.push_back(call(canvas_op::set_text_colour));
}

void recording_canvas::move_to(int x, int y) {
    canvas_call c = call(canvas_op::move_to);
    c.x = x;
    c.y = y;
    calls_.push_back(c);
    x_ = x;
    y_ = y;
}

// After move_to(10, 20), line_to(30, 20) is recorded as running from 10,20 to 30,20; updating x_
// and y_ first would give a line of no length.
void recording_canvas::line_to(int x, int y) {
    canvas_call c = call(canvas_op::line_to);
    c.x = x;
    c.y = y;
    calls_.push_back(c);
    x_ = x;
    y_ = y;
}

// The current position is left alone, so a later line_to starts from where it was before the
// polyline. With a count of 0 or less the pointers are not read and the entry has no points.
void recording_canvas::polyline(const int* xs, const int* ys, int count) {
    canvas_call c = call(canvas_op::polyline);
    if (count > 0) {
        c.xs.assign(xs, xs + count);
        c.ys.assign(ys, ys + count);
    }
    calls_.push_back(c);
}

void recording_canvas::draw_rectangle(const rectangle& r) {
    canvas_call c = call(canvas_op::draw_rectangle);
    c.rect = r;
    calls_.push_back(c);
}

void recording_canvas::fill_rectangle(const rectangle& r, const brush& b) {
    canvas_call c = call(canvas_op::fill_rectangle);
    c.rect = r;
    // Replaces the brush in this entry only; brush_ keeps the selected one.
    c.brush_value = b;
    calls_.push_back(c);
}

void recording_canvas::set_text_align(text_align_vertical v, text_align_horizontal h) {
    align_v_ = v;
    align_h_ = h;
    calls_.push_back(call(canvas_op::set_text_align));
}

void recording_canvas::text_out(int x, int y, std::string_view text) {
    canvas_call c = call(canvas_op::text_out);
    c.x = x;
    c.y = y;
    c.text = std::string(text);
    calls_.push_back(c);
}

int recording_canvas::characters(std::string_view text) {
    // UTF-8 continuation bytes do not start a character.
    return static_cast<int>(std::count_if(text.begin(), text.end(),
                                          [](char ch) { return (static_cast<unsigned char>(ch) & 0xc0) != 0x80; }));
}

text_size recording_canvas::text_extent(std::string_view text) {
    const int height = metrics().height;
    // With the width following the height, a font height of -20 gives 10 per character, so "abc"
    // measures 30 by 20.
    const int character_width = width_follows_height_ ? height / 2 : recorded_character_width;
    return {character_width * characters(text), height};
}

font_metrics recording_canvas::metrics() {
    const int height = font_.height == 0 ? recorded_default_height : std::abs(font_.height);
    // Multiplying before dividing keeps the rounding small: a height of 15 gives an ascent of 45 /
    // 4 = 11.
    return {height, height * 3 / 4, external_leading_};
}

std::vector<recorded_line> recording_canvas::lines() const {
    std::vector<recorded_line> out;
    for (const canvas_call& c : calls_) {
        if (c.op == canvas_op::line_to) {
            out.push_back({c.from_x, c.from_y, c.x, c.y, c.pen_value});
        } else if (c.op == canvas_op::polyline) {
            // Starting at 1 pairs each point with the one before it, so n points give n - 1
            // segments and an empty or one-point polyline gives none.
            for (size_t i = 1; i < c.xs.size(); ++i) {
                out.push_back({c.xs[i - 1], c.ys[i - 1], c.xs[i], c.ys[i], c.pen_value});
            }
        }
    }
    return out;
}

std::vector<recorded_text> recording_canvas::texts() const {
    std::vector<recorded_text> out;
    for (const canvas_call& c : calls_) {
        if (c.op == canvas_op::text_out) out.push_back({c.x, c.y, c.text, c.font, c.text_colour, c.align_v, c.align_h});
    }
    return out;
}

std::vector<recorded_rectangle> recording_canvas::rectangles() const {
    std::vector<recorded_rectangle> out;
    for (const canvas_call& c : calls_) {
        if (c.op == canvas_op::draw_rectangle) out.push_back({c.rect, c.pen_value, c.brush_value, true});
        if (c.op == canvas_op::fill_rectangle) out.push_back({c.rect, c.pen_value, c.brush_value, false});
    }
    return out;
}

std::vector<std::string> recording_canvas::text_strings() const {
    std::vector<std::string> out;
    for (const canvas_call& c : calls_) {
        if (c.op == canvas_op::text_out) out.push_back(c.text);
    }
    return out;
}

// Compares whole text_out strings: after "Page 1" was written, wrote("Page") is false.
bool recording_canvas::wrote(const std::string& text) const {
    const std::vector<std::string> all = text_strings();
    return std::find(all.begin(), all.end(), text) != all.end();
}

}  // namespace tessaly
