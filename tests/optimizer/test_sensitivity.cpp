// The sensitivity table: each row against direct evaluations of the perturbed vectors it
// stands for, the rows an element's box allows, failed rows, and a run left untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "optimizer/evaluation_test_engine.h"
#include "optimizer/positions.h"
#include "optimizer/run_state_codes.h"
#include "optimizer/sensitivity.h"
#include "optimizer/single_evaluation.h"

namespace tessaly {
namespace {

using testing::evaluation_engine;

constexpr int stereo_pair_length = 6;
// ILS1 1 cm below its box's x maximum of 1.829 m and the listener 6.7 cm below its own of
// 4.267 m: the larger moves towards both maxima are clamped. Ratio 2.4 / 2.467, 3.2 m apart:
// the constraints leave it as it is.
constexpr float near_the_maxima[stereo_pair_length] = {1.819f, 0.9f, 0.305f, 4.2f, 2.1335f, 1.14f};

using configuration_change = std::function<void(room_configuration&)>;

void no_constraints(room_configuration& w) {
    w.constraints.min_distance_enabled = 0;
    w.constraints.stereo_enabled = 0;
}

// An engine on the default stereo pair, changed and prepared as a run is.
std::unique_ptr<evaluation_engine> engine_for(const configuration_change& change) {
    auto t = std::make_unique<evaluation_engine>();
    if (change) change(t->e->work);
    t->start_run();
    return t;
}

struct direct_result {
    int code;
    float error;
    bool adjusted;
};

// The perturbed vector scored as --evaluate scores it, on an engine of its own.
direct_result evaluate_directly(evaluation_engine& direct, const float vector[], int n) {
    float settled[max_vector];
    std::copy(vector, vector + n, settled);
    room_configuration record{};
    float error = 0.0f;
    const int code = evaluate_single_arrangement(*direct.e, record, error, settled, n);
    return {code, error, !std::equal(vector, vector + n, settled)};
}

// The worst of the direct evaluations, and whether any was moved by the constraints.
struct expected_row {
    float error = -std::numeric_limits<float>::infinity();
    bool adjusted = false;
    int code = 0;
    void add(const direct_result& r) {
        adjusted = adjusted || r.adjusted;
        if (code != 0) return;
        if (r.code < 0) {
            code = r.code;
            return;
        }
        error = std::max(error, r.error);
    }
};

// Point p's coordinates moved by `offset`, each held in the box as the test rooms' boxes lie
// inside the room; no limit is tied in these rooms.
void move_point(const room_configuration& work, float v[], int p, const float offset[3]) {
    for (int c = 0; c < 3; ++c) {
        const float lo = p == work.independent_count ? work.listener.minimum[c] : work.independent[p].minimum[c];
        const float hi = p == work.independent_count ? work.listener.maximum[c] : work.independent[p].maximum[c];
        v[3 * p + c] = std::clamp(v[3 * p + c] + offset[c], lo, hi);
    }
}

expected_row expected_axis_row(evaluation_engine& direct, const float arrangement[], const sensitivity_row& row) {
    expected_row expected;
    for (const float sign : {1.0f, -1.0f}) {
        float v[max_vector];
        std::copy(arrangement, arrangement + stereo_pair_length, v);
        float offset[3] = {0.0f, 0.0f, 0.0f};
        offset[row.axis] = sign * row.radius_m;
        move_point(direct.e->work, v, row.point, offset);
        expected.add(evaluate_directly(direct, v, stereo_pair_length));
    }
    return expected;
}

// The 26 directions towards a cube's faces, edges and corners, normalised, with the
// components along the axes in `fixed` left out.
expected_row expected_neighbourhood_row(evaluation_engine& direct, const float arrangement[],
                                        const sensitivity_row& row, const bool fixed[3]) {
    expected_row expected;
    for (int a = -1; a <= 1; ++a)
        for (int b = -1; b <= 1; ++b)
            for (int c = -1; c <= 1; ++c) {
                const float d[3] = {static_cast<float>(a), static_cast<float>(b), static_cast<float>(c)};
                const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
                if (length == 0.0f) continue;
                // Directions leaning along a fixed axis are not tried: every move is of the radius.
                if ((fixed[0] && a != 0) || (fixed[1] && b != 0) || (fixed[2] && c != 0)) continue;
                float offset[3];
                for (int j = 0; j < 3; ++j) offset[j] = row.radius_m * (d[j] / length);
                float v[max_vector];
                std::copy(arrangement, arrangement + stereo_pair_length, v);
                move_point(direct.e->work, v, row.point, offset);
                expected.add(evaluate_directly(direct, v, stereo_pair_length));
            }
    return expected;
}

std::vector<std::pair<int, int>> rows_of(const sensitivity_table& table) {
    std::vector<std::pair<int, int>> rows;
    for (int k = 0; k < table.count; ++k) rows.emplace_back(table.rows[k].point, table.rows[k].axis);
    return rows;
}

// Every row of the default stereo pair is the worst of direct evaluations of the vectors it
// stands for, the moves clamped to the box: its error, its change from the arrangement's own
// error and its mark of a constraint's move.
TEST(sensitivity, rows_match_direct_evaluations_of_the_perturbed_vectors) {
    auto run = engine_for({});
    auto direct = engine_for({});
    ASSERT_TRUE(run->prepare_ok && direct->prepare_ok);
    const direct_result optimum = evaluate_directly(*direct, near_the_maxima, stereo_pair_length);
    ASSERT_EQ(optimum.code, 0);
    ASSERT_FALSE(optimum.adjusted);

    sensitivity_table table{};
    ASSERT_EQ(compute_sensitivity(*run->e, near_the_maxima, table), 0);
    EXPECT_EQ(table.optimum_error, optimum.error);

    // ILS1 moves in x and y (z is fixed at 0.305 m), the listener in x alone.
    const std::vector<std::pair<int, int>> expected_rows = {
        {0, 0}, {0, 0}, {0, 0}, {0, 1}, {0, 1}, {0, 1}, {0, 3}, {0, 3},
        {0, 3}, {1, 0}, {1, 0}, {1, 0}, {1, 3}, {1, 3}, {1, 3},
    };
    ASSERT_EQ(rows_of(table), expected_rows);

    const bool fixed[2][3] = {{false, false, true}, {false, true, true}};
    for (int k = 0; k < table.count; ++k) {
        const sensitivity_row& row = table.rows[k];
        SCOPED_TRACE("row " + std::to_string(k));
        EXPECT_EQ(row.radius_m, sensitivity_radii_m[k % sensitivity_radius_count]);
        const expected_row expected = row.axis == sensitivity_any_axis
                                          ? expected_neighbourhood_row(*direct, near_the_maxima, row, fixed[row.point])
                                          : expected_axis_row(*direct, near_the_maxima, row);
        ASSERT_EQ(expected.code, 0);
        EXPECT_EQ(row.code, 0);
        EXPECT_EQ(row.error, expected.error);
        EXPECT_EQ(row.adjusted, expected.adjusted);
        EXPECT_FLOAT_EQ(row.change_percent, 100.0f * (expected.error - optimum.error) / optimum.error);
    }
}

// A move past the box is clamped to it, not left for the evaluation's own clamp: the clamped
// arrangement is scored as sent, so the constraints are not said to have moved it.
TEST(sensitivity, move_past_the_box_is_clamped_before_it_is_scored) {
    auto run = engine_for(no_constraints);
    auto direct = engine_for(no_constraints);
    sensitivity_table table{};
    ASSERT_EQ(compute_sensitivity(*run->e, near_the_maxima, table), 0);
    ASSERT_GE(table.count, 1);
    const sensitivity_row& ils1_x_far = table.rows[2];
    ASSERT_EQ(ils1_x_far.point, 0);
    ASSERT_EQ(ils1_x_far.axis, 0);
    ASSERT_EQ(ils1_x_far.radius_m, 0.20f);
    EXPECT_FALSE(ils1_x_far.adjusted);

    float at_the_maximum[stereo_pair_length];
    std::copy(near_the_maxima, near_the_maxima + stereo_pair_length, at_the_maximum);
    at_the_maximum[0] = 1.829f;
    float behind[stereo_pair_length];
    std::copy(near_the_maxima, near_the_maxima + stereo_pair_length, behind);
    behind[0] = near_the_maxima[0] - 0.20f;
    EXPECT_EQ(ils1_x_far.error, std::max(evaluate_directly(*direct, at_the_maximum, stereo_pair_length).error,
                                         evaluate_directly(*direct, behind, stereo_pair_length).error));
}

struct rows_case {
    const char* name;
    configuration_change change;
    std::vector<std::pair<int, int>> rows;  // (point, axis) of each row, radii taken three at a time
};

void PrintTo(const rows_case& c, std::ostream* os) { *os << c.name; }

std::vector<std::pair<int, int>> three_each(std::vector<std::pair<int, int>> rows) {
    std::vector<std::pair<int, int>> out;
    for (const auto& r : rows)
        for (int k = 0; k < sensitivity_radius_count; ++k) out.push_back(r);
    return out;
}

const rows_case rows_cases[] = {
    {"default_boxes", no_constraints, three_each({{0, 0}, {0, 1}, {0, 3}, {1, 0}, {1, 3}})},
    {"loudspeaker_box_a_point",
     [](room_configuration& w) {
         no_constraints(w);
         for (int c = 0; c < 3; ++c) w.independent[0].minimum[c] = w.independent[0].maximum[c] = near_the_maxima[c];
     },
     three_each({{1, 0}, {1, 3}})},
    {"listener_box_a_point",
     [](room_configuration& w) {
         no_constraints(w);
         for (int c = 0; c < 3; ++c) w.listener.minimum[c] = w.listener.maximum[c] = near_the_maxima[3 + c];
     },
     three_each({{0, 0}, {0, 1}, {0, 3}})},
    // Both limits the listener's: x moves only with the listener.
    {"loudspeaker_x_tied_to_the_listener",
     [](room_configuration& w) {
         no_constraints(w);
         w.independent[0].constrain_to_listener[0] = constrain_both;
     },
     three_each({{0, 1}, {0, 3}, {1, 0}, {1, 3}})},
    // Only the minimum the listener's, beyond the box's maximum: an interval of one point.
    {"loudspeaker_x_minimum_tied_beyond_its_maximum",
     [](room_configuration& w) {
         no_constraints(w);
         w.independent[0].constrain_to_listener[0] = constrain_minimum;
     },
     three_each({{0, 1}, {0, 3}, {1, 0}, {1, 3}})},
    // The height free as well: all three axes.
    {"loudspeaker_free_in_height",
     [](room_configuration& w) {
         no_constraints(w);
         w.independent[0].minimum[2] = 0.2f;
         w.independent[0].maximum[2] = 1.0f;
     },
     three_each({{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 3}})},
};

class sensitivity_rows : public ::testing::TestWithParam<rows_case> {};

// An element has rows only for the axes its box lets it move along, and none at all when it
// cannot move.
TEST_P(sensitivity_rows, only_for_the_axes_the_box_allows) {
    const rows_case& c = GetParam();
    auto run = engine_for(c.change);
    ASSERT_TRUE(run->prepare_ok);
    float arrangement[stereo_pair_length];
    std::copy(near_the_maxima, near_the_maxima + stereo_pair_length, arrangement);
    // A coordinate tied to the listener's is the listener's in a settled vector.
    if (run->e->work.independent[0].constrain_to_listener[0] == constrain_both) arrangement[0] = 4.2f;
    sensitivity_table table{};
    ASSERT_EQ(compute_sensitivity(*run->e, arrangement, table), 0);
    EXPECT_EQ(rows_of(table), c.rows);
}

INSTANTIATE_TEST_SUITE_P(boxes, sensitivity_rows, ::testing::ValuesIn(rows_cases),
                         [](const auto& row) { return std::string(row.param.name); });

// A listener move takes a loudspeaker coordinate tied to it along before the arrangement is
// scored: the row is what the listener and ILS1 moved together give, and no constraint moved it.
TEST(sensitivity, listener_move_takes_a_tied_loudspeaker_along) {
    const configuration_change tied = [](room_configuration& w) {
        no_constraints(w);
        w.independent[0].constrain_to_listener[0] = constrain_both;
        w.independent[0].maximum[0] = 5.0f;
    };
    auto run = engine_for(tied);
    auto direct = engine_for(tied);
    float arrangement[stereo_pair_length] = {3.3f, 0.9f, 0.305f, 3.3f, 2.1335f, 1.14f};
    sensitivity_table table{};
    ASSERT_EQ(compute_sensitivity(*run->e, arrangement, table), 0);
    const auto it = std::find_if(table.rows.begin(), table.rows.begin() + table.count,
                                 [](const sensitivity_row& r) { return r.point == 1 && r.axis == 0; });
    ASSERT_NE(it, table.rows.begin() + table.count);
    expected_row expected;
    for (const float sign : {1.0f, -1.0f}) {
        float v[stereo_pair_length];
        std::copy(arrangement, arrangement + stereo_pair_length, v);
        v[0] = v[3] = arrangement[3] + sign * it->radius_m;
        expected.add(evaluate_directly(*direct, v, stereo_pair_length));
    }
    EXPECT_EQ(it->error, expected.error);
    EXPECT_FALSE(it->adjusted);
}

// DLS1 stands 3.2 m across from ILS1: ILS1 moved 10 cm or more towards the right wall puts it
// past the wall. Those rows carry the source check's code and no error; the others are scored.
TEST(sensitivity, row_whose_arrangement_fails_carries_the_code) {
    auto run = engine_for([](room_configuration& w) {
        no_constraints(w);
        w.dependent[0].mode_flags = displaced;
        w.dependent[0].displacement[0] = 0.0f;
        w.dependent[0].displacement[1] = 3.2f;
        w.dependent[0].displacement[2] = 0.0f;
    });
    const float arrangement[stereo_pair_length] = {1.2f, 1.0f, 0.305f, 3.3f, 2.1335f, 1.14f};
    sensitivity_table table{};
    ASSERT_EQ(compute_sensitivity(*run->e, arrangement, table), 0);
    int failed = 0;
    for (int k = 0; k < table.count; ++k) {
        const sensitivity_row& row = table.rows[k];
        const bool towards_the_wall = row.point == 0 && (row.axis == 1 || row.axis == sensitivity_any_axis);
        const int expected = towards_the_wall && row.radius_m >= 0.10f ? run_source_outside_room : 0;
        EXPECT_EQ(row.code, expected) << "row " << k;
        if (row.code != 0) ++failed;
    }
    EXPECT_EQ(failed, 4);
    EXPECT_STREQ(sensitivity_failure_text(run_source_outside_room), "a source is within 1 mm of a room boundary");

    // The arrangement itself past the wall: no table.
    const float outside[stereo_pair_length] = {1.2f, 1.2f, 0.305f, 3.3f, 2.1335f, 1.14f};
    EXPECT_EQ(compute_sensitivity(*run->e, outside, table), run_source_outside_room);
    EXPECT_EQ(table.count, 0);
}

// The table is made on a copy: the run's results (best, worst, history), its run state and
// its generator are as they were before it, and the run's engine records nothing more.
TEST(sensitivity, run_results_and_generator_are_untouched) {
    auto run = engine_for({});
    float error = 0.0f;
    float first[stereo_pair_length] = {1.0f, 0.9f, 0.305f, 3.3f, 2.1335f, 1.14f};
    float second[stereo_pair_length] = {1.5f, 1.1f, 0.305f, 4.0f, 2.1335f, 1.14f};
    ASSERT_EQ(evaluate_arrangement(*run->e, error, first, stereo_pair_length), 0);
    ASSERT_EQ(evaluate_arrangement(*run->e, error, second, stereo_pair_length), 0);
    run->e->random_seed = 12345;
    const auto before = std::make_unique<optimization_results>(run->shared.results);
    const std::size_t lock_entries = run->locks.log.size();

    sensitivity_table table{};
    ASSERT_EQ(compute_sensitivity(*run->e, run->shared.results.positions[result_best], table), 0);
    EXPECT_GT(table.count, 0);
    EXPECT_TRUE(run->shared.results == *before);
    EXPECT_EQ(run->shared.results.history_count, 2);
    EXPECT_EQ(run->e->random_seed, 12345);
    EXPECT_EQ(run->shared.run_state.load(), run_running);
    EXPECT_EQ(run->locks.log.size(), lock_entries);
}

}  // namespace
}  // namespace tessaly
