// A canvas that moves everything drawn through it by a fixed offset onto another canvas. The
// window draws its views through one so that text keeps a margin from the window's edges,
// while the views themselves keep drawing from (0, 0) as they do on a printed page.
#pragma once

#include <vector>

#include "platform/canvas.h"

namespace tessaly {

class offset_canvas final : public canvas {
public:
    offset_canvas(canvas& target, int dx, int dy) : target_(target), dx_(dx), dy_(dy) {}

    void select_pen(const pen& p) override { target_.select_pen(p); }
    void select_brush(const brush& b) override { target_.select_brush(b); }
    void select_font(const font_description& f) override { target_.select_font(f); }
    void set_text_colour(colour c) override { target_.set_text_colour(c); }
    colour text_colour() const override { return target_.text_colour(); }

    void move_to(int x, int y) override { target_.move_to(x + dx_, y + dy_); }
    void line_to(int x, int y) override { target_.line_to(x + dx_, y + dy_); }
    void polyline(const int* xs, const int* ys, int count) override;
    void draw_rectangle(const rectangle& r) override { target_.draw_rectangle(moved(r)); }
    void fill_rectangle(const rectangle& r, const brush& b) override { target_.fill_rectangle(moved(r), b); }

    void set_text_align(text_align_vertical v, text_align_horizontal h) override { target_.set_text_align(v, h); }
    void text_out(int x, int y, std::string_view text) override { target_.text_out(x + dx_, y + dy_, text); }
    text_size text_extent(std::string_view text) override { return target_.text_extent(text); }
    font_metrics metrics() override { return target_.metrics(); }

private:
    rectangle moved(const rectangle& r) const { return {r.left + dx_, r.top + dy_, r.right + dx_, r.bottom + dy_}; }

    canvas& target_;
    int dx_;
    int dy_;
    std::vector<int> moved_x_, moved_y_;
};

}  // namespace tessaly
