// A canvas that asks, every few drawing calls, whether the job should go on, and once told no
// drops every further drawing call. A page of the Room view is thousands of calls; asking
// between them keeps the abort dialog answering while a page is drawn, not only between pages.
#pragma once

#include <functional>

#include "platform/forwarding_canvas.h"

namespace tessaly {

class abortable_canvas final : public forwarding_canvas {
public:
    // Drawing calls between two questions: often enough for a prompt Cancel, rare enough that
    // dispatching events costs nothing next to the drawing.
    static constexpr int calls_per_question = 64;

    abortable_canvas(canvas& target, const std::function<bool()>& keep_going)
        : forwarding_canvas(target), keep_going_(keep_going) {}

    bool cancelled() const { return cancelled_; }
    // Asks now, whatever the count.
    bool ask();

    // Only the calls that put ink on the page stop after a cancel: pens, fonts, alignment and
    // measuring go on, for the views lay out by them and they send nothing.
    void move_to(int x, int y) override {
        if (drawing()) forwarding_canvas::move_to(x, y);
    }
    void line_to(int x, int y) override {
        if (drawing()) forwarding_canvas::line_to(x, y);
    }
    void polyline(const int* xs, const int* ys, int count) override {
        if (drawing()) forwarding_canvas::polyline(xs, ys, count);
    }
    void draw_rectangle(const rectangle& r) override {
        if (drawing()) forwarding_canvas::draw_rectangle(r);
    }
    void fill_rectangle(const rectangle& r, const brush& b) override {
        if (drawing()) forwarding_canvas::fill_rectangle(r, b);
    }
    void text_out(int x, int y, std::string_view text) override {
        if (drawing()) forwarding_canvas::text_out(x, y, text);
    }

private:
    bool drawing();

    const std::function<bool()>& keep_going_;
    int calls_ = 0;
    bool cancelled_ = false;
};

}  // namespace tessaly
