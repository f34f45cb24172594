// A canvas that moves everything drawn through it by a fixed offset onto another canvas. The
// window draws its views through one so that text keeps a margin from the window's edges,
// while the views themselves keep drawing from (0, 0) as they do on a printed page.
#pragma once

#include <vector>

#include "platform/forwarding_canvas.h"

namespace tessaly {

class offset_canvas final : public forwarding_canvas {
public:
    offset_canvas(canvas& target, int dx, int dy) : forwarding_canvas(target), dx_(dx), dy_(dy) {}

    void move_to(int x, int y) override { target().move_to(x + dx_, y + dy_); }
    void line_to(int x, int y) override { target().line_to(x + dx_, y + dy_); }
    void polyline(const int* xs, const int* ys, int count) override;
    void draw_rectangle(const rectangle& r) override { target().draw_rectangle(moved(r)); }
    void fill_rectangle(const rectangle& r, const brush& b) override { target().fill_rectangle(moved(r), b); }

    void text_out(int x, int y, std::string_view text) override { target().text_out(x + dx_, y + dy_, text); }

private:
    rectangle moved(const rectangle& r) const { return {r.left + dx_, r.top + dy_, r.right + dx_, r.bottom + dy_}; }

    int dx_;
    int dy_;
    std::vector<int> moved_x_, moved_y_;
};

}  // namespace tessaly
