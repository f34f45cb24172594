// A canvas that records every call, for asserting what a view drew. Its font metrics are
// fixed and simple so that geometry can be worked out by hand:
//   - every character is 8 pixels wide (characters, not bytes: UTF-8 counts once), or half
//     the cell height once set_width_follows_height(true) is called;
//   - the cell height is |font height|, or 16 for a font of height 0;
//   - the ascent is 3/4 of the cell height (integer division), the descent the rest;
//   - the external leading is 0 unless set_external_leading() says otherwise;
//   - text_extent(t) = {8 * characters of t, cell height}.
// Rotation does not change the metrics, as with a real rotated font.
#pragma once

#include <string>
#include <vector>

#include "platform/canvas.h"

namespace tessaly {

inline constexpr int recorded_character_width = 8;
inline constexpr int recorded_default_height = 16;

enum class canvas_op {
    select_pen,
    select_brush,
    select_font,
    set_text_colour,
    move_to,
    line_to,
    polyline,
    draw_rectangle,
    fill_rectangle,
    set_text_align,
    text_out
};

// One call and the state it was made in.
struct canvas_call {
    canvas_op op;
    int x = 0, y = 0;            // move_to / line_to target, text_out reference point
    int from_x = 0, from_y = 0;  // line_to start (the current position before it)
    rectangle rect{0, 0, 0, 0};
    std::vector<int> xs, ys;  // polyline
    std::string text;
    pen pen_value{};
    brush brush_value{};
    font_description font{};
    colour text_colour = 0;
    text_align_vertical align_v = text_align_vertical::top;
    text_align_horizontal align_h = text_align_horizontal::left;
};

struct recorded_line {
    int x0, y0, x1, y1;
    pen pen_value;
};

struct recorded_text {
    int x, y;
    std::string text;
    font_description font;
    colour text_colour;
    text_align_vertical align_v;
    text_align_horizontal align_h;
};

struct recorded_rectangle {
    rectangle rect;
    pen pen_value;      // outline (draw_rectangle only)
    brush brush_value;  // fill
    bool outlined;      // draw_rectangle (true) or fill_rectangle (false)
};

class recording_canvas : public canvas {
public:
    void select_pen(const pen& p) override;
    void select_brush(const brush& b) override;
    void select_font(const font_description& f) override;
    void set_text_colour(colour c) override;
    colour text_colour() const override { return text_colour_; }

    void move_to(int x, int y) override;
    void line_to(int x, int y) override;
    void polyline(const int* xs, const int* ys, int count) override;
    void draw_rectangle(const rectangle& r) override;
    void fill_rectangle(const rectangle& r, const brush& b) override;

    void set_text_align(text_align_vertical v, text_align_horizontal h) override;
    void text_out(int x, int y, std::string_view text) override;
    text_size text_extent(std::string_view text) override;
    font_metrics metrics() override;

    void set_external_leading(int leading) { external_leading_ = leading; }
    // Characters as wide as half the cell is high, roughly a real proportional font: widths
    // then grow with the font, as a page composed at a large print size needs.
    void set_width_follows_height(bool follows) { width_follows_height_ = follows; }

    const std::vector<canvas_call>& calls() const { return calls_; }
    // Every segment drawn, line_to and polylines alike, in order.
    std::vector<recorded_line> lines() const;
    std::vector<recorded_text> texts() const;
    std::vector<recorded_rectangle> rectangles() const;
    // The texts alone, in the order written.
    std::vector<std::string> text_strings() const;
    bool wrote(const std::string& text) const;
    void clear() { calls_.clear(); }

    const pen& current_pen() const { return pen_; }
    const brush& current_brush() const { return brush_; }
    const font_description& current_font() const { return font_; }
    int x() const { return x_; }
    int y() const { return y_; }

    static int characters(std::string_view text);

private:
    canvas_call call(canvas_op op) const;

    std::vector<canvas_call> calls_;
    pen pen_{};
    brush brush_{rgb(255, 255, 255)};
    font_description font_{};
    colour text_colour_ = 0;
    text_align_vertical align_v_ = text_align_vertical::top;
    text_align_horizontal align_h_ = text_align_horizontal::left;
    int x_ = 0, y_ = 0;
    int external_leading_ = 0;
    bool width_follows_height_ = false;
};

}  // namespace tessaly
