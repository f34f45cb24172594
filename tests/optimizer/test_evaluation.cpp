// The evaluation pass: failure codes, the centre-line rule, the bookkeeping of current, best
// and worst results, the error history and its compaction, and the locks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "acoustics/reflection_points.h"
#include "optimizer/evaluation_test_engine.h"
#include "optimizer/positions.h"

namespace tessaly {
namespace {

using testing::evaluation_engine;

// Inside both boxes of the default pair and within both constraints: ratio 2.3 / 2.467.
constexpr float default_vector[6] = {1.0f, 0.9f, 0.305f, 3.3f, 2.1335f, 1.14f};
constexpr float unwritten_error = -12345.0f;

std::vector<float> vec(const float (&v)[6]) { return std::vector<float>(v, v + 6); }

std::unique_ptr<optimization_results> snapshot(const optimization_results& r) {
    auto copy = std::make_unique<optimization_results>();
    std::memcpy(copy.get(), &r, sizeof r);
    return copy;
}

bool same_results(const optimization_results& a, const optimization_results& b) { return a == b; }

// The first successful evaluation of a run becomes both best and worst, and the history holds
// one point at index 0 with that error as its minimum and maximum.
TEST(evaluate_arrangement, first_evaluation_is_best_and_worst) {
    evaluation_engine t;
    ASSERT_TRUE(t.prepare_ok);
    std::vector<float> v = vec(default_vector);
    float error = unwritten_error;
    ASSERT_EQ(evaluate_arrangement(*t.e, error, v.data(), 6), 0);
    ASSERT_TRUE(std::isfinite(error));
    EXPECT_GT(error, 0.0f);
    EXPECT_LT(error, 9999.0f);

    const optimization_results& r = t.shared.results;
    EXPECT_EQ(r.errors[result_current], error);
    EXPECT_EQ(r.errors[result_best], error);
    EXPECT_EQ(r.errors[result_worst], error);
    EXPECT_EQ(r.history_count, 1);
    EXPECT_EQ(r.history_index[1], 0.0f);
    EXPECT_EQ(r.history_value[1], error);
    EXPECT_EQ(r.history_min, error);
    EXPECT_EQ(r.history_max, error);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(r.positions[result_current][i], v[i]);
        EXPECT_EQ(r.positions[result_best][i], v[i]);
        EXPECT_EQ(r.positions[result_worst][i], v[i]);
    }
}

// The published spectra are the smoothed levels minus the 65 dB reference, on the band only;
// bins outside the band keep what they held.
TEST(evaluate_arrangement, publishes_band_levels_minus_reference) {
    evaluation_engine t;
    const float sentinel = 777.0f;
    optimization_results& r = t.shared.results;
    for (int type = 0; type < 2; ++type)
        for (int k = 0; k <= max_long_samples; ++k) r.spectra[result_current][type][k] = sentinel;
    std::vector<float> v = vec(default_vector);
    float error = 0.0f;
    ASSERT_EQ(evaluate_arrangement(*t.e, error, v.data(), 6), 0);

    const engine& e = *t.e;
    for (int k = e.grid.first_bin[short_term]; k <= e.grid.last_bin[short_term]; ++k)
        EXPECT_EQ(r.spectra[result_current][short_term][k], e.short_re[k] - 65.0f) << k;
    for (int k = e.grid.first_bin[long_term]; k <= e.grid.last_bin[long_term]; ++k)
        EXPECT_EQ(r.spectra[result_current][long_term][k], e.long_re[k] - 65.0f) << k;
    EXPECT_EQ(r.spectra[result_current][short_term][e.grid.first_bin[short_term] - 1], sentinel);
    EXPECT_EQ(r.spectra[result_current][short_term][e.grid.last_bin[short_term] + 1], sentinel);
    EXPECT_EQ(r.spectra[result_current][long_term][e.grid.first_bin[long_term] - 1], sentinel);
    EXPECT_EQ(r.spectra[result_current][long_term][e.grid.last_bin[long_term] + 1], sentinel);
    // Levels of a real response, not floor values.
    EXPECT_GT(r.spectra[result_current][short_term][e.grid.first_bin[short_term]], -100.0f);
}

// An error equal to the best is not a new best (nor equal to the worst a new worst); a
// slightly larger best makes it one.
TEST(evaluate_arrangement, equal_error_is_neither_new_best_nor_new_worst) {
    evaluation_engine t;
    std::vector<float> v = vec(default_vector);
    float error = 0.0f;
    ASSERT_EQ(evaluate_arrangement(*t.e, error, v.data(), 6), 0);

    optimization_results& r = t.shared.results;
    const float marker = -3.0f;
    for (int i = 0; i < 6; ++i) r.positions[result_best][i] = r.positions[result_worst][i] = marker;
    float again = 0.0f;
    std::vector<float> w = vec(default_vector);
    ASSERT_EQ(evaluate_arrangement(*t.e, again, w.data(), 6), 0);
    ASSERT_EQ(again, error);
    EXPECT_EQ(r.positions[result_best][0], marker);
    EXPECT_EQ(r.positions[result_worst][0], marker);

    r.errors[result_best] = std::nextafter(error, std::numeric_limits<float>::infinity());
    std::vector<float> u = vec(default_vector);
    ASSERT_EQ(evaluate_arrangement(*t.e, again, u.data(), 6), 0);
    EXPECT_EQ(r.errors[result_best], error);
    EXPECT_EQ(r.positions[result_best][0], default_vector[0]);
}

// A worse arrangement becomes the worst and leaves the best alone; a better one the reverse,
// and only a new best copies the reflection points.
TEST(evaluate_arrangement, best_and_worst_follow_the_errors) {
    evaluation_engine t;
    optimization_results& r = t.shared.results;
    const float candidates[][6] = {
        {1.0f, 0.9f, 0.305f, 3.3f, 2.1335f, 1.14f},
        {1.6f, 0.7f, 0.305f, 4.2f, 2.1335f, 1.14f},
        {1.2f, 1.1f, 0.305f, 2.5f, 2.1335f, 1.14f},
        {0.95f, 0.65f, 0.305f, 4.0f, 2.1335f, 1.14f},
    };
    float lowest = std::numeric_limits<float>::infinity();
    float highest = -std::numeric_limits<float>::infinity();
    for (const auto& c : candidates) {
        std::vector<float> v(c, c + 6);
        float error = 0.0f;
        ASSERT_EQ(evaluate_arrangement(*t.e, error, v.data(), 6), 0);
        if (error < lowest) {
            lowest = error;
            for (int s = 0; s < 2; ++s)
                EXPECT_EQ(std::memcmp(r.best_reflection_points[s], t.e->reflection_points[s],
                                      sizeof(t.e->reflection_points[s])),
                          0);
            EXPECT_EQ(r.positions[result_best][0], v[0]);
        }
        highest = std::max(highest, error);
        EXPECT_EQ(r.errors[result_best], lowest);
        EXPECT_EQ(r.errors[result_worst], highest);
        EXPECT_EQ(r.history_min, lowest);
        EXPECT_EQ(r.history_max, highest);
    }
    EXPECT_LT(lowest, highest);
    EXPECT_EQ(r.history_count, 4);
    EXPECT_EQ(r.history_index[4], 3.0f);
}

// Every entry of the history is an evaluation of the run, numbered from 0, holding that
// evaluation's error: the first and the latest evaluation are there, and so are the least
// and the greatest error.
void expect_entries_of_the_run(const optimization_results& r, const std::vector<float>& errors) {
    ASSERT_TRUE(r.history_count >= 2 && r.history_count <= max_history) << r.history_count;
    EXPECT_EQ(r.history_index[1], 0.0f);
    EXPECT_EQ(r.history_index[r.history_count], static_cast<float>(errors.size() - 1));
    bool least_found = false, greatest_found = false;
    for (int k = 1; k <= r.history_count; ++k) {
        const float x = r.history_index[k];
        ASSERT_TRUE(x == std::floor(x) && x < static_cast<float>(errors.size())) << k;
        ASSERT_TRUE(k == 1 || x > r.history_index[k - 1]) << k;
        EXPECT_EQ(r.history_value[k], errors[static_cast<std::size_t>(x)]) << "evaluation " << x;
        least_found = least_found || r.history_value[k] == r.history_min;
        greatest_found = greatest_found || r.history_value[k] == r.history_max;
    }
    EXPECT_EQ(r.history_min, *std::min_element(errors.begin(), errors.end()));
    EXPECT_EQ(r.history_max, *std::max_element(errors.begin(), errors.end()));
    EXPECT_TRUE(least_found);
    EXPECT_TRUE(greatest_found);
}

// Runs `count` evaluations on listeners moving in a cycle of 1000 positions and returns
// their errors in order.
std::vector<float> evaluate_many(evaluation_engine& t, int count) {
    std::vector<float> errors;
    for (int i = 0; i < count; ++i) {
        std::vector<float> v = vec(default_vector);
        v[3] = 3.3f + 0.0003f * static_cast<float>(i % 1000);
        float error = 0.0f;
        if (evaluate_arrangement(*t.e, error, v.data(), 6) != 0) break;
        errors.push_back(error);
    }
    return errors;
}

// The 4097th recorded evaluation compacts the full history to at most half and is stored
// after it with its own number, 4096.
TEST(evaluate_arrangement, evaluation_4097_compacts_the_history) {
    evaluation_engine t;
    optimization_results& r = t.shared.results;
    std::vector<float> errors = evaluate_many(t, max_history);
    ASSERT_EQ(errors.size(), static_cast<std::size_t>(max_history));
    ASSERT_EQ(r.history_count, max_history);
    EXPECT_EQ(r.history_index[max_history], 4095.0f);

    const float error = evaluate_many(t, 1).at(0);
    errors.push_back(error);
    EXPECT_LE(r.history_count, max_history / 2 + 1);
    EXPECT_GE(r.history_count, max_history / 2 - 8);
    EXPECT_EQ(r.history_index[r.history_count], 4096.0f);
    EXPECT_EQ(r.history_value[r.history_count], error);
    EXPECT_EQ(r.evaluations_recorded, max_history + 1);
    expect_entries_of_the_run(r, errors);
}

// After 30,000 evaluations and a dozen compactions the history still reaches back to
// evaluation 0 and covers every tenth of the run, not only its last part.
TEST(evaluate_arrangement, long_run_history_covers_the_whole_run) {
    evaluation_engine t;
    const optimization_results& r = t.shared.results;
    const std::vector<float> errors = evaluate_many(t, 30000);
    ASSERT_EQ(errors.size(), 30000u);
    expect_entries_of_the_run(r, errors);
    int per_tenth[10] = {};
    for (int k = 1; k <= r.history_count; ++k) ++per_tenth[std::min(9, static_cast<int>(r.history_index[k] / 3000.0f))];
    for (int tenth = 0; tenth < 10; ++tenth) EXPECT_GE(per_tenth[tenth], 50) << "tenth " << tenth;
}

// Groups of the history compaction with min 0 and max 100 (hi 97.5, lo 2.5). Group g holds
// evaluations 10g, 10g + 1, ..., and the latest entry, evaluation 110, is a group of its own.
struct compaction_group {
    const char* name;
    std::vector<float> values;
    std::vector<float> kept;
};

// The middle-range groups alternate between keeping their largest and their smallest value;
// groups with an extreme keep it and do not flip the choice, nor do single entries; the first
// entry and the holders of the least and greatest error are kept whatever else their group
// holds.
const compaction_group compaction_groups[] = {
    {"first_entry_is_kept_over_extremes", {50.0f, 99.0f, 1.0f, 60.0f, 2.0f}, {50.0f}},
    {"first_middle_pair_keeps_the_larger", {5.0f, 3.0f}, {5.0f}},
    {"pair_with_99_keeps_99", {50.0f, 99.0f}, {99.0f}},
    {"next_middle_pair_keeps_the_smaller", {5.0f, 3.0f}, {3.0f}},
    {"pair_with_1_keeps_1", {60.0f, 1.0f}, {1.0f}},
    {"choice_flips_back_to_the_larger", {3.0f, 5.0f}, {5.0f}},
    {"extreme_high_wins_over_extreme_low", {1.0f, 98.0f}, {98.0f}},
    {"group_of_four_keeps_its_smallest", {40.0f, 20.0f, 30.0f, 35.0f}, {20.0f}},
    {"single_entry_is_kept", {7.0f}, {7.0f}},
    {"then_the_largest_of_three", {40.0f, 20.0f, 45.0f}, {45.0f}},
    {"least_and_greatest_both_kept", {0.0f, 100.0f}, {0.0f, 100.0f}},
};
constexpr float compaction_latest_value = 42.0f;

// Compaction keeps one entry of each group, with the evaluation number it had, or every
// entry the history must keep; the latest entry stays last and the minimum and maximum stay.
TEST(compact_error_history, examples_group_by_group) {
    auto r = std::make_unique<optimization_results>();
    r->history_min = 0.0f;
    r->history_max = 100.0f;
    std::vector<float> expected_values;
    std::vector<float> expected_indices;
    int count = 0;
    for (std::size_t g = 0; g < std::size(compaction_groups); ++g) {
        const compaction_group& group = compaction_groups[g];
        for (std::size_t k = 0; k < group.values.size(); ++k) {
            ++count;
            r->history_value[count] = group.values[k];
            r->history_index[count] = static_cast<float>(10 * g + k);
        }
        for (float kept : group.kept) {
            expected_values.push_back(kept);
            const auto at = std::find(group.values.begin(), group.values.end(), kept);
            expected_indices.push_back(static_cast<float>(10 * g) + static_cast<float>(at - group.values.begin()));
        }
    }
    ++count;
    r->history_value[count] = compaction_latest_value;
    r->history_index[count] = 10.0f * static_cast<float>(std::size(compaction_groups));
    expected_values.push_back(compaction_latest_value);
    expected_indices.push_back(r->history_index[count]);
    // With n entries the run is cut into n / 2 - 3 equal spans: one group per row.
    ASSERT_EQ(count / 2 - 3, static_cast<int>(std::size(compaction_groups)));
    r->history_count = count;

    compact_error_history(*r);
    ASSERT_EQ(r->history_count, static_cast<int>(expected_values.size()));
    EXPECT_LE(r->history_count, count / 2);
    for (int k = 1; k <= r->history_count; ++k) {
        const std::size_t e = static_cast<std::size_t>(k - 1);
        EXPECT_EQ(r->history_value[k], expected_values[e]) << "entry " << k;
        EXPECT_EQ(r->history_index[k], expected_indices[e]) << "entry " << k;
    }
    EXPECT_EQ(r->history_min, 0.0f);
    EXPECT_EQ(r->history_max, 100.0f);
}

// Errors from 2 to 3, scattered over the evaluations.
float scattered_error(int evaluation) { return 2.0f + static_cast<float>((evaluation * 37) % 101) * 0.01f; }

// A history whose older part was compacted already (every 100th evaluation) and whose recent
// part holds every evaluation is compacted evenly over the run: the sparse part keeps nearly
// all its entries, the dense part gives up nearly all of its.
TEST(compact_error_history, uneven_history_becomes_even) {
    auto r = std::make_unique<optimization_results>();
    const int sparse = max_history / 2;
    for (int i = 1; i <= max_history; ++i) {
        const int evaluation = i <= sparse ? 100 * (i - 1) : 100 * (sparse - 1) + (i - sparse);
        r->history_index[i] = static_cast<float>(evaluation);
        r->history_value[i] = scattered_error(evaluation);
    }
    r->history_count = max_history;
    r->history_min = 2.0f;
    r->history_max = 3.0f;
    const float latest = r->history_index[max_history];

    compact_error_history(*r);
    EXPECT_LE(r->history_count, max_history / 2);
    EXPECT_EQ(r->history_index[1], 0.0f);
    EXPECT_EQ(r->history_index[r->history_count], latest);
    // Spans of latest / 2045 evaluations each keep one entry: no two neighbours lie more
    // than two spans apart, and the last 2048 evaluations keep few entries.
    const float span = latest / static_cast<float>(max_history / 2 - 3);
    int recent = 0;
    for (int k = 2; k <= r->history_count; ++k) {
        EXPECT_LE(r->history_index[k] - r->history_index[k - 1], 2.0f * span) << k;
        EXPECT_EQ(r->history_value[k], scattered_error(static_cast<int>(r->history_index[k])));
        if (r->history_index[k] > 100.0f * (sparse - 1)) ++recent;
    }
    EXPECT_GT(r->history_count, max_history / 2 - 100);
    EXPECT_LT(recent, 30);
}

// A history too short to halve around its four kept entries is left as it is.
TEST(compact_error_history, short_history_unchanged) {
    auto r = std::make_unique<optimization_results>();
    const float values[] = {4.0f, 3.0f, 5.0f, 2.0f, 6.0f, 1.0f, 7.0f};
    r->history_count = static_cast<int32_t>(std::size(values));
    r->history_min = 1.0f;
    r->history_max = 7.0f;
    for (int i = 1; i <= r->history_count; ++i) {
        r->history_value[i] = values[i - 1];
        r->history_index[i] = static_cast<float>(i - 1);
    }
    const auto before = snapshot(*r);
    compact_error_history(*r);
    EXPECT_TRUE(same_results(*before, *r));
}

// The reflection points a source was given with a listener at y.
void expect_points_with_listener_y(const engine& e, const optimization_results& r, int source, const float vector[],
                                   float listener_y) {
    float listener[3] = {vector[3], listener_y, vector[5]};
    const placed_source s = place_source(e.work, source, vector, listener);
    float row[reflection_planes][plane_walls];
    find_reflection_points(row, s.position, listener, e.work.room_dimensions);
    for (int p = 0; p < reflection_planes; ++p)
        for (int w = 0; w < plane_walls; ++w)
            EXPECT_EQ(r.best_reflection_points[source][p][w], row[p][w])
                << "source " << source << " plane " << p << " wall " << w;
}

// A listener exactly on the centre line is moved 1 mm off it (one source).
TEST(evaluate_arrangement, listener_on_centre_line_moves_one_millimetre) {
    evaluation_engine t;
    engine& e = *t.e;
    e.work.dependent_count = 0;
    e.work.constraints.stereo_enabled = 0;
    ASSERT_EQ(prepare_run_tables(e), 0);
    const float half_width = 0.5f * e.work.room_dimensions[1];
    std::vector<float> v = vec(default_vector);
    v[4] = half_width;
    float error = 0.0f;
    ASSERT_EQ(evaluate_arrangement(e, error, v.data(), 6), 0);
    expect_points_with_listener_y(e, t.shared.results, 0, v.data(), half_width - 0.001f);
    EXPECT_EQ(t.shared.results.positions[result_current][4], half_width);  // the vector is not moved
}

// A listener 0.5 mm beyond the centre line is moved to 0.5 mm before it by the first source's
// test and to 1.5 mm before it by the second's.
TEST(evaluate_arrangement, centre_line_test_repeats_for_every_source) {
    evaluation_engine t;
    engine& e = *t.e;
    const float half_width = 0.5f * e.work.room_dimensions[1];
    e.work.listener.minimum[1] = e.work.listener.maximum[1] = half_width + 0.0005f;
    std::vector<float> v = vec(default_vector);
    v[4] = half_width + 0.0005f;
    float error = 0.0f;
    ASSERT_EQ(evaluate_arrangement(e, error, v.data(), 6), 0);
    const float after_first = half_width + 0.0005f - 0.001f;
    expect_points_with_listener_y(e, t.shared.results, 0, v.data(), after_first);
    expect_points_with_listener_y(e, t.shared.results, 1, v.data(), after_first - 0.001f);
    EXPECT_NEAR(after_first - half_width, -0.0005f, 1e-6f);
    EXPECT_NEAR(after_first - 0.001f - half_width, -0.0015f, 1e-6f);
}

// A check failure at the third source leaves the first two sources' arrivals in the list,
// stores the code in the run state and returns it, and publishes nothing: no lock is taken
// and the error is not written.
TEST(evaluate_arrangement, check_failure_at_third_source_publishes_nothing) {
    evaluation_engine t(10, 0, true);
    engine& e = *t.e;
    e.work.dependent_count = 2;
    e.work.dependent[1].controlling_driver = 1;
    e.work.dependent[1].mode_flags = displaced;
    e.work.dependent[1].displacement[0] = -5.0f;
    ASSERT_EQ(prepare_run_tables(e), 0);
    const auto before = snapshot(t.shared.results);
    std::vector<float> v = vec(default_vector);
    float error = unwritten_error;
    EXPECT_EQ(evaluate_arrangement(e, error, v.data(), 6), run_source_outside_room);
    EXPECT_EQ(error, unwritten_error);
    EXPECT_EQ(t.shared.run_state.load(), run_source_outside_room);
    // Every source is placed and checked before any is heard at a receiver.
    EXPECT_EQ(e.arrivals.count, 0);
    EXPECT_TRUE(t.locks.log.empty());
    EXPECT_TRUE(same_results(*before, t.shared.results));
}

struct failure_case {
    const char* name;
    void (*arrange)(room_configuration&);
    int expected;
};

void box_within_min_distance(room_configuration& c) {
    c.listener.minimum[0] = c.listener.maximum[0] = 2.438f;
    c.independent[0].minimum[0] = c.independent[0].maximum[0] = 1.829f;
    c.independent[0].minimum[1] = c.independent[0].maximum[1] = 1.9f;
    c.independent[0].minimum[2] = c.independent[0].maximum[2] = 1.14f;
    c.constraints.min_distance = 1.0f;
}
void stereo_out_of_reach(room_configuration& c) {
    c.listener.minimum[0] = c.listener.maximum[0] = 4.2f;
    c.independent[0].minimum[0] = c.independent[0].maximum[0] = 0.914f;
    c.independent[0].minimum[1] = c.independent[0].maximum[1] = 1.2f;
}
void dependent_on_listener(room_configuration& c) {
    // Off the centre line, so the listener stays where the vector puts it; the dependent
    // loudspeaker is displaced from (1.0, 0.9, 0.305) onto it at (3.3, 1.8, 1.14).
    c.listener.minimum[1] = c.listener.maximum[1] = 1.8f;
    c.dependent[0].mode_flags = displaced;
    c.dependent[0].displacement[0] = 3.3f - 1.0f;
    c.dependent[0].displacement[1] = 1.8f - 0.9f;
    c.dependent[0].displacement[2] = 1.14f - 0.305f;
}
void dependent_outside(room_configuration& c) {
    c.dependent[0].mode_flags = displaced;
    c.dependent[0].displacement[2] = 3.0f;
}

const failure_case failure_cases[] = {
    {"minimum_distance_cannot_be_met", box_within_min_distance, run_min_distance_failed},
    {"stereo_ratio_cannot_be_met", stereo_out_of_reach, run_stereo_failed},
    {"dependent_loudspeaker_on_the_listener", dependent_on_listener, run_source_on_listener},
    {"dependent_loudspeaker_above_the_ceiling", dependent_outside, run_source_outside_room},
};

class evaluation_failure : public ::testing::TestWithParam<failure_case> {};

// Every failure ends the evaluation with its code in the run state, the error unwritten, no
// lock taken and the shared results unchanged.
TEST_P(evaluation_failure, ends_with_its_code_and_publishes_nothing) {
    const failure_case& c = GetParam();
    evaluation_engine t;
    engine& e = *t.e;
    c.arrange(e.work);
    const auto before = snapshot(t.shared.results);
    std::vector<float> v = vec(default_vector);
    float error = unwritten_error;
    EXPECT_EQ(evaluate_arrangement(e, error, v.data(), 6), c.expected);
    EXPECT_EQ(t.shared.run_state.load(), c.expected);
    EXPECT_EQ(e.engine_run_state, c.expected);
    EXPECT_EQ(error, unwritten_error);
    EXPECT_TRUE(t.locks.log.empty());
    EXPECT_TRUE(same_results(*before, t.shared.results));
}

INSTANTIATE_TEST_SUITE_P(codes, evaluation_failure, ::testing::ValuesIn(failure_cases),
                         [](const auto& row) { return std::string(row.param.name); });

// The bookkeeping takes wbymutex then hwndmutex, asks for the repaint while holding both and
// releases them in the same order; the engine takes over a stop requested meanwhile.
TEST(evaluate_arrangement, locks_in_order_repaint_inside_and_run_state_read) {
    evaluation_engine t;
    t.shared.request_repaint = [&t] { t.locks.log.push_back("repaint"); };
    t.shared.run_state = run_stop_requested;
    std::vector<float> v = vec(default_vector);
    float error = 0.0f;
    EXPECT_EQ(evaluate_arrangement(*t.e, error, v.data(), 6), 0);
    const std::vector<std::string> expected_log = {"take 0", "take 1", "repaint", "release 0", "release 1"};
    EXPECT_EQ(t.locks.log, expected_log);
    EXPECT_EQ(t.e->engine_run_state, run_stop_requested);
}

// A vector outside its boxes is clamped in place and published as settled.
TEST(evaluate_arrangement, publishes_the_settled_vector) {
    evaluation_engine t;
    std::vector<float> v = {0.2f, 0.9f, 1.0f, 3.3f, 1.0f, 2.0f};
    float error = 0.0f;
    ASSERT_EQ(evaluate_arrangement(*t.e, error, v.data(), 6), 0);
    EXPECT_EQ(v[0], 0.914f);
    EXPECT_EQ(v[2], 0.305f);
    EXPECT_EQ(v[4], 2.1335f);
    EXPECT_EQ(v[5], 1.14f);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(t.shared.results.positions[result_current][i], v[i]);
}

// In frequency-based mode the modal source table holds every source's position in order.
TEST(evaluate_arrangement, frequency_based_fills_the_modal_source_table) {
    evaluation_engine t(10, 1);
    ASSERT_TRUE(t.prepare_ok);
    std::vector<float> v = vec(default_vector);
    float error = 0.0f;
    ASSERT_EQ(evaluate_arrangement(*t.e, error, v.data(), 6), 0);
    const engine& e = *t.e;
    ASSERT_EQ(e.modal_sources.count, 2);
    EXPECT_EQ(e.modal_sources.position[0][0], v[0]);
    EXPECT_EQ(e.modal_sources.position[1][1], e.work.room_dimensions[1] - v[1]);
    EXPECT_TRUE(std::isfinite(error));
    EXPECT_GT(error, 0.0f);
}

}  // namespace
}  // namespace tessaly
