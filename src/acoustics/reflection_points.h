// Geometric reflection points: where the first-order reflection from each wall towards the
// listener strikes that wall, in the side elevation (x, z), the plan (x, y) and the front
// elevation (y, z). Values in metres along the wall.
#pragma once

#include "config/configuration.h"

namespace tessaly {

constexpr int reflection_planes = 3;
constexpr int plane_walls = 4;

// [source][plane][wall], wall fastest; planes 0 (x,z), 1 (x,y), 2 (y,z); walls 0 (a = 0),
// 1 (b = 0), 2 (a = Da), 3 (b = Db).
using reflection_point_table = float[max_sources][reflection_planes][plane_walls];

void find_reflection_points(float row[reflection_planes][plane_walls], const float source[3], const float listener[3],
                            const float room_dimensions[3]);

}  // namespace tessaly
