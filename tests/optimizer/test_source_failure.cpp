// The record a failed source check leaves in the engine, and the line that names the source
// and the boundary (or the listener) below the end-of-run message.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>
#include <string>

#include "evaluation_test_engine.h"
#include "optimizer/constraints.h"
#include "optimizer/run_driver.h"
#include "optimizer/source_failure.h"

namespace tessaly {
namespace {

using testing::evaluation_engine;

// Off the room's centre line, so that the listener is evaluated where the vector puts it.
constexpr float arrangement[6] = {1.0f, 0.9f, 0.305f, 3.3f, 1.8f, 1.14f};

speaker_name_list stereo_names() {
    speaker_name_list names{};
    set_speaker_name(names, 0, "Unnamed");
    set_speaker_name(names, 1, "Left main");
    set_speaker_name(names, 2, "Right main");
    names.speaker_name_count = 3;
    return names;
}

struct engine_case {
    const char* name;
    void (*arrange)(room_configuration&);
    int32_t code;
    const char* detail;
};

void dependent_above_the_ceiling(room_configuration& c) {
    c.dependent[0].mode_flags = displaced;
    c.dependent[0].displacement[2] = 3.0f;
}
void dependent_on_the_listener(room_configuration& c) {
    c.dependent[0].mode_flags = displaced;
    c.dependent[0].displacement[0] = 2.3f;
    c.dependent[0].displacement[1] = 0.9f;
    c.dependent[0].displacement[2] = 0.835f;
}
// The independent loudspeaker's own box lies half a millimetre from the left wall.
void independent_at_the_left_wall(room_configuration& c) {
    c.independent[0].minimum[1] = c.independent[0].maximum[1] = 0.0005f;
}

const engine_case engine_cases[] = {
    {"dependent_above_the_ceiling", dependent_above_the_ceiling, run_source_outside_room,
     "DLS1 (Right main) at (1, 0.9, 3.305) m is outside the room, beyond the ceiling (z = 3.048 m)"},
    {"dependent_on_the_listener", dependent_on_the_listener, run_source_on_listener,
     "DLS1 (Right main) at (3.3, 1.8, 1.14) m is within 1 mm of the listener at (3.3, 1.8, 1.14) m"},
    {"independent_at_the_left_wall", independent_at_the_left_wall, run_source_outside_room,
     "ILS1 (Left main) at (1, 0.0005, 0.305) m is within 1 mm of the left wall (y = 0 m)"},
};

void PrintTo(const engine_case& c, std::ostream* os) { *os << c.name; }

class failed_source_check : public ::testing::TestWithParam<engine_case> {};

// The evaluation whose source check fails records which source and where, and the end of the
// run turns that record into one line naming the source, its name and the boundary.
TEST_P(failed_source_check, names_the_source_and_the_boundary) {
    const engine_case& c = GetParam();
    evaluation_engine t;
    engine& e = *t.e;
    e.work.constraints.stereo_enabled = 0;
    e.work.constraints.min_distance_enabled = 0;
    e.work.listener.minimum[1] = e.work.listener.maximum[1] = arrangement[4];
    c.arrange(e.work);
    room_configuration record = e.work;
    record.independent[0].name_index = 1;
    record.dependent[0].name_index = 2;
    float v[6];
    std::copy(arrangement, arrangement + 6, v);
    float error = 0.0f;
    ASSERT_EQ(evaluate_arrangement(e, error, v, 6), c.code);
    EXPECT_EQ(e.source_failure.code, c.code);
    EXPECT_EQ(end_of_run_detail(e, record, stereo_names(), c.code), c.detail);
}

INSTANTIATE_TEST_SUITE_P(cases, failed_source_check, ::testing::ValuesIn(engine_cases),
                         [](const auto& row) { return std::string(row.param.name); });

// Only the two source-check codes have a detail line, and only when the record is of that
// code: a failed constraint, a finished run or a stale record of the other code give none.
TEST(end_of_run_detail, only_for_a_recorded_source_check_failure) {
    evaluation_engine t;
    engine& e = *t.e;
    const speaker_name_list names = stereo_names();
    e.source_failure = {run_source_outside_room, 1, 2, {1.0f, 0.9f, 3.305f}, {3.3f, 1.8f, 1.14f}};
    EXPECT_FALSE(end_of_run_detail(e, e.work, names, run_source_outside_room).empty());
    for (const int32_t code : {run_running, run_stop_requested, run_stereo_failed, run_min_distance_failed,
                               run_source_on_listener, run_error_not_finite}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(end_of_run_detail(e, e.work, names, code), "");
    }
    e.source_failure = {};
    EXPECT_EQ(end_of_run_detail(e, e.work, names, run_source_outside_room), "");
}

struct text_case {
    const char* name;
    source_check_failure failure;
    const char* expected;
};

constexpr float nan_value = std::numeric_limits<float>::quiet_NaN();

// The default room, 5.791 x 4.267 x 3.048 m; source 0 is ILS1, source 1 DLS1, both unnamed.
const text_case text_cases[] = {
    {"in_front_of_the_front_wall",
     {run_source_outside_room, 0, 0, {-0.2f, 1.0f, 1.0f}, {}},
     "ILS1 at (-0.2, 1, 1) m is outside the room, beyond the front wall (x = 0 m)"},
    {"near_the_rear_wall",
     {run_source_outside_room, 1, 0, {5.7905f, 1.0f, 1.0f}, {}},
     "DLS1 at (5.7905, 1, 1) m is within 1 mm of the rear wall (x = 5.791 m)"},
    {"beyond_the_right_wall",
     {run_source_outside_room, 1, 1, {1.0f, 4.5f, 1.0f}, {}},
     "DLS1 at (1, 4.5, 1) m is outside the room, beyond the right wall (y = 4.267 m)"},
    {"on_the_floor",
     {run_source_outside_room, 1, 2, {1.0f, 1.0f, 0.0f}, {}},
     "DLS1 at (1, 1, 0) m is within 1 mm of the floor (z = 0 m)"},
    {"not_a_number",
     {run_source_outside_room, 1, 0, {nan_value, 2.1335f, 1.0f}, {}},
     "DLS1 cannot be placed: its x coordinate is not a number"},
    {"on_the_listener",
     {run_source_on_listener, 1, 0, {3.0f, 2.0f, 1.2f}, {3.0f, 2.0f, 1.2f}},
     "DLS1 at (3, 2, 1.2) m is within 1 mm of the listener at (3, 2, 1.2) m"},
    {"nothing_recorded", {}, ""},
    {"a_source_the_record_does_not_have", {run_source_outside_room, 2, 0, {-1.0f, 1.0f, 1.0f}, {}}, ""},
};

void PrintTo(const text_case& c, std::ostream* os) { *os << c.name; }

class source_failure_line : public ::testing::TestWithParam<text_case> {};

// Each boundary by its name and position, "beyond" a wall only when the source is past it,
// the listener by its position, and nothing for a record that names no source of the record.
TEST_P(source_failure_line, says_which_boundary) {
    const text_case& c = GetParam();
    room_configuration record{};
    set_default_configuration(record);
    speaker_name_list names{};
    names.speaker_name_count = 1;
    EXPECT_EQ(source_failure_text(record, names, c.failure), c.expected);
}

INSTANTIATE_TEST_SUITE_P(cases, source_failure_line, ::testing::ValuesIn(text_cases),
                         [](const auto& row) { return std::string(row.param.name); });

// A source that passes the check leaves an earlier record as it was.
TEST(check_source, records_only_a_failure) {
    room_configuration c{};
    set_default_configuration(c);
    source_check_failure failure{run_source_on_listener, 1, 0, {3.0f, 2.0f, 1.2f}, {3.0f, 2.0f, 1.2f}};
    const float inside[3] = {1.0f, 1.0f, 1.0f};
    const float listener[3] = {3.0f, 2.0f, 1.2f};
    EXPECT_EQ(check_source(c, 0, inside, listener, failure), 0);
    EXPECT_EQ(failure.code, run_source_on_listener);
    EXPECT_EQ(failure.source, 1);
    const float below_the_floor[3] = {1.0f, 1.0f, -0.2f};
    EXPECT_EQ(check_source(c, 0, below_the_floor, listener, failure), run_source_outside_room);
    EXPECT_EQ(failure.source, 0);
    EXPECT_EQ(failure.axis, 2);
    EXPECT_EQ(failure.position[2], -0.2f);
}

}  // namespace
}  // namespace tessaly
