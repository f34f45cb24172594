// The evaluation pass at the edges of what it computes: smoothing windows near the first
// computed bin of each spectrum (and never over the 0 Hz bin of the modal sum), and the time
// origin of the impulse response, which does not depend on how the loudspeakers are numbered.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "optimizer/engine_test_rooms.h"
#include "optimizer/evaluation_test_engine.h"
#include "optimizer/positions.h"

namespace tessaly {
namespace {

using testing::evaluation_engine;
using testing::set_box;

// Inside both boxes of the default pair and within both constraints.
const std::vector<float> default_vector = {1.2f, 0.9f, 0.305f, 3.0f, 2.1335f, 1.14f};

// Levels are summed in the same order as the smoothing sums them; the bound only allows for
// a compiler that contracts the sums differently.
constexpr float level_tolerance_db = 1e-4f;
// Reordering two sources reorders the sums of their arrivals in single precision only.
constexpr float error_relative_tolerance = 1e-5f;
// Far below any level of a response: the floor given to a bin without one.
constexpr float no_level_db = -100.0f;

struct edge_case {
    const char* name;
    int time_based_order;
    int frequency_based;
    int type;       // the spectrum whose first band bin is checked
    int width;      // its smoothing width
    int first_bin;  // of its band
    int from, to;   // the bins averaged into the first band bin
};

// Default room and band (20 to 300 Hz). The short-term band starts at bin 3 and its levels
// at bin 1; at image order 4 the long window is 128 samples and its band starts at bin 4;
// frequency-based at order 1 the long band starts at bin 3, at order 0 at bin 2, and the
// modal sum has levels from bin 2 on.
const edge_case edge_cases[] = {
    {"short_width_7", 10, 0, short_term, 7, 3, 1, 5},       {"short_width_8", 10, 0, short_term, 8, 3, 1, 6},
    {"short_width_9", 10, 0, short_term, 9, 3, 1, 5},       {"long_order_4_width_9", 4, 0, long_term, 9, 4, 1, 7},
    {"modal_order_1_width_5", 1, 1, long_term, 5, 3, 2, 4}, {"modal_order_0_width_3", 0, 1, long_term, 3, 2, 2, 2},
};

float& level(engine& e, int type, int k) {
    return type == short_term ? e.short_re[static_cast<std::size_t>(k)] : e.long_re[static_cast<std::size_t>(k)];
}

class band_edge : public ::testing::TestWithParam<edge_case> {};

// The first band level is the mean of the levels of the bins its table row names, all of
// them real levels (the 0 Hz floor of a modal sum is not among them), and so lies near its
// neighbours; the same arrangement evaluated without smoothing gives those levels.
TEST_P(band_edge, first_band_level_averages_computed_levels_only) {
    const edge_case& c = GetParam();
    evaluation_engine smoothed(c.time_based_order, c.frequency_based);
    evaluation_engine raw(c.time_based_order, c.frequency_based);
    int& width =
        c.type == short_term ? smoothed.e->constants.smoothing_width_short : smoothed.e->constants.smoothing_width_long;
    width = c.width;
    raw.e->constants.smoothing_width_short = 1;
    raw.e->constants.smoothing_width_long = 1;
    smoothed.start_run();
    raw.start_run();
    ASSERT_TRUE(smoothed.prepare_ok);
    ASSERT_TRUE(raw.prepare_ok);
    ASSERT_EQ(smoothed.e->grid.first_bin[c.type], c.first_bin);

    std::vector<float> v = default_vector;
    std::vector<float> w = default_vector;
    float error = 0.0f, raw_error = 0.0f;
    ASSERT_EQ(evaluate_arrangement(*smoothed.e, error, v.data(), 6), 0);
    ASSERT_EQ(evaluate_arrangement(*raw.e, raw_error, w.data(), 6), 0);
    EXPECT_TRUE(std::isfinite(error));

    float sum = 0.0f;
    for (int k = c.from; k <= c.to; ++k) {
        EXPECT_GT(level(*raw.e, c.type, k), no_level_db) << c.name << " bin " << k;
        sum += level(*raw.e, c.type, k);
    }
    const float first = level(*smoothed.e, c.type, c.first_bin);
    EXPECT_NEAR(first, sum / static_cast<float>(c.to - c.from + 1), level_tolerance_db) << c.name;
    // The next band level, for a comparison a listener would make: neighbours of a smoothed
    // spectrum lie within a few dB, where a floor level in the mean put them 40 to 100 apart.
    EXPECT_NEAR(first, level(*smoothed.e, c.type, c.first_bin + 1), 20.0f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(widths, band_edge, ::testing::ValuesIn(edge_cases),
                         [](const auto& row) { return std::string(row.param.name); });

// Two independent loudspeakers anywhere in the default room, no constraints.
void use_two_free_loudspeakers(room_configuration& c) {
    c.dependent_count = 0;
    c.independent_count = 2;
    c.constraints.min_distance_enabled = 0;
    c.constraints.stereo_enabled = 0;
    const float* d = c.room_dimensions;
    for (int i = 0; i < 2; ++i) {
        c.independent[i].level_db = 0.0f;
        set_box(c.independent[i].minimum, c.independent[i].maximum, 0.05f, d[0] - 0.05f, 0.05f, d[1] - 0.05f, 0.05f,
                d[2] - 0.05f);
    }
    set_box(c.listener.minimum, c.listener.maximum, 0.05f, d[0] - 0.05f, 0.05f, d[1] - 0.05f, 0.05f, d[2] - 0.05f);
}

struct numbering_case {
    const char* name;
    int frequency_based;
    bool reference;
};

const numbering_case numbering_cases[] = {
    {"time_based_fast", 0, false},
    {"time_based_direct", 0, true},
    {"frequency_based_fast", 1, false},
    {"frequency_based_direct", 1, true},
};

class loudspeaker_numbering : public ::testing::TestWithParam<numbering_case> {};

// The same two positions give the same error whichever loudspeaker is numbered first, when
// the second one is the nearer to the listener (by about 3 samples) and when it is not.
TEST_P(loudspeaker_numbering, does_not_change_the_error) {
    const numbering_case& c = GetParam();
    const float listener[3] = {3.5f, 2.0f, 1.2f};
    const float near_position[3] = {2.0f, 3.0f, 1.0f};  // 1.8 m from the listener
    const float far_position[3] = {1.0f, 1.0f, 0.5f};   // 2.8 m
    float errors[2];
    for (int near_first = 0; near_first < 2; ++near_first) {
        evaluation_engine t(10, c.frequency_based, c.reference);
        use_two_free_loudspeakers(t.e->work);
        t.start_run();
        ASSERT_TRUE(t.prepare_ok);
        const float* one = near_first ? near_position : far_position;
        const float* two = near_first ? far_position : near_position;
        std::vector<float> v = {one[0], one[1], one[2], two[0], two[1], two[2], listener[0], listener[1], listener[2]};
        ASSERT_EQ(evaluate_arrangement(*t.e, errors[near_first], v.data(), 9), 0) << c.name;
        ASSERT_TRUE(std::isfinite(errors[near_first])) << c.name;
    }
    EXPECT_NEAR(errors[0], errors[1], error_relative_tolerance * errors[1]) << c.name;
}

INSTANTIATE_TEST_SUITE_P(paths, loudspeaker_numbering, ::testing::ValuesIn(numbering_cases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tessaly
