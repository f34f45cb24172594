#include "acoustics/reflection_points.h"

#include <cmath>

namespace tessaly {

namespace {

// In-plane axes (a, b) of the side elevation, the plan and the front elevation.
constexpr int plane_axes[reflection_planes][2] = {{0, 2}, {0, 1}, {1, 2}};

// The image is kept this far off the listener's a coordinate, so the ray from it to the
// listener always has a finite slope.
constexpr float min_image_offset_m = 0.000001f;

}  // namespace

void find_reflection_points(float row[reflection_planes][plane_walls], const float source[3], const float listener[3],
                            const float room_dimensions[3]) {
    for (int p = 0; p < reflection_planes; ++p) {
        const int a = plane_axes[p][0], b = plane_axes[p][1];
        const float da = room_dimensions[a], db = room_dimensions[b];
        const float ra = listener[a], rb = listener[b];
        for (int w = 0; w < plane_walls; ++w) {
            float ia = source[a], ib = source[b];
            // Walls 0 and 2 lie across a, walls 1 and 3 across b; 0 and 1 at the origin.
            if (w == 0) ia = -ia;
            if (w == 1) ib = -ib;
            if (w == 2) ia = 2.0f * da - ia;
            if (w == 3) ib = 2.0f * db - ib;
            if (std::fabs(ia - ra) < min_image_offset_m) ia = ra + min_image_offset_m;
            const float slope = (ib - rb) / (ia - ra);
            const float intercept = ib - slope * ia;
            float value = 0.0f;
            switch (w) {
                case 0:
                    value = intercept;
                    break;
                case 1:
                    value = -intercept / slope;
                    break;
                case 2:
                    value = slope * da + intercept;
                    break;
                default:
                    value = (db - intercept) / slope;
                    break;
            }
            row[p][w] = value;
        }
    }
}

}  // namespace tessaly
