#include "display/offset_canvas.h"

namespace tessaly {

void offset_canvas::polyline(const int* xs, const int* ys, int count) {
    if (count <= 0) return;
    // The buffers keep their size from one curve of a paint to the next, so the paint
    // allocates only when a curve is longer than every one before it.
    moved_x_.assign(xs, xs + count);
    moved_y_.assign(ys, ys + count);
    for (int i = 0; i < count; ++i) {
        moved_x_[static_cast<std::size_t>(i)] += dx_;
        moved_y_[static_cast<std::size_t>(i)] += dy_;
    }
    target().polyline(moved_x_.data(), moved_y_.data(), count);
}

}  // namespace tessaly
