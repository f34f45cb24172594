#include "acoustics/reflection_points.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

constexpr int side_elevation = 0, plan = 1, front_elevation = 2;
constexpr int wall_a0 = 0, wall_b0 = 1, wall_a_far = 2, wall_b_far = 3;

struct point_case {
    const char* name;
    int plane, wall;
    float value_m;
};

// Plan of a 6 x 4 m room, source (1, 1), listener (3, 2), found by mirroring by hand:
// left wall image (1, -1), slope 1.5, intercept -2.5, x = 1.6667; front wall image (-1, 1),
// slope 0.25, intercept 1.25; rear wall image (11, 1), slope -1/8, y = 1.625; right wall
// image (1, 7), slope -2.5, x = 2.2.
const point_case expected_plan_points[] = {
    {"front_wall_y", plan, wall_a0, 1.25f},
    {"left_wall_x", plan, wall_b0, 1.6666667f},
    {"rear_wall_y", plan, wall_a_far, 1.625f},
    {"right_wall_x", plan, wall_b_far, 2.2f},
};

// The plan view of the 6 x 4 m room gives the four hand-mirrored points.
TEST(reflection_points, plan_of_a_6_by_4_room) {
    const float room[3] = {6.0f, 4.0f, 3.0f};
    const float source[3] = {1.0f, 1.0f, 1.0f};
    const float listener[3] = {3.0f, 2.0f, 1.5f};
    float row[reflection_planes][plane_walls] = {};
    find_reflection_points(row, source, listener, room);
    for (const auto& c : expected_plan_points) EXPECT_NEAR(row[c.plane][c.wall], c.value_m, 1e-5f) << c.name;
}

// The elevations use (x, z) and (y, z): the floor point of the side elevation lies where the
// ray from the floor image (x 1, z -1) to the listener (x 3, z 1.5) crosses z = 0.
TEST(reflection_points, elevations_use_their_own_axes) {
    const float room[3] = {6.0f, 4.0f, 3.0f};
    const float source[3] = {1.0f, 1.0f, 1.0f};
    const float listener[3] = {3.0f, 2.0f, 1.5f};
    float row[reflection_planes][plane_walls] = {};
    find_reflection_points(row, source, listener, room);
    EXPECT_NEAR(row[side_elevation][wall_b0], 1.0f + 2.0f * 1.0f / 2.5f, 1e-5f);
    // Front elevation, left wall (y = 0) image (-1, 1) to (2, 1.5): z at y = 0.
    EXPECT_NEAR(row[front_elevation][wall_a0], 1.0f + 0.5f * 1.0f / 3.0f, 1e-5f);
    // Every point lies within its wall for a source and listener inside the room.
    for (int w = 0; w < plane_walls; ++w) {
        EXPECT_GE(row[plan][w], 0.0f);
        EXPECT_LE(row[plan][w], 6.0f);
    }
}

// Source and listener at the same a: the image is shifted by 1e-6 m and the points on the
// b walls come out at the source's a coordinate.
TEST(reflection_points, shared_a_coordinate_gives_the_source_position) {
    const float room[3] = {6.0f, 4.0f, 3.0f};
    const float source[3] = {2.5f, 1.0f, 1.0f};
    const float listener[3] = {2.5f, 3.0f, 1.5f};
    float row[reflection_planes][plane_walls] = {};
    find_reflection_points(row, source, listener, room);
    EXPECT_NEAR(row[plan][wall_b0], 2.5f, 1e-4f);
    EXPECT_NEAR(row[plan][wall_b_far], 2.5f, 1e-4f);
}

}  // namespace
}  // namespace tessaly
