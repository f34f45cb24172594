// The minimum-distance and stereo-ratio constraints, the settle loop and the source check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "optimizer/constraints.h"
#include "optimizer/engine_test_rooms.h"
#include "optimizer/positions.h"
#include "optimizer/random_numbers.h"
#include "optimizer/run_state_codes.h"

namespace tessaly {
namespace {

using testing::open_room;
using testing::set_box;
using testing::stereo_pair_room;

float distance(const float* a, const float* b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

float ratio_of(const room_configuration& c, const float v[]) {
    return (v[listener_element(c, 0)] - v[0]) / std::fabs(2.0f * v[1] - c.room_dimensions[1]);
}

// The seed after `draws` draws from `seed`.
int32_t advanced(int32_t seed, int draws) {
    for (int i = 0; i < draws; ++i) uniform_random(seed);
    return seed;
}

// A loudspeaker too close to the listener is pushed out to the minimum distance and stays in
// its box; the listener is never moved.
TEST(enforce_minimum_distance, pushes_loudspeaker_out_to_the_distance) {
    room_configuration c = open_room(6.0f, 4.0f, 3.0f);
    c.constraints.min_distance = 0.6096f;
    float v[6] = {2.8f, 1.9f, 1.0f, 3.0f, 2.1f, 1.2f};
    int32_t seed = 1;
    EXPECT_EQ(enforce_minimum_distance(c, v, seed), 1);
    EXPECT_GE(distance(&v[0], &v[3]), 0.6096f);
    EXPECT_EQ(v[3], 3.0f);
    EXPECT_EQ(v[4], 2.1f);
    EXPECT_EQ(v[5], 1.2f);
    // Away from the listener on every axis.
    EXPECT_LT(v[0], 2.8f);
    EXPECT_LT(v[1], 1.9f);
    EXPECT_LT(v[2], 1.0f);
}

// A loudspeaker already far enough away is left alone and no number is drawn.
TEST(enforce_minimum_distance, far_enough_moves_nothing) {
    room_configuration c = open_room(6.0f, 4.0f, 3.0f);
    c.constraints.min_distance = 0.6096f;
    float v[6] = {1.0f, 1.0f, 1.0f, 3.0f, 2.0f, 1.2f};
    int32_t seed = 77;
    EXPECT_EQ(enforce_minimum_distance(c, v, seed), 0);
    EXPECT_EQ(seed, 77);
    EXPECT_EQ(v[0], 1.0f);
}

// Where the loudspeaker shares a coordinate with the listener the push goes in the positive
// direction on that axis, and the result still lies in the loudspeaker's box.
TEST(enforce_minimum_distance, shared_coordinate_pushes_positive_and_clamps) {
    room_configuration c = open_room(6.0f, 4.0f, 3.0f);
    c.constraints.min_distance = 0.6096f;
    set_box(c.independent[0].minimum, c.independent[0].maximum, 0.5f, 5.0f, 0.5f, 2.3f, 0.5f, 2.5f);
    float v[6] = {2.9f, 2.0f, 1.2f, 3.0f, 2.0f, 1.2f};
    int32_t seed = 1;
    EXPECT_EQ(enforce_minimum_distance(c, v, seed), 1);
    EXPECT_GE(distance(&v[0], &v[3]), 0.6096f);
    EXPECT_LT(v[0], 2.9f);
    EXPECT_GT(v[1], 2.0f);
    EXPECT_LE(v[1], 2.3f);
    EXPECT_GT(v[2], 1.2f);
    for (int a = 0; a < 3; ++a) {
        EXPECT_GE(v[a], c.independent[0].minimum[a]);
        EXPECT_LE(v[a], c.independent[0].maximum[a]);
    }
}

// A loudspeaker box lying wholly within the minimum distance of a fixed listener: every push
// is clamped back and the constraint cannot be met, so settling fails with -3.
TEST(settle_constraints, impossible_minimum_distance_gives_minus_three) {
    room_configuration c = open_room(6.0f, 4.0f, 3.0f);
    c.constraints.min_distance_enabled = 1;
    c.constraints.min_distance = 0.6096f;
    c.constraints.stereo_enabled = 0;
    set_box(c.listener.minimum, c.listener.maximum, 3.0f, 3.0f, 2.0f, 2.0f, 1.2f, 1.2f);
    set_box(c.independent[0].minimum, c.independent[0].maximum, 2.7f, 2.8f, 1.9f, 2.0f, 1.1f, 1.2f);
    float v[6] = {2.75f, 1.95f, 1.15f, 3.0f, 2.0f, 1.2f};
    int32_t seed = 1;
    float copy[6];
    std::copy(v, v + 6, copy);
    int32_t seed_copy = seed;
    EXPECT_EQ(enforce_minimum_distance(c, copy, seed_copy), -1);
    EXPECT_EQ(settle_constraints(c, v, seed), run_min_distance_failed);
}

// With the listener at x = 3.0 and loudspeaker 1 at x = 1.0, y = 0.5 in a room 4.267 wide the
// ratio is 2.0 / 3.267, below 0.88: the adjustments bring it into the range.
TEST(enforce_stereo_ratio, default_example_is_brought_into_range) {
    room_configuration c = stereo_pair_room();
    set_box(c.listener.minimum, c.listener.maximum, 3.0f, 3.0f, 2.0f, 2.0f, 1.14f, 1.14f);
    set_box(c.independent[0].minimum, c.independent[0].maximum, 0.2f, 2.0f, 0.2f, 2.0f, 0.305f, 0.305f);
    float v[6] = {1.0f, 0.5f, 0.305f, 3.0f, 2.0f, 1.14f};
    EXPECT_NEAR(ratio_of(c, v), 2.0f / 3.267f, 1e-6f);
    int32_t seed = 1;
    EXPECT_EQ(enforce_stereo_ratio(c, v, seed), 1);
    const float r = ratio_of(c, v);
    EXPECT_GE(r, 0.88f);
    EXPECT_LE(r, 1.33f);
    EXPECT_EQ(v[3], 3.0f);  // the listener's box is fixed
}

// One try moves one coordinate by 5 %, chosen by the number drawn: the loudspeaker forward,
// the listener back, or the loudspeaker towards the centre line. With a minimum of 0.62 any
// one step from the example reaches the range, so the draw after it ends the call.
TEST(enforce_stereo_ratio, one_five_percent_step_per_try) {
    for (int32_t start_seed : {1, 2, 3, 5, 8, 13, 21, 34, 55, 89}) {
        room_configuration c = stereo_pair_room();
        c.constraints.stereo_ratio_min = 0.62f;
        set_box(c.listener.minimum, c.listener.maximum, 0.5f, 5.0f, 2.0f, 2.0f, 1.14f, 1.14f);
        set_box(c.independent[0].minimum, c.independent[0].maximum, 0.2f, 2.0f, 0.2f, 2.0f, 0.305f, 0.305f);
        float v[6] = {1.0f, 0.5f, 0.305f, 3.0f, 2.0f, 1.14f};
        int32_t predict = start_seed;
        const float u = uniform_random(predict);
        const float expected_speaker_x = u < 0.33f ? 1.0f * 0.95f : 1.0f;
        const float expected_listener_x = (u >= 0.33f && u < 0.67f) ? 3.0f * 1.05f : 3.0f;
        const float expected_speaker_y = u >= 0.67f ? 0.5f * 1.05f : 0.5f;

        int32_t seed = start_seed;
        EXPECT_EQ(enforce_stereo_ratio(c, v, seed), 1) << start_seed;
        EXPECT_EQ(v[0], expected_speaker_x) << start_seed;
        EXPECT_EQ(v[3], expected_listener_x) << start_seed;
        EXPECT_EQ(v[1], expected_speaker_y) << start_seed;
        EXPECT_EQ(seed, advanced(start_seed, 2)) << start_seed;
    }
}

struct centre_line_case {
    const char* name;
    float listener_x;
    float speaker_x;
    int expected_result;
    bool y_moves_up;  // "below the minimum" moves loudspeaker 1's y up by 5 % per step
};

// Loudspeaker 1 on the centre line of a room 4.267 wide: only its y can move (every other
// coordinate is fixed by its box), so the direction of the y steps shows which branch the
// infinite or undefined ratio took.
const centre_line_case centre_line_cases[] = {
    {"listener_behind_is_above_the_maximum", 2.0f, 1.8f, 1, false},
    {"listener_in_front_is_below_the_minimum", 1.0f, 1.8f, -1, true},
    {"listener_at_the_same_x_is_below_the_minimum", 1.8f, 1.8f, -1, true},
};

class stereo_on_centre_line : public ::testing::TestWithParam<centre_line_case> {};

TEST_P(stereo_on_centre_line, infinite_and_undefined_ratios) {
    const centre_line_case& t = GetParam();
    room_configuration c = stereo_pair_room();
    const float half_width = 0.5f * c.room_dimensions[1];
    set_box(c.listener.minimum, c.listener.maximum, t.listener_x, t.listener_x, 1.0f, 1.0f, 1.14f, 1.14f);
    set_box(c.independent[0].minimum, c.independent[0].maximum, t.speaker_x, t.speaker_x, 0.5f, 3.5f, 0.305f, 0.305f);
    float v[6] = {t.speaker_x, half_width, 0.305f, t.listener_x, 1.0f, 1.14f};
    int32_t seed = 1;
    EXPECT_EQ(enforce_stereo_ratio(c, v, seed), t.expected_result);
    if (t.y_moves_up) {
        EXPECT_GT(v[1], half_width);
    } else {
        EXPECT_LT(v[1], half_width);
        const float r = ratio_of(c, v);
        EXPECT_GE(r, c.constraints.stereo_ratio_min);
        EXPECT_LE(r, c.constraints.stereo_ratio_max);
    }
}

INSTANTIATE_TEST_SUITE_P(cases, stereo_on_centre_line, ::testing::ValuesIn(centre_line_cases),
                         [](const auto& row) { return std::string(row.param.name); });

// With both constraints off the loop makes exactly one pass: the vector is clamped once,
// nothing is drawn, and the result is "settled".
TEST(settle_constraints, both_off_one_pass) {
    room_configuration c = stereo_pair_room();
    c.constraints.min_distance_enabled = 0;
    c.constraints.stereo_enabled = 0;
    float v[6] = {0.0f, 3.0f, 1.0f, 9.0f, 0.0f, 0.0f};
    int32_t seed = 5;
    EXPECT_EQ(settle_constraints(c, v, seed), 0);
    EXPECT_EQ(seed, 5);
    const float expected[6] = {0.914f, 1.219f, 0.305f, 4.267f, 2.1335f, 1.140f};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(v[i], expected[i]) << i;
}

// With only the stereo constraint on and the ratio already in range, one pass draws one
// number; when the first pass had to adjust, a second pass follows and draws once more.
TEST(settle_constraints, stereo_alone_decides_the_passes) {
    room_configuration c = stereo_pair_room();
    c.constraints.min_distance_enabled = 0;
    set_box(c.listener.minimum, c.listener.maximum, 0.5f, 5.0f, 2.0f, 2.0f, 1.14f, 1.14f);
    set_box(c.independent[0].minimum, c.independent[0].maximum, 0.2f, 2.0f, 0.2f, 2.0f, 0.305f, 0.305f);

    float in_range[6] = {1.0f, 0.5f, 0.305f, 4.0f, 2.0f, 1.14f};  // ratio 3.0 / 3.267
    int32_t seed = 1;
    EXPECT_EQ(settle_constraints(c, in_range, seed), 0);
    EXPECT_EQ(seed, advanced(1, 1));

    c.constraints.stereo_ratio_min = 0.62f;
    float one_step[6] = {1.0f, 0.5f, 0.305f, 3.0f, 2.0f, 1.14f};  // one step reaches 0.62
    seed = 1;
    EXPECT_EQ(settle_constraints(c, one_step, seed), 0);
    EXPECT_EQ(seed, advanced(1, 3));
}

// Two constraints that undo each other (the stereo range keeps the pair closer than the
// minimum distance) would loop for ever; the bound ends the loop with the code of the
// minimum distance, which still moved in the last pass.
TEST(settle_constraints, fighting_constraints_end_at_the_bound) {
    room_configuration c = open_room(6.0f, 4.267f, 3.0f);
    c.constraints.min_distance_enabled = 1;
    c.constraints.min_distance = 1.0f;
    c.constraints.stereo_enabled = 1;
    c.constraints.stereo_ratio_min = 0.1f;  // spread 2.267 m: 0.23 m
    c.constraints.stereo_ratio_max = 0.3f;  // 0.68 m along the length, inside the 1 m distance
    set_box(c.listener.minimum, c.listener.maximum, 2.0f, 3.5f, 1.0f, 1.0f, 1.0f, 1.0f);
    set_box(c.independent[0].minimum, c.independent[0].maximum, 0.5f, 3.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    float v[6] = {2.5f, 1.0f, 1.0f, 3.0f, 1.0f, 1.0f};
    int32_t seed = 1;
    EXPECT_EQ(settle_constraints(c, v, seed), run_min_distance_failed);
}

struct check_case {
    const char* name;
    float source[3];
    float listener[3];
    int expected;
};

constexpr float nan_value = std::numeric_limits<float>::quiet_NaN();

// Room 6 x 4 x 3 m. 0.002 - 0.001 is exact in single precision, so the "exactly 1 mm from the
// listener" row really is 1 mm.
const check_case check_cases[] = {
    {"inside", {1.0f, 1.0f, 1.0f}, {3.0f, 2.0f, 1.2f}, 0},
    {"exactly_1mm_from_the_front_wall", {0.001f, 1.0f, 1.0f}, {3.0f, 2.0f, 1.2f}, 0},
    {"exactly_1mm_from_the_ceiling", {1.0f, 1.0f, 3.0f - 0.001f}, {3.0f, 2.0f, 1.2f}, 0},
    {"half_a_millimetre_from_a_side_wall", {1.0f, 0.0005f, 1.0f}, {3.0f, 2.0f, 1.2f}, -4},
    {"beyond_the_rear_wall", {6.5f, 1.0f, 1.0f}, {3.0f, 2.0f, 1.2f}, -4},
    {"below_the_floor", {1.0f, 1.0f, -0.2f}, {3.0f, 2.0f, 1.2f}, -4},
    {"not_a_number", {nan_value, 1.0f, 1.0f}, {3.0f, 2.0f, 1.2f}, -4},
    {"on_the_listener", {3.0f, 2.0f, 1.2f}, {3.0f, 2.0f, 1.2f}, -5},
    {"within_1mm_of_the_listener", {3.0005f, 2.0f, 1.2f}, {3.0f, 2.0f, 1.2f}, -5},
    {"exactly_1mm_from_the_listener", {0.002f, 2.0f, 1.2f}, {0.001f, 2.0f, 1.2f}, 0},
};

class source_check : public ::testing::TestWithParam<check_case> {};

// Sources within 1 mm of a boundary (or not a number) are outside the room, sources within
// 1 mm of the listener are on it; exactly 1 mm is accepted in both cases.
TEST_P(source_check, classifies_the_position) {
    const check_case& t = GetParam();
    const room_configuration c = open_room(6.0f, 4.0f, 3.0f);
    EXPECT_EQ(check_source(c, t.source, t.listener), t.expected);
}

INSTANTIATE_TEST_SUITE_P(cases, source_check, ::testing::ValuesIn(check_cases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tessaly
