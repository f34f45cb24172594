// The configuration wizards: the boxes, rules, names and constraints each layout gets from
// the room dimensions, and the commit into the record and the engine's working copy.
#include "define/wizards.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "config/config_test_records.h"
#include "config/named_case.h"
#include "define/define_state.h"

namespace tessaly {
namespace {

using test::PrintTo;

// The layouts are drawn in feet; expected values are worked out exactly in double precision,
// so the tolerance covers the single-precision arithmetic of the wizards and nothing more.
constexpr double foot = 0.3048;  // m
constexpr double length_tolerance_m = 5e-5;
constexpr double ratio_tolerance = 1e-6;

constexpr float reference_room_m[3] = {5.791f, 4.267f, 3.048f};

// A staging, record and engine copy whose every field holds a stale value of its own, so that
// a field a wizard forgets to set, or sets in the wrong copy, shows.
struct wizard_bench {
    configuration_staging staging{};
    room_configuration record = test::distinct_room(100);
    room_configuration engine = test::distinct_room(500);
    wizard_target target{staging, record, engine};

    explicit wizard_bench(const float (&room_m)[3]) {
        stage_configuration(test::distinct_room(900), staging);
        for (int axis = 0; axis < 3; ++axis) staging.room_dimensions[axis] = room_m[axis];
        // The constraints are always written to both copies together.
        engine.constraints = record.constraints;
    }
};

void expect_listener_x(const configuration_staging& s, double min_m, double max_m) {
    EXPECT_NEAR(s.listener.minimum[0], min_m, length_tolerance_m);
    EXPECT_NEAR(s.listener.maximum[0], max_m, length_tolerance_m);
}

// Listener on the centre line at a seated ear height.
void expect_listener_y_z(const configuration_staging& s) {
    const double half_width_m = s.room_dimensions[1] * 0.5;
    EXPECT_NEAR(s.listener.minimum[1], half_width_m, length_tolerance_m);
    EXPECT_NEAR(s.listener.maximum[1], half_width_m, length_tolerance_m);
    EXPECT_NEAR(s.listener.minimum[2], 1.14, length_tolerance_m);
    EXPECT_NEAR(s.listener.maximum[2], 1.14, length_tolerance_m);
}

void expect_dependent(const dependent_driver& d, int32_t controlling, double z_m, int32_t flags) {
    EXPECT_EQ(d.controlling_driver, controlling);
    EXPECT_EQ(d.displacement[0], 0.0f);
    EXPECT_EQ(d.displacement[1], 0.0f);
    EXPECT_NEAR(d.displacement[2], z_m, length_tolerance_m);
    EXPECT_EQ(d.mode_flags, flags);
}

struct stereo_listener_case {
    const char* name;
    int32_t choice;
};

class stereo_listener : public testing::TestWithParam<stereo_listener_case> {};

// In a 5.791 m long room every stereo layout lets the listener range along x from a foot in
// front of the room's middle (2.5907 m) to six feet before the rear wall (3.9622 m).
TEST_P(stereo_listener, listener_x_from_2_5907_to_3_9622_in_a_5_791_m_room) {
    wizard_bench b(reference_room_m);
    run_wizard(b.target, GetParam().choice, 4, 0.2f);
    expect_listener_x(b.staging, 2.5907, 3.9622);
    expect_listener_y_z(b.staging);
}

INSTANTIATE_TEST_SUITE_P(wizards, stereo_listener,
                         testing::Values(stereo_listener_case{"stereo", wizard_stereo},
                                         stereo_listener_case{"stereo_woofers", wizard_stereo_woofers},
                                         stereo_listener_case{"stereo_centre", wizard_stereo_centre},
                                         stereo_listener_case{"dipole_surrounds", wizard_dipole_surrounds}),
                         [](const auto& row) { return std::string(row.param.name); });

// The stereo pair: one free left loudspeaker two to six feet from the front wall and its image
// across the centre line, two feet from the listener, with the usual distance ratios.
TEST(stereo_base, left_loudspeaker_box_its_mirror_image_and_the_constraints) {
    wizard_bench b(reference_room_m);
    stereo_base(b.target, wizard_stereo);
    const configuration_staging& s = b.staging;
    EXPECT_EQ(s.independent_count, 1);
    EXPECT_EQ(s.dependent_count, 1);

    const double expected_min[3] = {2 * foot, 1.5 * foot, foot};
    const double expected_max[3] = {6 * foot, 4.267 / 2 - 3.5 * foot, 2 * foot};
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(s.independent[0].minimum[axis], expected_min[axis], length_tolerance_m) << axis;
        EXPECT_NEAR(s.independent[0].maximum[axis], expected_max[axis], length_tolerance_m) << axis;
        EXPECT_EQ(s.independent[0].constrain_to_listener[axis], constrain_none) << axis;
    }
    expect_dependent(s.dependent[0], 1, 0.0, mirror_y);

    for (const room_configuration* copy : {&b.record, &b.engine}) {
        EXPECT_EQ(copy->constraints.min_distance_enabled, 1);
        EXPECT_NEAR(copy->constraints.min_distance, 2 * foot, length_tolerance_m);
        EXPECT_EQ(copy->constraints.stereo_enabled, 1);
        EXPECT_NEAR(copy->constraints.stereo_ratio_min, 0.88, ratio_tolerance);
        EXPECT_NEAR(copy->constraints.stereo_ratio_max, 1.33, ratio_tolerance);
    }
}

struct woofer_row {
    int32_t mode_flags;
    double z_m;
    int32_t name_index;
};

// Four woofers per cabinet 0.2 m apart: three woofers stacked above independent loudspeaker
// 1, then the mirrored cabinet from its lowest woofer (mirror image only) upwards.
TEST(woofer_arrays, four_woofers_per_cabinet_make_seven_dependent_loudspeakers) {
    const woofer_row expected[] = {
        {1, 0.2, 1}, {1, 0.4, 1}, {1, 0.6, 1}, {4, 0.0, 2}, {5, 0.2, 2}, {5, 0.4, 2}, {5, 0.6, 2},
    };
    wizard_bench b(reference_room_m);
    run_wizard(b.target, wizard_stereo_woofers, 4, 0.2f);
    ASSERT_EQ(b.staging.dependent_count, 7);
    EXPECT_EQ(b.staging.independent_count, 1);
    for (int d = 0; d < 7; ++d) {
        SCOPED_TRACE(d + 1);
        expect_dependent(b.staging.dependent[d], 1, expected[d].z_m, expected[d].mode_flags);
        EXPECT_EQ(b.record.dependent[d].name_index, expected[d].name_index);
    }
}

// Two woofers per cabinet, the smallest the dialog accepts: one stacked woofer and the two of
// the mirrored cabinet.
TEST(woofer_arrays, two_woofers_per_cabinet_make_three_dependent_loudspeakers) {
    const woofer_row expected[] = {{1, 0.15, 1}, {4, 0.0, 2}, {5, 0.15, 2}};
    wizard_bench b(reference_room_m);
    run_wizard(b.target, wizard_stereo_woofers, 2, 0.15f);
    ASSERT_EQ(b.staging.dependent_count, 3);
    for (int d = 0; d < 3; ++d) {
        SCOPED_TRACE(d + 1);
        expect_dependent(b.staging.dependent[d], 1, expected[d].z_m, expected[d].mode_flags);
        EXPECT_EQ(b.record.dependent[d].name_index, expected[d].name_index);
    }
}

// A woofer count beyond the dialog's five is held at five, so the dependent table (ten
// entries) is never written past its end and its last entry keeps its contents.
TEST(woofer_arrays, a_count_above_five_is_held_at_five) {
    wizard_bench b(reference_room_m);
    const dependent_driver last_before = b.staging.dependent[max_loudspeakers - 1];
    woofer_arrays(b.target, 7, 0.2f);
    EXPECT_EQ(b.staging.dependent_count, 9);
    EXPECT_EQ(b.staging.dependent[max_loudspeakers - 1].mode_flags, last_before.mode_flags);
    EXPECT_EQ(b.staging.dependent[max_loudspeakers - 1].controlling_driver, last_before.controlling_driver);
}

// The centre loudspeaker follows the left one onto the centre line in front of the listener.
TEST(centre_speaker, second_dependent_loudspeaker_is_centre_front) {
    wizard_bench b(reference_room_m);
    run_wizard(b.target, wizard_stereo_centre, 0, 0.0f);
    EXPECT_EQ(b.staging.independent_count, 1);
    ASSERT_EQ(b.staging.dependent_count, 2);
    expect_dependent(b.staging.dependent[0], 1, 0.0, mirror_y);
    expect_dependent(b.staging.dependent[1], 1, 0.0, centre_front | displaced);
}

struct five_matched_case {
    const char* name;
    float length_m;
    double listener_min_m;  // after stereo_base
    double listener_max_m;  // after stereo_base
    double final_max_m;     // after five_matched
};

class five_matched_listener : public testing::TestWithParam<five_matched_case> {};

// The listener lies within two feet of the room's middle and a metre from either end wall,
// and its farthest position is pulled forward until the mirrored rear loudspeaker clears the
// rear wall by 0.25 m.
TEST_P(five_matched_listener, listener_range_before_and_after_the_rear_loudspeakers) {
    const five_matched_case& c = GetParam();
    const float room_m[3] = {c.length_m, 4.5f, 2.7f};
    wizard_bench b(room_m);
    stereo_base(b.target, wizard_five_matched);
    expect_listener_x(b.staging, c.listener_min_m, c.listener_max_m);
    expect_listener_y_z(b.staging);

    wizard_bench full(room_m);
    run_wizard(full.target, wizard_five_matched, 0, 0.0f);
    expect_listener_x(full.staging, c.listener_min_m, c.final_max_m);
}

INSTANTIATE_TEST_SUITE_P(wizards, five_matched_listener,
                         testing::Values(
                             // 2 x 2.6096 - 0.6096 = 4.6096 > 3.75: (3.75 + 0.6096) / 2.
                             five_matched_case{"four_metre_room", 4.0f, 1.3904, 2.6096, 2.1798},
                             // The front limit rises to 1 m, the rear one falls to L - 1 = 1.5 m; then
                             // 2 x 1.5 - 0.6096 = 2.3904 > 2.25 gives (2.25 + 0.6096) / 2.
                             five_matched_case{"two_and_a_half_metre_room", 2.5f, 1.0, 1.5, 1.4298},
                             // Shorter than 2 m: both limits end at L - 1; the rear loudspeaker then clears the
                             // wall and the maximum stays.
                             five_matched_case{"room_shorter_than_two_metres", 1.5f, 0.5, 0.5, 0.5}),
                         [](const auto& row) { return std::string(row.param.name); });

// Five matched loudspeakers: the stereo pair, the centre and two rear loudspeakers mirrored
// in x about the listener, the second also in y.
TEST(five_matched, rear_loudspeakers_mirror_the_front_pair_about_the_listener) {
    wizard_bench b(reference_room_m);
    run_wizard(b.target, wizard_five_matched, 0, 0.0f);
    EXPECT_EQ(b.staging.independent_count, 1);
    ASSERT_EQ(b.staging.dependent_count, 4);
    expect_dependent(b.staging.dependent[0], 1, 0.0, mirror_y);
    expect_dependent(b.staging.dependent[1], 1, 0.0, centre_front | displaced);
    expect_dependent(b.staging.dependent[2], 1, 0.0, mirror_x | mirror_about_listener);
    expect_dependent(b.staging.dependent[3], 1, 0.0, mirror_x | mirror_y | mirror_about_listener);
}

struct surround_case {
    const char* name;
    float height_m;
    double z_min_m;
    double z_max_m;
};

class surround_height : public testing::TestWithParam<surround_case> {};

// The dipole surround stands level with the listener a third of a foot from the side wall,
// six to eight feet up but never closer than a foot to the ceiling; its image on the other
// side wall follows it.
TEST_P(surround_height, surround_box_and_its_mirror_image) {
    const surround_case& c = GetParam();
    const float room_m[3] = {5.791f, 4.267f, c.height_m};
    wizard_bench b(room_m);
    run_wizard(b.target, wizard_dipole_surrounds, 0, 0.0f);
    const configuration_staging& s = b.staging;
    EXPECT_EQ(s.independent_count, 2);
    ASSERT_EQ(s.dependent_count, 3);

    const independent_driver& surround = s.independent[1];
    EXPECT_EQ(surround.minimum[0], 0.0f);
    EXPECT_EQ(surround.maximum[0], 0.0f);
    EXPECT_EQ(surround.constrain_to_listener[0], constrain_both);
    EXPECT_NEAR(surround.minimum[1], foot / 3, length_tolerance_m);
    EXPECT_NEAR(surround.maximum[1], foot / 3, length_tolerance_m);
    EXPECT_EQ(surround.constrain_to_listener[1], constrain_none);
    EXPECT_NEAR(surround.minimum[2], c.z_min_m, length_tolerance_m);
    EXPECT_NEAR(surround.maximum[2], c.z_max_m, length_tolerance_m);
    EXPECT_EQ(surround.constrain_to_listener[2], constrain_none);

    expect_dependent(s.dependent[0], 1, 0.0, mirror_y);
    expect_dependent(s.dependent[1], 1, 0.0, centre_front | displaced);
    expect_dependent(s.dependent[2], 2, 0.0, mirror_y);
}

INSTANTIATE_TEST_SUITE_P(wizards, surround_height,
                         testing::Values(
                             // 6f = 1.8288 is below H - f = 2.1952, which is below 8f = 2.4384.
                             surround_case{"two_and_a_half_metre_room", 2.5f, 1.8288, 2.1952},
                             // H - f = 2.7432 is above 8f: the full six to eight feet.
                             surround_case{"ten_foot_room", 3.048f, 6 * foot, 8 * foot},
                             // H - f = 1.6952 is below 6f: the surround is fixed a foot below the ceiling.
                             surround_case{"two_metre_room", 2.0f, 2.0 - foot, 2.0 - foot}),
                         [](const auto& row) { return std::string(row.param.name); });

// The subwoofer: one loudspeaker anywhere a foot and a half from the boundaries and at most
// three feet up, no dependent loudspeaker, no stereo constraint, and the stereo ratios kept.
TEST(subwoofer, one_free_loudspeaker_without_stereo_constraint) {
    wizard_bench b(reference_room_m);
    for (room_configuration* copy : {&b.record, &b.engine}) copy->constraints = {0, 1.7f, 1, 0.7f, 2.5f};
    run_wizard(b.target, wizard_subwoofer, 0, 0.0f);
    const configuration_staging& s = b.staging;
    EXPECT_EQ(s.independent_count, 1);
    EXPECT_EQ(s.dependent_count, 0);
    expect_listener_x(s, 2.5907, 3.9622);
    expect_listener_y_z(s);

    const double expected_max[3] = {5.791 - 1.5 * foot, 4.267 - 1.5 * foot, 3 * foot};
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(s.independent[0].minimum[axis], 1.5 * foot, length_tolerance_m) << axis;
        EXPECT_NEAR(s.independent[0].maximum[axis], expected_max[axis], length_tolerance_m) << axis;
        EXPECT_EQ(s.independent[0].constrain_to_listener[axis], constrain_none) << axis;
        EXPECT_EQ(s.independent[1].constrain_to_listener[axis], constrain_none) << axis;
    }

    for (const room_configuration* copy : {&b.record, &b.engine}) {
        EXPECT_EQ(copy->constraints.stereo_enabled, 0);
        EXPECT_EQ(copy->constraints.min_distance_enabled, 1);
        EXPECT_NEAR(copy->constraints.min_distance, 2 * foot, length_tolerance_m);
        EXPECT_EQ(copy->constraints.stereo_ratio_min, 0.7f);
        EXPECT_EQ(copy->constraints.stereo_ratio_max, 2.5f);
    }
}

struct commit_case {
    const char* name;
    int32_t choice;
    std::vector<int32_t> independent_names;
    std::vector<int32_t> dependent_names;
};

class wizard_commit : public testing::TestWithParam<commit_case> {};

// Each wizard leaves its whole result in the record and in the engine's copy: the staged
// counts and blocks, the constraints in both, and the reserved name of each loudspeaker's role
// in the record; entries beyond the counts and the engine's levels keep their contents.
TEST_P(wizard_commit, record_and_engine_copy_receive_the_result) {
    const commit_case& c = GetParam();
    wizard_bench b(reference_room_m);
    const room_configuration engine_before = b.engine;
    const room_configuration record_before = b.record;
    run_wizard(b.target, c.choice, 3, 0.25f);

    for (const room_configuration* copy : {&b.record, &b.engine}) {
        configuration_staging seen{};
        stage_configuration(*copy, seen);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_EQ(seen.room_dimensions[axis], b.staging.room_dimensions[axis]);
            EXPECT_EQ(seen.listener.minimum[axis], b.staging.listener.minimum[axis]);
            EXPECT_EQ(seen.listener.maximum[axis], b.staging.listener.maximum[axis]);
        }
        EXPECT_EQ(seen.independent_count, b.staging.independent_count);
        EXPECT_EQ(seen.dependent_count, b.staging.dependent_count);
        for (int k = 0; k < max_loudspeakers; ++k) {
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_EQ(seen.independent[k].minimum[axis], b.staging.independent[k].minimum[axis]);
                EXPECT_EQ(seen.independent[k].maximum[axis], b.staging.independent[k].maximum[axis]);
                EXPECT_EQ(seen.independent[k].constrain_to_listener[axis],
                          b.staging.independent[k].constrain_to_listener[axis]);
                EXPECT_EQ(seen.dependent[k].displacement[axis], b.staging.dependent[k].displacement[axis]);
            }
            EXPECT_EQ(seen.dependent[k].controlling_driver, b.staging.dependent[k].controlling_driver);
            EXPECT_EQ(seen.dependent[k].mode_flags, b.staging.dependent[k].mode_flags);
        }
    }
    EXPECT_EQ(b.record.constraints, b.engine.constraints);
    EXPECT_EQ(b.record.constraints.min_distance_enabled, 1);

    ASSERT_EQ(b.staging.independent_count, static_cast<int32_t>(c.independent_names.size()));
    ASSERT_EQ(b.staging.dependent_count, static_cast<int32_t>(c.dependent_names.size()));
    for (int k = 0; k < max_loudspeakers; ++k) {
        const bool named = k < b.staging.independent_count;
        EXPECT_EQ(b.record.independent[k].name_index,
                  named ? c.independent_names[k] : record_before.independent[k].name_index)
            << k;
        EXPECT_EQ(b.engine.independent[k].level_db, engine_before.independent[k].level_db) << k;
    }
    for (int d = 0; d < max_loudspeakers; ++d) {
        const bool named = d < b.staging.dependent_count;
        EXPECT_EQ(b.record.dependent[d].name_index,
                  named ? c.dependent_names[d] : record_before.dependent[d].name_index)
            << d;
        EXPECT_EQ(b.engine.dependent[d].level_db, engine_before.dependent[d].level_db) << d;
    }
}

// Names by role: 1 left main (and the woofers of its cabinet), 2 right main, 3 centre, 4 and
// 5 the dipole surrounds, 6 and 7 the rear loudspeakers, 8 the subwoofer.
INSTANTIATE_TEST_SUITE_P(wizards, wizard_commit,
                         testing::Values(commit_case{"stereo", wizard_stereo, {1}, {2}},
                                         commit_case{"stereo_woofers", wizard_stereo_woofers, {1}, {1, 1, 2, 2, 2}},
                                         commit_case{"stereo_centre", wizard_stereo_centre, {1}, {2, 3}},
                                         commit_case{"subwoofer", wizard_subwoofer, {8}, {}},
                                         commit_case{"five_matched", wizard_five_matched, {1}, {2, 3, 6, 7}},
                                         commit_case{"dipole_surrounds", wizard_dipole_surrounds, {1, 4}, {2, 3, 5}}),
                         [](const auto& row) { return std::string(row.param.name); });

// A choice that is no wizard ("Don't use wizards" among them) changes nothing anywhere.
TEST(run_wizard, a_choice_that_is_no_wizard_changes_nothing) {
    wizard_bench b(reference_room_m);
    const configuration_staging staging_before = b.staging;
    const room_configuration record_before = b.record;
    const room_configuration engine_before = b.engine;
    for (int32_t choice : {wizard_none, 99, 0}) {
        run_wizard(b.target, choice, 4, 0.2f);
        EXPECT_EQ(b.staging, staging_before) << choice;
        EXPECT_EQ(b.record, record_before) << choice;
        EXPECT_EQ(b.engine, engine_before) << choice;
    }
}

// The top woofer keeps a centimetre below the ceiling with the lowest woofer at the top of
// its box, two feet up: (2.6 - 0.01 - 2f) / 3 for four woofers in a 2.6 m room. A room lower
// than the box itself leaves no spacing at all.
TEST(woofer_arrays, largest_spacing_keeps_the_top_woofer_under_the_ceiling) {
    EXPECT_NEAR(largest_woofer_spacing_m(2.6f, 4), (2.6 - 0.01 - 2.0 * foot) / 3.0, 1e-6);
    EXPECT_NEAR(largest_woofer_spacing_m(2.6f, 2), 2.6 - 0.01 - 2.0 * foot, 1e-6);
    EXPECT_EQ(largest_woofer_spacing_m(0.6f, 3), 0.0f);

    wizard_bench b({6.0f, 4.5f, 2.6f});
    const float spacing_m = largest_woofer_spacing_m(2.6f, 4);
    run_wizard(b.target, wizard_stereo_woofers, 4, spacing_m);
    const float top_m = b.record.independent[0].maximum[2] + b.record.dependent[2].displacement[2];
    EXPECT_LE(top_m, 2.6f - 0.001f);  // the search refuses a source within a millimetre of a boundary
}

struct empty_case {
    const char* name;
    void (*change)(room_configuration&);
    const char* expected;
};

class empty_box : public testing::TestWithParam<empty_case> {};

// A box whose minimum passes its maximum is named, the listener's first; an axis tied to the
// listener and a loudspeaker beyond the count are not looked at.
TEST_P(empty_box, first_empty_box_is_named) {
    room_configuration r = test::distinct_room(0);
    r.independent_count = 2;
    for (int axis = 0; axis < 3; ++axis) {
        r.listener.minimum[axis] = 1.0f;
        r.listener.maximum[axis] = 2.0f;
        for (independent_driver& ils : r.independent) {
            ils.minimum[axis] = 0.5f;
            ils.maximum[axis] = 0.5f;
            ils.constrain_to_listener[axis] = constrain_none;
        }
    }
    GetParam().change(r);
    EXPECT_EQ(empty_limits(r), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    wizards, empty_box,
    testing::Values(empty_case{"none", [](room_configuration&) {}, ""},
                    empty_case{"subwoofer_listener_in_a_2_5_m_room",
                               [](room_configuration& r) {
                                   r.listener.minimum[0] = 0.9452f;
                                   r.listener.maximum[0] = 0.6712f;
                               },
                               "Listener limits have their minimum above their maximum (x)"},
                    empty_case{"listener_before_a_loudspeaker",
                               [](room_configuration& r) {
                                   r.listener.minimum[2] = 2.5f;
                                   r.independent[0].minimum[1] = 0.6f;
                               },
                               "Listener limits have their minimum above their maximum (z)"},
                    empty_case{"second_loudspeaker", [](room_configuration& r) { r.independent[1].minimum[1] = 0.6f; },
                               "Independent loudspeaker 2 limits have their minimum above their maximum (y)"},
                    empty_case{"not_a_number",
                               [](room_configuration& r) { r.independent[0].maximum[0] = std::nanf(""); },
                               "Independent loudspeaker 1 limits have their minimum above their maximum (x)"},
                    empty_case{"tied_axis",
                               [](room_configuration& r) {
                                   r.independent[0].minimum[0] = 0.6f;
                                   r.independent[0].constrain_to_listener[0] = constrain_maximum;
                               },
                               ""},
                    empty_case{"beyond_the_count",
                               [](room_configuration& r) {
                                   r.independent_count = 1;
                                   r.independent[1].minimum[1] = 0.6f;
                               },
                               ""}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tessaly
