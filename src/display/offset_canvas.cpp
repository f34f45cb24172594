#include "display/offset_canvas.h"

#include <vector>

namespace tessaly {

void offset_canvas::polyline(const int* xs, const int* ys, int count) {
    // Curves are drawn a handful of times per second at most; a small copy per call is
    // cheaper than a second primitive on every canvas.
    if (count <= 0) return;
    std::vector<int> moved_x(xs, xs + count);
    std::vector<int> moved_y(ys, ys + count);
    for (int i = 0; i < count; ++i) {
        moved_x[static_cast<std::size_t>(i)] += dx_;
        moved_y[static_cast<std::size_t>(i)] += dy_;
    }
    target_.polyline(moved_x.data(), moved_y.data(), count);
}

}  // namespace tessaly
