// Decoding of the search vector into sources and the clamp into the working limits.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "optimizer/constraints.h"
#include "optimizer/engine_test_rooms.h"
#include "optimizer/positions.h"
#include "optimizer/run_state_codes.h"

namespace tessaly {
namespace {

using testing::open_room;
using testing::set_box;
using testing::stereo_pair_room;

constexpr float position_tolerance_m = 1e-6f;

// One independent loudspeaker and no dependent ones make a six-element vector: the
// loudspeaker's x, y, z, then the listener's.
TEST(vector_layout, one_loudspeaker_gives_six_elements_listener_last) {
    room_configuration c = open_room(5.0f, 4.0f, 3.0f);
    EXPECT_EQ(vector_length(c), 6);
    EXPECT_EQ(listener_element(c, 0), 3);
    EXPECT_EQ(listener_element(c, 2), 5);
    c.independent_count = 10;
    EXPECT_EQ(vector_length(c), max_vector);
}

struct dependent_case {
    const char* name;
    int32_t flags;
    float displacement[3];
    float control[3];
    float listener[3];
    float expected[3];
    int expected_polarity;
};

// Room 4.267 m wide (the default room); the controlling loudspeaker's level is 3 dB and the
// dependent one's own level -6 dB.
const dependent_case dependent_cases[] = {
    {"mirror_y_about_room_centre",
     mirror_y,
     {0, 0, 0},
     {1.2f, 1.0f, 0.3f},
     {3, 2, 1.1f},
     {1.2f, 4.267f - 1.0f, 0.3f},
     1},
    {"displacement_added_before_mirror",
     displaced | mirror_y,
     {0, 0, 0.3f},
     {1.2f, 1.0f, 0.3f},
     {3, 2, 1.1f},
     {1.2f, 4.267f - 1.0f, 0.6f},
     1},
    {"y_displacement_is_mirrored_too",
     displaced | mirror_y,
     {0, 0.2f, 0},
     {1.2f, 1.0f, 0.3f},
     {3, 2, 1.1f},
     {1.2f, 4.267f - 1.2f, 0.3f},
     1},
    {"mirror_about_listener",
     mirror_y | mirror_about_listener,
     {0, 0, 0},
     {1.2f, 1.2f, 0.3f},
     {3, 2.0f, 1.1f},
     {1.2f, 2.8f, 0.3f},
     1},
    {"mirror_x_and_z_about_room_centre",
     mirror_x | mirror_z,
     {0, 0, 0},
     {1.0f, 1.0f, 0.5f},
     {3, 2, 1.1f},
     {5.791f - 1.0f, 1.0f, 3.048f - 0.5f},
     1},
    {"phase_inverted_copy", phase_inverted, {0, 0, 0}, {1.2f, 1.0f, 0.3f}, {3, 2, 1.1f}, {1.2f, 1.0f, 0.3f}, -1},
    {"displaced_without_mirror",
     displaced,
     {0.1f, -0.2f, 0.4f},
     {1.2f, 1.0f, 0.3f},
     {3, 2, 1.1f},
     {1.3f, 0.8f, 0.7f},
     1},
};

class dependent_placement : public ::testing::TestWithParam<dependent_case> {};

// Each flag combination places the dependent loudspeaker by its own rule, displacement first
// and mirror second, with the polarity of the phase bit.
TEST_P(dependent_placement, follows_its_controlling_loudspeaker) {
    const dependent_case& t = GetParam();
    room_configuration c = stereo_pair_room();
    c.independent[0].level_db = 3.0f;
    c.dependent[0].level_db = -6.0f;
    c.dependent[0].mode_flags = t.flags;
    for (int a = 0; a < 3; ++a) c.dependent[0].displacement[a] = t.displacement[a];
    float vector[6] = {t.control[0], t.control[1], t.control[2], t.listener[0], t.listener[1], t.listener[2]};

    const placed_source s = place_source(c, 1, vector, t.listener);
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(s.position[a], t.expected[a], position_tolerance_m) << a;
    EXPECT_EQ(s.polarity, t.expected_polarity);
    // Any flag set: the controlling loudspeaker's level.
    EXPECT_EQ(s.level_db, 3.0f);
}

INSTANTIATE_TEST_SUITE_P(flags, dependent_placement, ::testing::ValuesIn(dependent_cases),
                         [](const auto& row) { return std::string(row.param.name); });

// A dependent loudspeaker without flags sits on its controlling one but keeps its own level.
TEST(place_source, no_flags_keeps_the_dependent_level) {
    room_configuration c = stereo_pair_room();
    c.independent[0].level_db = 3.0f;
    c.dependent[0].level_db = -6.0f;
    c.dependent[0].mode_flags = 0;
    float vector[6] = {1.2f, 1.0f, 0.3f, 3.0f, 2.0f, 1.1f};
    const placed_source s = place_source(c, 1, vector, &vector[3]);
    EXPECT_EQ(s.level_db, -6.0f);
    EXPECT_EQ(s.position[1], 1.0f);
}

// An independent loudspeaker is read straight from the vector with polarity +1 and its level.
TEST(place_source, independent_loudspeaker_from_vector) {
    room_configuration c = stereo_pair_room();
    c.independent[0].level_db = -2.5f;
    float vector[6] = {1.1f, 0.7f, 0.305f, 3.0f, 2.1335f, 1.14f};
    const placed_source s = place_source(c, 0, vector, &vector[3]);
    EXPECT_EQ(s.position[0], 1.1f);
    EXPECT_EQ(s.position[1], 0.7f);
    EXPECT_EQ(s.position[2], 0.305f);
    EXPECT_EQ(s.polarity, 1);
    EXPECT_EQ(s.level_db, -2.5f);
}

// A centre-front loudspeaker stands on the centre line in front of the listener, as far from
// the listener as its controlling loudspeaker, raised by the z displacement; the other bits
// have no effect on it.
TEST(place_source, centre_front_on_centre_line_at_controlling_distance) {
    room_configuration c = stereo_pair_room();
    c.dependent[0].mode_flags = centre_front | displaced | mirror_x | mirror_y | phase_inverted;
    c.dependent[0].displacement[0] = 0.7f;
    c.dependent[0].displacement[1] = 0.9f;
    c.dependent[0].displacement[2] = 0.2f;
    // The listener on the centre line, where "as far as the controlling loudspeaker" holds in
    // all three dimensions.
    float vector[6] = {1.2f, 0.8f, 0.305f, 3.5f, 0.5f * 4.267f, 1.14f};
    const float* r = &vector[3];
    const placed_source s = place_source(c, 1, vector, r);

    EXPECT_EQ(s.position[1], 0.5f * 4.267f);
    EXPECT_NEAR(s.position[2], 0.505f, position_tolerance_m);
    EXPECT_LT(s.position[0], r[0]);
    const double control_distance = std::hypot(vector[0] - r[0], vector[1] - r[1], vector[2] - r[2]);
    const double centre_distance = std::hypot(s.position[0] - r[0], s.position[1] - r[1], s.position[2] - r[2]);
    EXPECT_NEAR(centre_distance, control_distance, 1e-5);
    EXPECT_EQ(s.polarity, -1);
}

// Off the centre line the x offset still comes from the controlling loudspeaker's distance
// and the height difference only: x = R.x - sqrt(h^2 - (S.z - R.z)^2).
TEST(place_source, centre_front_x_from_distance_and_height_only) {
    room_configuration c = stereo_pair_room();
    c.dependent[0].mode_flags = centre_front;
    c.dependent[0].displacement[2] = 0.2f;
    float vector[6] = {1.2f, 0.8f, 0.305f, 3.5f, 1.7f, 1.14f};
    const float* r = &vector[3];
    const placed_source s = place_source(c, 1, vector, r);
    const double h2 = std::pow(1.2 - 3.5, 2) + std::pow(0.8 - 1.7, 2) + std::pow(0.305 - 1.14, 2);
    const double expected_x = 3.5 - std::sqrt(h2 - std::pow(0.505 - 1.14, 2));
    EXPECT_NEAR(s.position[0], expected_x, 1e-5);
    EXPECT_EQ(s.position[1], 0.5f * 4.267f);
}

// A centre-front point that cannot exist (raised further than the controlling loudspeaker's
// distance) is given a position the source check reports as outside the room.
TEST(place_source, impossible_centre_front_is_outside_the_room) {
    room_configuration c = stereo_pair_room();
    c.dependent[0].mode_flags = centre_front;
    c.dependent[0].displacement[2] = 2.5f;
    float vector[6] = {1.2f, 1.8f, 0.305f, 2.0f, 2.0f, 0.3f};
    const placed_source s = place_source(c, 1, vector, &vector[3]);
    EXPECT_EQ(check_source(c, s.position, &vector[3]), run_source_outside_room);
}

// A dependent loudspeaker mirrored to y = 0.0005 m lies within 1 mm of the side wall.
TEST(place_source, mirrored_next_to_the_wall_fails_the_source_check) {
    room_configuration c = stereo_pair_room();
    c.room_dimensions[1] = 4.0f;
    float vector[6] = {1.2f, 4.0f - 0.0005f, 0.305f, 3.0f, 2.0f, 1.14f};
    const placed_source s = place_source(c, 1, vector, &vector[3]);
    EXPECT_NEAR(s.position[1], 0.0005f, 1e-6f);
    EXPECT_EQ(check_source(c, s.position, &vector[3]), run_source_outside_room);
}

// Values outside the listener box are pulled to its nearest face; a box whose minimum exceeds
// its maximum yields the maximum.
// The interval of each coordinate is the one the clamp holds it in: the box, with a tied limit
// read from the listener's coordinate in the vector, and the working limits left unwritten.
TEST(limits_of, box_and_ties_as_the_clamp_reads_them) {
    room_configuration c = open_room(6.0f, 4.0f, 3.0f);
    set_box(c.independent[0].minimum, c.independent[0].maximum, 0.5f, 2.0f, 0.5f, 2.0f, 0.5f, 2.0f);
    set_box(c.listener.minimum, c.listener.maximum, 3.0f, 4.0f, 1.0f, 3.0f, 1.1f, 1.3f);
    c.independent[0].constrain_to_listener[0] = constrain_none;
    c.independent[0].constrain_to_listener[1] = constrain_minimum;
    c.independent[0].constrain_to_listener[2] = constrain_both;
    const float vector[6] = {1.0f, 1.5f, 1.2f, 3.5f, 1.25f, 1.2f};
    struct row {
        int point;
        int axis;
        axis_limits expected;
    };
    const row rows[] = {
        {0, 0, {0.5f, 2.0f, false}}, {0, 1, {1.25f, 2.0f, true}}, {0, 2, {1.2f, 1.2f, true}},
        {1, 0, {3.0f, 4.0f, false}}, {1, 2, {1.1f, 1.3f, false}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::to_string(r.point) + " " + std::to_string(r.axis));
        const axis_limits got = limits_of(c, vector, r.point, r.axis);
        EXPECT_EQ(got.minimum, r.expected.minimum);
        EXPECT_EQ(got.maximum, r.expected.maximum);
        EXPECT_EQ(got.tied, r.expected.tied);
    }
    EXPECT_EQ(c.independent[0].minimum[1], 0.5f);
}

TEST(clamp_to_limits, listener_into_its_box_maximum_wins) {
    room_configuration c = open_room(6.0f, 4.0f, 3.0f);
    c.listener.minimum[0] = 3.0f;
    c.listener.maximum[0] = 2.5f;
    c.listener.minimum[1] = 1.0f;
    c.listener.maximum[1] = 2.0f;
    struct {
        float in_x, in_y, out_x, out_y;
    } rows[] = {
        {1.0f, 0.5f, 2.5f, 1.0f},
        {2.7f, 1.5f, 2.5f, 1.5f},
        {5.0f, 3.0f, 2.5f, 2.0f},
    };
    for (const auto& row : rows) {
        float v[6] = {1, 1, 1, row.in_x, row.in_y, 1};
        clamp_to_limits(c, v);
        EXPECT_EQ(v[3], row.out_x);
        EXPECT_EQ(v[4], row.out_y);
    }
}

struct constrain_case {
    const char* name;
    int32_t rule;
    float speaker_z;
    float expected_z;
    float expected_min;
    float expected_max;
};

// Listener at z = 1.2 m; the loudspeaker's own z box is 0.5 to 2.0 m.
const constrain_case constrain_cases[] = {
    {"none_keeps_own_box", constrain_none, 0.2f, 0.5f, 0.5f, 2.0f},
    {"minimum_tied_to_listener", constrain_minimum, 0.8f, 1.2f, 1.2f, 2.0f},
    {"maximum_tied_to_listener", constrain_maximum, 1.6f, 1.2f, 0.5f, 1.2f},
    {"both_tied_to_listener", constrain_both, 0.6f, 1.2f, 1.2f, 1.2f},
};

class constrain_to_listener : public ::testing::TestWithParam<constrain_case> {};

// The constrain-to-listener rule writes the listener's coordinate into the working limits,
// where it stays, and clamps the loudspeaker to them.
TEST_P(constrain_to_listener, ties_the_working_limit) {
    const constrain_case& t = GetParam();
    room_configuration c = open_room(6.0f, 4.0f, 3.0f);
    c.independent[0].minimum[2] = 0.5f;
    c.independent[0].maximum[2] = 2.0f;
    c.independent[0].constrain_to_listener[2] = t.rule;
    float v[6] = {1.0f, 1.0f, t.speaker_z, 3.0f, 2.0f, 1.2f};
    clamp_to_limits(c, v);
    EXPECT_EQ(v[2], t.expected_z);
    EXPECT_EQ(c.independent[0].minimum[2], t.expected_min);
    EXPECT_EQ(c.independent[0].maximum[2], t.expected_max);
}

INSTANTIATE_TEST_SUITE_P(rules, constrain_to_listener, ::testing::ValuesIn(constrain_cases),
                         [](const auto& row) { return std::string(row.param.name); });

// The tied limit is taken from the listener as clamped in the same call, not as passed in.
TEST(clamp_to_limits, tied_limit_uses_the_clamped_listener) {
    room_configuration c = open_room(6.0f, 4.0f, 3.0f);
    c.listener.minimum[2] = 1.0f;
    c.listener.maximum[2] = 1.4f;
    c.independent[0].constrain_to_listener[2] = constrain_both;
    float v[6] = {1.0f, 1.0f, 0.3f, 3.0f, 2.0f, 2.5f};
    clamp_to_limits(c, v);
    EXPECT_EQ(v[5], 1.4f);
    EXPECT_EQ(v[2], 1.4f);
}

}  // namespace
}  // namespace tessaly
