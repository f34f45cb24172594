#include "acoustics/error_parameter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace tessaly {
namespace {

struct deviation_case {
    const char* name;
    std::vector<float> band;
    float deviation;
};

const deviation_case expected_deviations[] = {
    {"flat", {62.0f, 62.0f, 62.0f, 62.0f, 62.0f}, 0.0f},
    {"alternating_0_10", {0.0f, 10.0f, 0.0f, 10.0f}, 5.7735027f},  // sqrt(100/3)
    {"two_values", {1.0f, 3.0f}, 1.4142135f},
    {"ramp_1_to_5", {1.0f, 2.0f, 3.0f, 4.0f, 5.0f}, 1.5811388f},  // sqrt(10/4)
};

// The deviation is the sample standard deviation (divisor n - 1) of the band's values.
TEST(error_parameter, spectrum_deviation_of_known_bands) {
    for (const auto& c : expected_deviations) {
        std::vector<float> spectrum(c.band.size() + 4, 99.0f);  // bins 2 .. beyond the band
        std::copy(c.band.begin(), c.band.end(), spectrum.begin() + 2);
        const int first = 2, last = 1 + static_cast<int>(c.band.size());
        EXPECT_NEAR(spectrum_deviation(spectrum.data(), first, last), c.deviation, 1e-5f) << c.name;
    }
}

// The mean and deviation of two values: their midpoint and |a - b| / sqrt 2.
TEST(error_parameter, mean_and_deviation_of_two_values) {
    const float values[2] = {2.0f, 6.0f};
    const mean_deviation md = mean_and_deviation(values, 2);
    EXPECT_FLOAT_EQ(md.mean, 4.0f);
    EXPECT_NEAR(md.deviation, 4.0 / std::sqrt(2.0), 1e-6);
}

struct smoothing_case {
    const char* name;
    int width;
    std::vector<float> expected;  // bins 1 .. 8 after smoothing the band 3 .. 6
};

// Bins 1 .. 8 hold 1, 2, 4, 8, 16, 32, 64, 128; the band is 3 .. 6. Odd widths are centred,
// even widths reach one bin further above; every window reads unsmoothed values; bins outside
// the band keep their values.
const smoothing_case expected_smoothing[] = {
    {"width_1_unchanged", 1, {1, 2, 4, 8, 16, 32, 64, 128}},
    {"width_2_self_and_above", 2, {1, 2, 6, 12, 24, 48, 64, 128}},
    {"width_3_centred", 3, {1, 2, 14.0f / 3, 28.0f / 3, 56.0f / 3, 112.0f / 3, 64, 128}},
    {"width_4_one_below_two_above", 4, {1, 2, 30.0f / 4, 60.0f / 4, 120.0f / 4, 240.0f / 4, 64, 128}},
    {"width_5_centred", 5, {1, 2, 31.0f / 5, 62.0f / 5, 124.0f / 5, 248.0f / 5, 64, 128}},
};

// Each width replaces the band values by the moving mean of its window, as tabled above.
TEST(error_parameter, moving_mean_windows) {
    for (const auto& c : expected_smoothing) {
        std::vector<float> spectrum = {0, 1, 2, 4, 8, 16, 32, 64, 128, 256};
        smooth_spectrum(spectrum.data(), 3, 6, c.width, {1, 9});
        for (int k = 1; k <= 8; ++k) EXPECT_NEAR(spectrum[k], c.expected[k - 1], 1e-5f) << c.name << " bin " << k;
    }
}

// Bin k holds 2^(k - 1), so the sum over a window of bins from .. to, 2^to - 2^(from - 1),
// shows which bins were read.
std::vector<float> powers_of_two(int bins) {
    std::vector<float> spectrum(static_cast<std::size_t>(bins) + 1, 0.0f);
    for (int k = 1; k <= bins; ++k) spectrum[static_cast<std::size_t>(k)] = std::ldexp(1.0f, k - 1);
    return spectrum;
}

float window_mean(int from, int to) {
    return (std::ldexp(1.0f, to) - std::ldexp(1.0f, from - 1)) / static_cast<float>(to - from + 1);
}

struct window {
    int from, to;
};

struct edge_case {
    const char* name;
    int width;
    level_bins levels;
    int first, last;              // the band
    std::vector<window> windows;  // the bins each band bin's mean is taken over
};

// Near an end of the bins that hold levels the window gives up as many bins on one side as
// it lacks on the other. The short-term band of the default range starts at bin 3 and its
// levels at bin 1; the frequency-based long-term band may start at bin 2 or 3, its levels at
// bin 2 (the 0 Hz bin holds no level). Widths that reach past the levels' upper end shrink
// there the same way.
const edge_case expected_edge_windows[] = {
    {"width_7_low_edge", 7, {1, 12}, 3, 6, {{1, 5}, {1, 7}, {2, 8}, {3, 9}}},
    {"width_8_low_edge", 8, {1, 12}, 3, 6, {{1, 6}, {1, 8}, {2, 9}, {3, 10}}},
    {"width_9_low_edge", 9, {1, 12}, 3, 6, {{1, 5}, {1, 7}, {1, 9}, {2, 10}}},
    {"width_5_modal_band_at_bin_3", 5, {2, 12}, 3, 5, {{2, 4}, {2, 6}, {3, 7}}},
    {"width_3_modal_band_at_bin_2", 3, {2, 12}, 2, 4, {{2, 2}, {2, 4}, {3, 5}}},
    {"width_9_high_edge", 9, {1, 10}, 4, 8, {{1, 7}, {1, 9}, {2, 10}, {4, 10}, {6, 10}}},
    {"width_2_high_edge", 2, {1, 8}, 6, 8, {{6, 7}, {7, 8}, {8, 8}}},
    {"width_4_high_edge", 4, {1, 8}, 5, 8, {{4, 7}, {5, 8}, {7, 8}, {8, 8}}},
};

// Every band bin near an edge is the mean of the bins its table row names, and bins outside
// the band keep their values.
TEST(error_parameter, windows_shrink_to_the_levels) {
    for (const auto& c : expected_edge_windows) {
        std::vector<float> spectrum = powers_of_two(12);
        const std::vector<float> before = spectrum;
        smooth_spectrum(spectrum.data(), c.first, c.last, c.width, c.levels);
        ASSERT_EQ(c.windows.size(), static_cast<std::size_t>(c.last - c.first + 1)) << c.name;
        for (int k = 1; k <= 12; ++k) {
            const std::size_t i = static_cast<std::size_t>(k);
            if (k < c.first || k > c.last) {
                EXPECT_EQ(spectrum[i], before[i]) << c.name << " bin " << k;
                continue;
            }
            const window& w = c.windows[static_cast<std::size_t>(k - c.first)];
            EXPECT_EQ(spectrum[i], window_mean(w.from, w.to)) << c.name << " bin " << k;
        }
    }
}

// A band starting at bin 3 of an array that begins at bin 0, at every width: nothing before
// bin 1 is read (element 0 holds a NaN, and under AddressSanitizer a read before the array
// is an error), and every level comes out finite.
TEST(error_parameter, widest_window_reads_nothing_before_bin_1) {
    for (int width = 1; width <= 9; ++width) {
        // Exactly the bins 0 .. 25 a 20-bin band with five bins either side holds.
        auto spectrum = std::make_unique<float[]>(26);
        spectrum[0] = std::numeric_limits<float>::quiet_NaN();
        for (int k = 1; k <= 25; ++k) spectrum[k] = 60.0f + static_cast<float>(k % 4);
        smooth_spectrum(spectrum.get(), 3, 20, width, {1, 25});
        for (int k = 3; k <= 20; ++k) {
            EXPECT_TRUE(std::isfinite(spectrum[k])) << "width " << width << " bin " << k;
            EXPECT_GE(spectrum[k], 60.0f) << "width " << width << " bin " << k;
            EXPECT_LE(spectrum[k], 63.0f) << "width " << width << " bin " << k;
        }
    }
}

// The plain moving mean as the formula gives it: windows that fit.
void plain_moving_mean(std::vector<float>& spectrum, int first, int last, int width) {
    const int from = width % 2 == 0 ? 1 - width / 2 : -(width - 1) / 2;
    const int to = width % 2 == 0 ? width / 2 : (width - 1) / 2;
    const std::vector<float> before = spectrum;
    for (int k = first; k <= last; ++k) {
        float sum = 0.0f;
        for (int i = k + from; i <= k + to; ++i) sum += before[static_cast<std::size_t>(i)];
        spectrum[static_cast<std::size_t>(k)] = sum / static_cast<float>(width);
    }
}

// Where every window fits inside the levels, each width 1 to 9 gives the plain moving mean
// bit for bit.
TEST(error_parameter, windows_that_fit_are_the_plain_moving_mean) {
    std::mt19937 gen(5);
    std::uniform_real_distribution<float> level(40.0f, 90.0f);
    for (int width = 1; width <= 9; ++width) {
        std::vector<float> spectrum(90);
        for (float& v : spectrum) v = level(gen);
        std::vector<float> expected = spectrum;
        plain_moving_mean(expected, 7, 77, width);
        smooth_spectrum(spectrum.data(), 7, 77, width, {2, 82});
        for (int k = 1; k < 90; ++k)
            ASSERT_EQ(spectrum[static_cast<std::size_t>(k)], expected[static_cast<std::size_t>(k)])
                << "width " << width << " bin " << k;
    }
}

struct combination_case {
    const char* name;
    float sd_short, sd_long;
    int weight_short, weight_long;
    float error;
};

const combination_case expected_errors[] = {
    // E1 = 4, E2 = 0: 2 + 0.25 * 4 / sqrt 2.
    {"all_weight_on_short", 4.0f, 9.0f, 100, 0, 2.7071068f},
    // Equal terms add no penalty.
    {"equal_terms", 6.0f, 6.0f, 50, 50, 3.0f},
    // (SD1 + SD2) / 4 + 0.25 |SD1 - SD2| / (2 sqrt 2).
    {"default_weights", 4.0f, 8.0f, 50, 50, 3.0f + 0.25f * 2.0f / 1.4142135f},
    {"seventy_thirty", 10.0f, 2.0f, 70, 30, 3.8f + 0.25f * 6.4f / 1.4142135f},
};

// The error parameter is the mean of the weighted terms plus a quarter of their deviation.
TEST(error_parameter, combination_examples) {
    for (const auto& c : expected_errors)
        EXPECT_NEAR(combine_error(c.sd_short, c.sd_long, c.weight_short, c.weight_long), c.error, 1e-5f) << c.name;
}

}  // namespace
}  // namespace tessaly
