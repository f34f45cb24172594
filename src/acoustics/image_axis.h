// One axis of the image-source lattice: the distance component from the listener to an image
// and the image's absorption factor. Shared by the arrival list and the fast builder so that
// both place every image at bit-identical distances.
#pragma once

#include <cmath>

namespace tessaly {

// Series A starts with a reflection at the far wall (coordinate D) and includes the source
// itself as order 0; series B starts at the wall at coordinate 0 and has orders from 1.
enum class image_series { far_wall_first, near_wall_first };

// Component along the axis of the listener-to-image distance, room length `length`, source
// coordinate s and listener coordinate r.
inline float image_component(image_series series, int order, float length, float s, float r) {
    const float n = static_cast<float>(order);
    const bool even = order % 2 == 0;
    if (series == image_series::far_wall_first) return even ? (r - s) + n * length : (n + 1.0f) * length - r - s;
    return even ? (s - r) + n * length : r + s + (n - 1.0f) * length;
}

// Every reflection of a series is taken at the absorption of the wall where the series starts.
// pow(0, 0) is 1, so a fully absorbing wall leaves the direct sound whole.
inline float image_factor(float absorption, int order) {
    return std::pow(1.0f - absorption, static_cast<float>(order));
}

}  // namespace tessaly
