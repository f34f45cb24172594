// The copies between the configuration record, the engine's working copy and the staging
// copy, the name entries and the valid ranges of the settings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "config/configuration.h"
#include "config_test_records.h"
#include "named_case.h"

namespace tessaly {
namespace {

using test::PrintTo;

using test::distinct_room;

// Exercises copying, naming and range checks on records held in memory. The copy tests build
// source and target with different arguments to distinct_room, run one copy, then use two helpers
// that split the record: this one covers the fields that travel, expect_names_and_levels_equal
// those that must stay. The range tests take a good base value, let a table row spoil or stretch
// it, and compare the verdict with the one in the row. Every test builds its own records, so the
// order of tests does not matter; only the constant tables are shared.
void expect_blocks_equal(const room_configuration& a, const room_configuration& b) {
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(a.room_dimensions[axis], b.room_dimensions[axis]);
        EXPECT_EQ(a.listener.minimum[axis], b.listener.minimum[axis]);
        EXPECT_EQ(a.listener.maximum[axis], b.listener.maximum[axis]);
    }
    EXPECT_EQ(a.independent_count, b.independent_count);
    EXPECT_EQ(a.dependent_count, b.dependent_count);
    // The loop runs to max_loudspeakers and not to the counts, so entries beyond the counts must
    // match as well. The index streamed after a check tells which entry differed.
    for (int k = 0; k < max_loudspeakers; ++k) {
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_EQ(a.independent[k].minimum[axis], b.independent[k].minimum[axis]) << k;
            EXPECT_EQ(a.independent[k].maximum[axis], b.independent[k].maximum[axis]) << k;
            EXPECT_EQ(a.independent[k].constrain_to_listener[axis], b.independent[k].constrain_to_listener[axis]) << k;
            EXPECT_EQ(a.dependent[k].displacement[axis], b.dependent[k].displacement[axis]) << k;
        }
        EXPECT_EQ(a.dependent[k].controlling_driver, b.dependent[k].controlling_driver) << k;
        EXPECT_EQ(a.dependent[k].mode_flags, b.dependent[k].mode_flags) << k;
    }
}

// The other half of the record, compared exactly. The copy tests call it with a snapshot of the
// target, since these fields must come out of a copy as they went in.
void expect_names_and_levels_equal(const room_configuration& a, const room_configuration& b) {
    for (int k = 0; k < max_loudspeakers; ++k) {
        EXPECT_EQ(a.independent[k].name_index, b.independent[k].name_index) << k;
        EXPECT_EQ(a.independent[k].level_db, b.independent[k].level_db) << k;
        EXPECT_EQ(a.dependent[k].name_index, b.dependent[k].name_index) << k;
        EXPECT_EQ(a.dependent[k].level_db, b.dependent[k].level_db) << k;
    }
}

// Record to engine copies the room, the counts, all limits, the constrain flags and the
// dependent fields of every entry (unused ones too), but no names, levels or constraints.
TEST(copy_configuration_to_engine, copies_blocks_only) {
    const room_configuration record = distinct_room(1);
    room_configuration engine = distinct_room(1000);
    // The snapshot has to be taken before the copy, which writes into engine; afterwards nothing
    // else holds the values that should have stayed.
    const room_configuration engine_before = engine;
    copy_configuration_to_engine(record, engine);
    expect_blocks_equal(engine, record);
    expect_names_and_levels_equal(engine, engine_before);
    // In this direction the constraints stay behind, so they are compared with the snapshot and
    // not with the record.
    EXPECT_EQ(engine.constraints, engine_before.constraints);
}

// Engine to record copies the same fields and the constraints, and leaves the record's names
// and levels.
TEST(copy_configuration_from_engine, copies_blocks_and_constraints) {
    const room_configuration engine = distinct_room(1);
    room_configuration record = distinct_room(1000);
    const room_configuration record_before = record;
    copy_configuration_from_engine(engine, record);
    expect_blocks_equal(record, engine);
    // The constraints do travel from the engine, so here they are compared with the source, while
    // the names and levels are still compared with the snapshot.
    EXPECT_EQ(record.constraints, engine.constraints);
    expect_names_and_levels_equal(record, record_before);
}

// With no dependent loudspeaker in use the stored dependent entries still travel unchanged.
TEST(copy_configuration_to_engine, unused_entries_travel_with_zero_dependents) {
    room_configuration record = distinct_room(1);
    // The count drops to 0 only after the entries were filled, so all dependent entries are unused
    // but still hold their values.
    record.dependent_count = 0;
    // The engine starts zeroed: a copy that stopped at the count of 0 would leave zeros where the
    // record has other values.
    room_configuration engine{};
    copy_configuration_to_engine(record, engine);
    EXPECT_EQ(engine.dependent_count, 0);
    expect_blocks_equal(engine, record);
}

// Staging a record and applying the staging to another reproduces the blocks and leaves the
// target's names, levels and constraints alone.
TEST(configuration_staging, stage_then_apply_moves_blocks) {
    const room_configuration source = distinct_room(1);
    configuration_staging staging{};
    stage_configuration(source, staging);
    room_configuration target = distinct_room(1000);
    const room_configuration target_before = target;
    // The target is compared with the source and not with the staging, so a block lost in either
    // of the two steps shows up here.
    apply_staging(staging, target);
    expect_blocks_equal(target, source);
    expect_names_and_levels_equal(target, target_before);
    EXPECT_EQ(target.constraints, target_before.constraints);
}

// A name entry holds at most 24 characters, zero-terminated, and nothing of what it held before.
TEST(set_speaker_name, cuts_to_24_characters_and_clears_entry) {
    speaker_name_list names{};
    // The whole table starts as 'x' without a terminator, so any byte that the call fails to clear
    // can be seen.
    std::memset(names.speaker_names, 'x', sizeof names.speaker_names);
    set_speaker_name(names, 3, "Left");
    EXPECT_STREQ(names.speaker_names[3], "Left");
    // "Left" takes bytes 0 to 3, so the terminator and all the padding run from byte 4 to the end
    // of the entry.
    for (int b = 4; b < name_bytes; ++b) EXPECT_EQ(names.speaker_names[3][b], '\0') << b;

    // The argument has 30 characters, 26 letters and 4 digits. The cut falls after 'x', the 24th
    // letter, which leaves the last byte for the terminator.
    set_speaker_name(names, 4, "abcdefghijklmnopqrstuvwxyz0123");
    EXPECT_STREQ(names.speaker_names[4], "abcdefghijklmnopqrstuvwx");
    EXPECT_EQ(std::strlen(names.speaker_names[4]), 24u);

    // A null name empties the entry. Entry 5 was still full of 'x', so the empty string can only
    // come from this call.
    set_speaker_name(names, 5, nullptr);
    EXPECT_STREQ(names.speaker_names[5], "");
}

// An index outside the list changes no entry.
TEST(set_speaker_name, ignores_index_outside_list) {
    speaker_name_list names{};
    set_speaker_name(names, -1, "Left");
    // The first index past the end; with -1 above, both nearest misses are covered. The list
    // started zeroed, so any other byte found below would be a stray write.
    set_speaker_name(names, max_names, "Left");
    for (const auto& entry : names.speaker_names)
        for (const char c : entry) EXPECT_EQ(c, '\0');
}

// The number of searches is solutions times the confirm factor.
TEST(search_count, solutions_times_confirm_factor) {
    run_settings s = test::valid_settings();
    s.solutions = 3;
    s.confirm_factor = 2;
    EXPECT_EQ(search_count(s), 6);
    s.confirm_factor = 1;
    EXPECT_EQ(search_count(s), 3);
}

// The base that each row of settings_cases changes. It must be valid itself, which the row
// "defaults" checks, or a refused row would prove nothing about the field it changes. The fields
// also have to agree with each other: the weights add up to 100 and the band from 20 to 300 is
// wider than 50.
run_settings defaults() {
    run_settings s{};
    s.frequency_low = 20;
    s.frequency_high = 300;
    s.solutions = 2;
    s.confirm_factor = 2;
    s.weight_short_term = 50;
    s.weight_long_term = 50;
    s.extreme_starts = 1;
    s.repeatable_starts = 0;
    // The rows of the table accept 1 and 10 besides this value and refuse 2, so the modes are a
    // set of values and not a range.
    s.termination_mode = 11;
    s.max_iterations = 500;
    s.error_tolerance = 0.0001f;
    s.frequency_based_modal = 0;
    return s;
}

// One row: change edits a fresh copy of the defaults, and valid is the expected verdict. The
// lambdas capture nothing, which is what lets them convert to a plain function pointer.
struct settings_case {
    const char* name;
    void (*change)(run_settings&);
    bool valid;
};

// A NaN makes every ordered comparison false, so a check that only refuses values below or above a
// bound would let it through. The rows that use it demand a refusal.
const float not_a_number = std::numeric_limits<float>::quiet_NaN();

// Accepted bounds are paired with refused neighbours, for example 99 solutions with 100, or 10
// iterations with 9. Most rows change one field, so a wrong verdict points at that field's check;
// where two fields depend on each other, a row sets both.
const settings_case settings_cases[] = {
    {"defaults", [](run_settings&) {}, true},
    {"band_at_lowest_limits", [](run_settings& s) { s.frequency_high = 80; }, true},
    {"band_at_highest_limits",
     [](run_settings& s) {
         // 250 - 200 = 50 is the narrowest band accepted, here with the low edge at its highest
         // value.
         s.frequency_low = 200;
         s.frequency_high = 250;
     },
     true},
    {"low_below_20", [](run_settings& s) { s.frequency_low = 19; }, false},
    {"low_above_200", [](run_settings& s) { s.frequency_low = 201; }, false},
    {"high_below_80", [](run_settings& s) { s.frequency_high = 79; }, false},
    {"high_above_300", [](run_settings& s) { s.frequency_high = 301; }, false},
    {"band_narrower_than_50",
     [](run_settings& s) {
         // Both edges are inside their own ranges; only the width, 249 - 200 = 49, makes the band
         // invalid.
         s.frequency_low = 200;
         s.frequency_high = 249;
     },
     false},
    {"low_not_a_number", [](run_settings& s) { s.frequency_low = not_a_number; }, false},
    {"one_solution", [](run_settings& s) { s.solutions = 1; }, true},
    {"ninety_nine_solutions", [](run_settings& s) { s.solutions = 99; }, true},
    {"no_solutions", [](run_settings& s) { s.solutions = 0; }, false},
    {"hundred_solutions", [](run_settings& s) { s.solutions = 100; }, false},
    {"confirm_off", [](run_settings& s) { s.confirm_factor = 1; }, true},
    {"confirm_three", [](run_settings& s) { s.confirm_factor = 3; }, false},
    {"all_short_term",
     [](run_settings& s) {
         // The sum is still 100, and a weight of 0 is allowed as long as the other one makes up
         // for it.
         s.weight_short_term = 100;
         s.weight_long_term = 0;
     },
     true},
    {"all_long_term",
     [](run_settings& s) {
         s.weight_short_term = 0;
         s.weight_long_term = 100;
     },
     true},
    {"weights_not_100", [](run_settings& s) { s.weight_long_term = 51; }, false},
    {"weight_above_100",
     [](run_settings& s) {
         // 101 + -1 = 100, so the sum alone would pass; the range of the single weight has to
         // refuse it. The row before is the reverse: 50 and 51 are fine singly but add up to 101.
         s.weight_short_term = 101;
         s.weight_long_term = -1;
     },
     false},
    {"extreme_starts_two", [](run_settings& s) { s.extreme_starts = 2; }, false},
    {"repeatable_starts_negative", [](run_settings& s) { s.repeatable_starts = -1; }, false},
    {"termination_1mm", [](run_settings& s) { s.termination_mode = 1; }, true},
    {"termination_error", [](run_settings& s) { s.termination_mode = 10; }, true},
    {"termination_unknown", [](run_settings& s) { s.termination_mode = 2; }, false},
    {"iterations_lowest", [](run_settings& s) { s.max_iterations = 10; }, true},
    {"iterations_highest", [](run_settings& s) { s.max_iterations = 10000; }, true},
    {"iterations_too_few", [](run_settings& s) { s.max_iterations = 9; }, false},
    {"iterations_too_many", [](run_settings& s) { s.max_iterations = 10001; }, false},
    {"tolerance_lowest", [](run_settings& s) { s.error_tolerance = 1e-10f; }, true},
    {"tolerance_highest", [](run_settings& s) { s.error_tolerance = 1.0f; }, true},
    {"tolerance_zero", [](run_settings& s) { s.error_tolerance = 0.0f; }, false},
    {"tolerance_above_one", [](run_settings& s) { s.error_tolerance = 1.5f; }, false},
    {"tolerance_not_a_number", [](run_settings& s) { s.error_tolerance = not_a_number; }, false},
    {"frequency_based_modal", [](run_settings& s) { s.frequency_based_modal = 1; }, true},
    {"modal_switch_two", [](run_settings& s) { s.frequency_based_modal = 2; }, false},
};

// TEST_P needs a fixture class of its own, whose parameter type decides what GetParam returns.
class run_settings_table : public testing::TestWithParam<settings_case> {};

// Each run setting is accepted inside its valid range, bounds included, and refused outside.
TEST_P(run_settings_table, checks_range) {
    // A fresh copy for each row keeps one row's change from reaching the next.
    run_settings s = defaults();
    GetParam().change(s);
    EXPECT_EQ(run_settings_valid(s), GetParam().valid);
}

// The row name becomes part of the test name, so it must be unique in its table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(cases, run_settings_table, testing::ValuesIn(settings_cases),
                         [](const auto& row) { return std::string(row.param.name); });

// Holds the complete settings and not a change to a base. The values are, in order, the distance
// switch, the least distance, the stereo switch, and the lowest and highest ratio.
struct constraint_case {
    const char* name;
    constraint_settings c;
    bool valid;
};

// The distance is accepted from 0 to 100 and the ratios from 0.5 to 5. The ratios must also be in
// order: 1.2 with 1.1 is refused though both are in range, while 1.0 with 1.0 passes.
const constraint_case constraint_cases[] = {
    {"defaults", {1, 0.6096f, 1, 0.88f, 1.33f}, true},
    {"both_off", {0, 0.6096f, 0, 0.88f, 1.33f}, true},
    {"distance_zero", {1, 0.0f, 1, 0.88f, 1.33f}, true},
    {"distance_100", {1, 100.0f, 1, 0.88f, 1.33f}, true},
    {"distance_negative", {1, -0.01f, 1, 0.88f, 1.33f}, false},
    {"distance_above_100", {1, 100.5f, 1, 0.88f, 1.33f}, false},
    {"distance_switch_two", {2, 0.6096f, 1, 0.88f, 1.33f}, false},
    {"stereo_switch_negative", {1, 0.6096f, -1, 0.88f, 1.33f}, false},
    {"ratios_equal", {1, 0.6096f, 1, 1.0f, 1.0f}, true},
    {"ratio_range_extremes", {1, 0.6096f, 1, 0.5f, 5.0f}, true},
    {"ratio_min_below_half", {1, 0.6096f, 1, 0.49f, 1.33f}, false},
    {"ratio_max_below_min", {1, 0.6096f, 1, 1.2f, 1.1f}, false},
    {"ratio_max_above_5", {1, 0.6096f, 1, 0.88f, 5.1f}, false},
    {"ratio_min_not_a_number", {1, 0.6096f, 1, not_a_number, 1.33f}, false},
};

class constraint_settings_table : public testing::TestWithParam<constraint_case> {};

// The constraint settings are accepted inside their valid ranges, bounds included.
TEST_P(constraint_settings_table, checks_range) {
    EXPECT_EQ(constraint_settings_valid(GetParam().c), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(cases, constraint_settings_table, testing::ValuesIn(constraint_cases),
                         [](const auto& row) { return std::string(row.param.name); });

// A room with two loudspeakers whose limits lie inside it, for the checks below to spoil.
room_configuration room_within_walls() {
    room_configuration r{};
    // The three sides differ, so a limit checked against the wrong side can show: 4.5 across the
    // width of 4 is outside, but would pass against the length of 5.
    r.room_dimensions[0] = 5.0f;
    r.room_dimensions[1] = 4.0f;
    r.room_dimensions[2] = 3.0f;
    r.independent_count = 2;
    for (int axis = 0; axis < 3; ++axis) {
        r.listener.minimum[axis] = 1.0f;
        r.listener.maximum[axis] = 2.0f;
        for (int k = 0; k < 2; ++k) {
            r.independent[k].minimum[axis] = 0.5f;
            r.independent[k].maximum[axis] = 1.5f;
        }
    }
    return r;
}

// The expected message stands in problem; an empty one means that no limit in use lies outside.
struct limits_case {
    const char* name;
    void (*change)(room_configuration&);
    const char* problem;
};

// The height is 3, so 3.0 passes and 3.001 does not. Messages count loudspeakers from 1, so
// independent[1] is loudspeaker 2. A minimum of 4.0 above its maximum of 1.5 brings no message,
// since both lie inside the length of 5: only the walls are checked, not the order of the limits.
const limits_case limits_cases[] = {
    {"inside", [](room_configuration&) {}, ""},
    {"on_the_walls",
     [](room_configuration& r) {
         // 0 and the full length of 5 are the bounds themselves, and both count as inside.
         r.listener.minimum[2] = 0.0f;
         r.independent[1].maximum[0] = 5.0f;
     },
     ""},
    {"no_margin_needed_at_the_ceiling", [](room_configuration& r) { r.listener.maximum[2] = 3.0f; }, ""},
    {"listener_above_the_ceiling", [](room_configuration& r) { r.listener.maximum[2] = 3.001f; },
     "Listener limits lie outside the room (z)"},
    {"listener_checked_first",
     [](room_configuration& r) {
         // Two boxes are spoiled at once; the expected text fixes that the listener is examined
         // before the loudspeakers.
         r.listener.minimum[1] = -1.0f;
         r.independent[0].minimum[0] = -1.0f;
     },
     "Listener limits lie outside the room (y)"},
    {"second_loudspeaker_beyond_the_side_wall", [](room_configuration& r) { r.independent[1].maximum[1] = 4.5f; },
     "Independent loudspeaker 2 limits lie outside the room (y)"},
    {"entry_beyond_the_count", [](room_configuration& r) { r.independent[2].minimum[0] = -9.0f; }, ""},
    {"tied_minimum",
     [](room_configuration& r) {
         // With the minimum tied to the listener on this axis the stored minimum is not used, so
         // even -9 brings no message.
         r.independent[0].constrain_to_listener[0] = constrain_minimum;
         r.independent[0].minimum[0] = -9.0f;
     },
     ""},
    {"minimum_above_maximum", [](room_configuration& r) { r.independent[0].minimum[0] = 4.0f; }, ""},
    {"count_beyond_the_table_looks_at_the_table_only", [](room_configuration& r) { r.independent_count = 99; }, ""},
};

class limits_table : public testing::TestWithParam<limits_case> {};

// Each limit in use must lie between 0 and the room dimension of its axis; the message names
// the first box that does not.
TEST_P(limits_table, names_the_box_outside) {
    room_configuration r = room_within_walls();
    GetParam().change(r);
    EXPECT_EQ(limits_outside_room(r), GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(cases, limits_table, testing::ValuesIn(limits_cases),
                         [](const auto& row) { return std::string(row.param.name); });

// A room dimension must be a finite length above 0.
TEST(room_dimensions_problem, finite_and_positive) {
    EXPECT_EQ(room_dimensions_problem({5.0f, 4.0f, 3.0f}), "");
    // Any finite positive length will do, however absurd for a room; there is no other bound.
    EXPECT_EQ(room_dimensions_problem({1e-30f, 1e30f, 3.0f}), "");
    EXPECT_EQ(room_dimensions_problem({0.0f, 4.0f, 3.0f}), "The room length is not a finite length above 0");
    EXPECT_EQ(room_dimensions_problem({5.0f, -4.0f, 3.0f}), "The room width is not a finite length above 0");
    EXPECT_EQ(room_dimensions_problem({5.0f, 4.0f, std::numeric_limits<float>::quiet_NaN()}),
              "The room height is not a finite length above 0");
    // Infinity is above 0, so the sign test alone would accept it; the NaN case before it fails
    // for not being a number at all.
    EXPECT_EQ(room_dimensions_problem({std::numeric_limits<float>::infinity(), 4.0f, 3.0f}),
              "The room length is not a finite length above 0");
}

}  // namespace
}  // namespace tessaly
