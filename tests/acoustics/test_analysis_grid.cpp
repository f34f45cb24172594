#include "acoustics/analysis_grid.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "acoustics_fixtures.h"

namespace tessaly {
namespace {

using testing::default_room_m;
using testing::make_constants;
using testing::make_settings;

struct grid_case {
    const char* name;
    float room[3];
    int time_based_order;
    float low_hz, high_hz;
    int short_exponent;
    int image_order_frequency_based;
    int short_first, short_last;
    int long_exponent;
    int long_first, long_last;
};

// 1000 Hz gives M = 64 (15.625 Hz bins); the long window covers (order + 1) room diagonals.
const grid_case expected_grids[] = {
    {"default_room_order_10", {5.791f, 4.267f, 3.048f}, 10, 20, 300, 6, 2, 3, 20, 8, 7, 77},
    {"default_room_order_20", {5.791f, 4.267f, 3.048f}, 20, 20, 300, 6, 2, 3, 20, 9, 12, 154},
    // 31.25 Hz is twice the short bin width and eight long ones: the bin at exactly that
    // frequency is excluded on both.
    {"low_edge_on_a_bin", {5.791f, 4.267f, 3.048f}, 10, 31.25f, 300, 6, 2, 4, 20, 8, 10, 77},
    // Diagonal 4 m: nint(21.76 / 4 - 1) = nint(4.44) = 4.
    {"diagonal_4_m", {2.0f, 2.0f, 2.8284271f}, 10, 20, 300, 6, 4, 3, 20, 8, 0, 0},
    // Diagonal 3 m: nint(21.76 / 3 - 1) = nint(6.25) = 6.
    {"diagonal_3_m", {1.0f, 2.0f, 2.0f}, 10, 20, 300, 6, 6, 3, 20, 0, 0, 0},
};

class analysis_grid_cases : public ::testing::TestWithParam<grid_case> {};

// The grid's exponents, bands and image orders follow from the room and constants as stated.
TEST_P(analysis_grid_cases, matches_expected_figures) {
    const grid_case& c = GetParam();
    analysis_grid g{};
    EXPECT_EQ(
        set_analysis_grid(g, c.room, make_constants(0.1f, c.time_based_order), make_settings(c.low_hz, c.high_hz)),
        grid_ready);
    EXPECT_EQ(g.short_exponent, c.short_exponent);
    EXPECT_EQ(g.short_length(), 1 << c.short_exponent);
    EXPECT_EQ(g.image_order[0], c.image_order_frequency_based);
    EXPECT_EQ(g.image_order[1], c.time_based_order);
    EXPECT_EQ(g.first_bin[short_term], c.short_first);
    EXPECT_EQ(g.last_bin[short_term], c.short_last);
    if (c.long_exponent != 0) {
        EXPECT_EQ(g.long_exponent, c.long_exponent);
    }
    if (c.long_first != 0) {
        EXPECT_EQ(g.first_bin[long_term], c.long_first);
        EXPECT_EQ(g.last_bin[long_term], c.long_last);
    }
}

INSTANTIATE_TEST_SUITE_P(rooms, analysis_grid_cases, ::testing::ValuesIn(expected_grids),
                         [](const auto& row) { return std::string(row.param.name); });

// Order 10 in the default room needs 253 samples (11 diagonals of 7.812 m at 340 m/s), so
// N is the next power of two, 256 (bin width 3.90625 Hz).
TEST(analysis_grid, default_room_long_window_is_next_power_of_two) {
    analysis_grid g{};
    ASSERT_EQ(set_analysis_grid(g, default_room_m, make_constants(0.1f, 10), make_settings(20, 300)), grid_ready);
    EXPECT_EQ(g.long_length(), 256);
    EXPECT_FLOAT_EQ(1000.0f / static_cast<float>(g.long_length()), 3.90625f);
}

constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

struct refused_grid_case {
    const char* name;
    float room[3];
    int time_based_order;
    float sampling_rate_hz;
    int expected;
};

// Rooms and start-up data on which no run may start, each with the first reason found.
const refused_grid_case refused_grids[] = {
    // A 0.6 m cube at order 0: 4 samples, 250 Hz bins, and the band 20 to 300 Hz holds bin 2
    // (250 Hz) alone.
    {"small_cube_order_0_one_long_bin", {0.6f, 0.6f, 0.6f}, 0, 1000.0f, grid_long_band_too_narrow},
    // 11 diagonals of 1e8 m are 3.2e9 samples, beyond an int32 as well as the tables.
    {"room_of_1e8_m", {1.0e8f, 4.267f, 3.048f}, 10, 1000.0f, grid_long_window_exceeded},
    // The squares of the dimensions overflow a float: the diagonal is infinite.
    {"room_of_1e20_m", {1.0e20f, 1.0e20f, 1.0e20f}, 10, 1000.0f, grid_long_window_exceeded},
    {"order_1e8", {5.791f, 4.267f, 3.048f}, 100000000, 1000.0f, grid_long_window_exceeded},
    // order + 1 does not fit an int32.
    {"order_int32_max",
     {5.791f, 4.267f, 3.048f},
     std::numeric_limits<int32_t>::max(),
     1000.0f,
     grid_long_window_exceeded},
    // Order 10 in a 1 mm cube: a window of 1 sample, whose one bin is 0 Hz.
    {"millimetre_cube", {0.001f, 0.001f, 0.001f}, 10, 1000.0f, grid_long_band_too_narrow},
    // A diagonal that underflows to 0: the frequency-based order held at its ceiling.
    {"room_of_1e_30_m", {1.0e-30f, 1.0e-30f, 1.0e-30f}, 10, 1000.0f, grid_long_band_too_narrow},
    {"infinite_length", {inf, 4.267f, 3.048f}, 10, 1000.0f, grid_room_not_usable},
    {"nan_width", {5.791f, nan, 3.048f}, 10, 1000.0f, grid_room_not_usable},
    {"zero_height", {5.791f, 4.267f, 0.0f}, 10, 1000.0f, grid_room_not_usable},
    {"negative_length", {-5.791f, 4.267f, 3.048f}, 10, 1000.0f, grid_room_not_usable},
    {"negative_order", {5.791f, 4.267f, 3.048f}, -1, 1000.0f, grid_image_order_negative},
    // 64 ms at 1 MHz is 64000 samples.
    {"short_window_beyond_256", {5.791f, 4.267f, 3.048f}, 10, 1.0e6f, grid_short_window_exceeded},
    // At 100 Hz the short window is 8 samples of 12.5 Hz, and 300 Hz lies beyond them.
    {"short_band_beyond_its_window", {5.791f, 4.267f, 3.048f}, 10, 100.0f, grid_short_band_too_narrow},
    {"nan_sampling_rate", {5.791f, 4.267f, 3.048f}, 10, nan, grid_short_window_exceeded},
};

class refused_grid_cases : public ::testing::TestWithParam<refused_grid_case> {};

// Each is refused with its reason, and the grid it leaves indexes inside the tables: the
// exponents at most one above their capacity, the image orders between 2 and the ceiling, and
// every band bin within the longest spectrum.
TEST_P(refused_grid_cases, are_refused_with_a_grid_inside_the_tables) {
    const refused_grid_case& c = GetParam();
    acoustic_constants constants = make_constants(0.1f, c.time_based_order);
    constants.sampling_rate = c.sampling_rate_hz;
    analysis_grid g{};
    EXPECT_EQ(set_analysis_grid(g, c.room, constants, make_settings(20, 300)), c.expected);
    EXPECT_GE(g.short_exponent, 0);
    EXPECT_LE(g.short_exponent, max_short_exponent + 1);
    EXPECT_GE(g.long_exponent, 0);
    EXPECT_LE(g.long_exponent, max_long_exponent + 1);
    EXPECT_GE(g.image_order[0], 2);
    EXPECT_LE(g.image_order[0], image_order_ceiling);
    for (int type : {short_term, long_term}) {
        EXPECT_GE(g.first_bin[type], 1) << type;
        EXPECT_LE(g.last_bin[type], max_long_samples) << type;
    }
}

INSTANTIATE_TEST_SUITE_P(inputs, refused_grid_cases, ::testing::ValuesIn(refused_grids),
                         [](const auto& row) { return std::string(row.param.name); });

// The smallest long windows that still hold 2 bins of the band: a 0.6 m cube at order 1 gets
// 8 samples of 125 Hz (bins 2 and 3, 125 and 250 Hz), and a band of 200 to 250 Hz needs 32
// samples of 31.25 Hz where 16 of 62.5 Hz give it one bin.
TEST(analysis_grid, narrowest_long_bands_that_are_accepted) {
    analysis_grid g{};
    const float cube[3] = {0.6f, 0.6f, 0.6f};
    ASSERT_EQ(set_analysis_grid(g, cube, make_constants(0.1f, 1), make_settings(20, 300)), grid_ready);
    EXPECT_EQ(g.long_length(), 8);
    EXPECT_EQ(g.first_bin[long_term], 2);
    EXPECT_EQ(g.last_bin[long_term], 3);

    // Order 1 in a room of 2.45 m diagonal: 15 samples, N 16.
    const float sixteen[3] = {2.0f, 1.0f, 1.0f};
    EXPECT_EQ(set_analysis_grid(g, sixteen, make_constants(0.1f, 1), make_settings(200, 250)),
              grid_long_band_too_narrow);
    EXPECT_EQ(g.long_length(), 16);
    const float thirty_two[3] = {4.0f, 2.0f, 2.0f};
    EXPECT_EQ(set_analysis_grid(g, thirty_two, make_constants(0.1f, 1), make_settings(200, 250)), grid_ready);
    EXPECT_EQ(g.long_length(), 32);
    EXPECT_EQ(g.first_bin[long_term], 8);
    EXPECT_EQ(g.last_bin[long_term], 9);
}

struct computed_bins_case {
    const char* name;
    int first, last;
    int computed_first, computed_last;
};

const computed_bins_case expected_computed_bins[] = {
    {"short_band_3_20", 3, 20, 1, 25},
    {"long_band_7_77", 7, 77, 2, 82},
    {"long_band_12_154", 12, 154, 7, 159},
};

// Spectra are computed five bins beyond the band on either side, never below bin 1.
TEST(analysis_grid, computed_bins_reach_five_beyond_the_band) {
    for (const auto& c : expected_computed_bins) {
        analysis_grid g{};
        g.first_bin[short_term] = c.first;
        g.last_bin[short_term] = c.last;
        EXPECT_EQ(computed_first_bin(g, short_term), c.computed_first) << c.name;
        EXPECT_EQ(computed_last_bin(g, short_term), c.computed_last) << c.name;
    }
}

}  // namespace
}  // namespace tessaly
