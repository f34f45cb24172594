// A canvas that passes every call on to another: the base of the canvases that change or watch
// a few calls on their way (moving them, dropping them after a cancel, remembering where ink
// went) and leave the rest alone.
#pragma once

#include "platform/canvas.h"

namespace tessaly {

class forwarding_canvas : public canvas {
public:
    explicit forwarding_canvas(canvas& target) : target_(target) {}

    void select_pen(const pen& p) override { target_.select_pen(p); }
    void select_brush(const brush& b) override { target_.select_brush(b); }
    void select_font(const font_description& f) override { target_.select_font(f); }
    void set_text_colour(colour c) override { target_.set_text_colour(c); }
    colour text_colour() const override { return target_.text_colour(); }

    void move_to(int x, int y) override { target_.move_to(x, y); }
    void line_to(int x, int y) override { target_.line_to(x, y); }
    void polyline(const int* xs, const int* ys, int count) override { target_.polyline(xs, ys, count); }
    void draw_rectangle(const rectangle& r) override { target_.draw_rectangle(r); }
    void fill_rectangle(const rectangle& r, const brush& b) override { target_.fill_rectangle(r, b); }

    void set_text_align(text_align_vertical v, text_align_horizontal h) override { target_.set_text_align(v, h); }
    void text_out(int x, int y, std::string_view text) override { target_.text_out(x, y, text); }
    text_size text_extent(std::string_view text) override { return target_.text_extent(text); }
    font_metrics metrics() override { return target_.metrics(); }

protected:
    canvas& target() { return target_; }

private:
    canvas& target_;
};

}  // namespace tessaly
