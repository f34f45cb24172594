#include "acoustics/analysis_grid.h"

#include <gtest/gtest.h>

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
    set_analysis_grid(g, c.room, make_constants(0.1f, c.time_based_order),
                      make_settings(c.low_hz, c.high_hz));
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
                         [](const auto& info) { return std::string(info.param.name); });

// Order 10 in the default room needs 253 samples (11 diagonals of 7.812 m at 340 m/s), so
// N is the next power of two, 256 (bin width 3.90625 Hz).
TEST(analysis_grid, default_room_long_window_is_next_power_of_two) {
    analysis_grid g{};
    set_analysis_grid(g, default_room_m, make_constants(0.1f, 10), make_settings(20, 300));
    EXPECT_EQ(g.long_length(), 256);
    EXPECT_FLOAT_EQ(1000.0f / static_cast<float>(g.long_length()), 3.90625f);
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
