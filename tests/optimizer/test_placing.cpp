// The arrangement placed by hand: its start, its moves and the limits they stop at.
#include <gtest/gtest.h>

#include "optimizer/engine_test_rooms.h"
#include "optimizer/placing.h"
#include "optimizer/positions.h"

namespace tessaly {
namespace {

using testing::open_room;
using testing::set_box;
using testing::stereo_pair_room;

constexpr float position_tolerance_m = 1e-5f;

// The listener is element 0 and Tab then visits the loudspeakers in order.
TEST(placing_elements, listener_first_then_the_loudspeakers) {
    room_configuration c = stereo_pair_room();
    c.independent_count = 3;
    EXPECT_EQ(placing_element_count(c), 4);
    EXPECT_EQ(placing_point(c, 0), 3);
    EXPECT_EQ(placing_point(c, 1), 0);
    EXPECT_EQ(placing_point(c, 3), 2);
}

// Every element starts in the middle of its box; a tied limit is read from the listener placed
// first, so a loudspeaker held to the listener's height stands at it.
TEST(placing_start, middle_of_every_box_with_tied_limits_from_the_listener) {
    room_configuration c = stereo_pair_room();
    c.independent[0].constrain_to_listener[2] = constrain_minimum | constrain_maximum;
    c.independent[0].constrain_to_listener[0] = constrain_maximum;  // x at most the listener's
    float v[max_vector] = {};
    placing_start_arrangement(c, v);
    const float* listener = &v[listener_element(c, 0)];
    EXPECT_NEAR(listener[0], 0.5f * (2.438f + 4.267f), position_tolerance_m);
    EXPECT_NEAR(listener[1], 2.1335f, position_tolerance_m);
    EXPECT_NEAR(listener[2], 1.140f, position_tolerance_m);
    EXPECT_NEAR(v[0], 0.5f * (0.914f + listener[0]), position_tolerance_m);
    EXPECT_NEAR(v[1], 0.5f * (0.610f + 1.219f), position_tolerance_m);
    EXPECT_NEAR(v[2], 1.140f, position_tolerance_m);
}

struct limit_case {
    const char* name;
    int element;
    int axis;
    float wanted_m;
    float expected_m;
    placing_limit_kind kind;
    bool at_maximum;
};

// The default stereo pair: listener x 2.438..4.267, loudspeaker y 0.610..1.219 and z fixed at
// 0.305 m; the room 5.791 x 4.267 x 3.048 m.
const limit_case limit_cases[] = {
    {"inside_the_box_nothing_met", 0, 0, 3.0f, 3.0f, placing_limit_kind::none, false},
    {"listener_at_its_box_maximum", 0, 0, 5.0f, 4.267f, placing_limit_kind::box, true},
    {"listener_at_its_box_minimum", 0, 0, 1.0f, 2.438f, placing_limit_kind::box, false},
    {"loudspeaker_at_its_box_minimum", 1, 1, 0.2f, 0.610f, placing_limit_kind::box, false},
    {"fixed_coordinate_stays", 1, 2, 0.4f, 0.305f, placing_limit_kind::box, true},
};

class placing_limits : public ::testing::TestWithParam<limit_case> {};

// A coordinate sent past its box stops at the box's end, and the limit met is told.
TEST_P(placing_limits, stops_at_the_limit) {
    const limit_case& t = GetParam();
    const room_configuration c = stereo_pair_room();
    float v[max_vector] = {};
    placing_start_arrangement(c, v);
    const placing_limit met = place_coordinate(c, v, t.element, t.axis, t.wanted_m);
    EXPECT_NEAR(v[3 * placing_point(c, t.element) + t.axis], t.expected_m, position_tolerance_m);
    EXPECT_EQ(met.kind, t.kind);
    if (t.kind == placing_limit_kind::none) return;
    EXPECT_EQ(met.at_maximum, t.at_maximum);
    EXPECT_EQ(met.axis, t.axis);
    EXPECT_EQ(met.element, t.element);
    EXPECT_NEAR(met.value_m, t.expected_m, position_tolerance_m);
}

INSTANTIATE_TEST_SUITE_P(cases, placing_limits, ::testing::ValuesIn(limit_cases),
                         [](const auto& row) { return std::string(row.param.name); });

// A box reaching past the wall holds the element in the room: the wall is the limit met.
TEST(placing_moves, the_room_bounds_a_box_wider_than_it) {
    room_configuration c = open_room(5.0f, 4.0f, 3.0f);
    set_box(c.listener.minimum, c.listener.maximum, -1.0f, 6.0f, 1.0f, 3.0f, 1.0f, 2.0f);
    float v[max_vector] = {};
    placing_start_arrangement(c, v);
    const placing_limit met = place_coordinate(c, v, 0, 0, 5.5f);
    EXPECT_EQ(met.kind, placing_limit_kind::room);
    EXPECT_FLOAT_EQ(v[listener_element(c, 0)], 5.0f);
}

// Moving the listener moves a loudspeaker held to it (rule 3) and pushes one whose maximum is
// the listener's coordinate (rule 2); moving that loudspeaker against the tie stops at the
// listener's coordinate.
TEST(placing_moves, tied_loudspeakers_follow_the_listener) {
    room_configuration c = open_room(5.0f, 4.0f, 3.0f);
    c.independent_count = 2;
    c.independent[1] = c.independent[0];
    c.independent[0].constrain_to_listener[2] = constrain_minimum | constrain_maximum;
    c.independent[1].constrain_to_listener[0] = constrain_maximum;
    float v[max_vector] = {};
    placing_start_arrangement(c, v);
    const int lx = listener_element(c, 0);
    const int lz = listener_element(c, 2);
    v[3 + 0] = v[lx];  // ILS2 at the listener's x, its maximum

    move_coordinate(c, v, 0, 2, 0.1f);
    EXPECT_NEAR(v[2], v[lz], position_tolerance_m);
    move_coordinate(c, v, 0, 0, -0.5f);
    EXPECT_NEAR(v[3], v[lx], position_tolerance_m);

    const placing_limit met = move_coordinate(c, v, 2, 0, 0.01f);
    EXPECT_EQ(met.kind, placing_limit_kind::listener);
    EXPECT_TRUE(met.at_maximum);
    EXPECT_NEAR(v[3], v[lx], position_tolerance_m);
}

}  // namespace
}  // namespace tessaly
