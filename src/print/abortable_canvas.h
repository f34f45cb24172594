// A canvas that asks, every few drawing calls, whether the job should go on, and once told no
// drops every further drawing call. A page of the Room view is thousands of calls; asking
// between them keeps the abort dialog answering while a page is drawn, not only between pages.
#pragma once

#include <functional>

#include "platform/canvas.h"

namespace tessaly {

class abortable_canvas final : public canvas {
public:
    // Drawing calls between two questions: often enough for a prompt Cancel, rare enough that
    // dispatching events costs nothing next to the drawing.
    static constexpr int calls_per_question = 64;

    abortable_canvas(canvas& target, const std::function<bool()>& keep_going)
        : target_(target), keep_going_(keep_going) {}

    bool cancelled() const { return cancelled_; }
    // Asks now, whatever the count.
    bool ask();

    void select_pen(const pen& p) override { target_.select_pen(p); }
    void select_brush(const brush& b) override { target_.select_brush(b); }
    void select_font(const font_description& f) override { target_.select_font(f); }
    void set_text_colour(colour c) override { target_.set_text_colour(c); }
    colour text_colour() const override { return target_.text_colour(); }

    void move_to(int x, int y) override {
        if (drawing()) target_.move_to(x, y);
    }
    void line_to(int x, int y) override {
        if (drawing()) target_.line_to(x, y);
    }
    void polyline(const int* xs, const int* ys, int count) override {
        if (drawing()) target_.polyline(xs, ys, count);
    }
    void draw_rectangle(const rectangle& r) override {
        if (drawing()) target_.draw_rectangle(r);
    }
    void fill_rectangle(const rectangle& r, const brush& b) override {
        if (drawing()) target_.fill_rectangle(r, b);
    }
    void set_text_align(text_align_vertical v, text_align_horizontal h) override { target_.set_text_align(v, h); }
    void text_out(int x, int y, std::string_view text) override {
        if (drawing()) target_.text_out(x, y, text);
    }
    // Measuring goes on after a cancel: the views lay out by it, and it sends nothing.
    text_size text_extent(std::string_view text) override { return target_.text_extent(text); }
    font_metrics metrics() override { return target_.metrics(); }

private:
    bool drawing();

    canvas& target_;
    const std::function<bool()>& keep_going_;
    int calls_ = 0;
    bool cancelled_ = false;
};

}  // namespace tessaly
