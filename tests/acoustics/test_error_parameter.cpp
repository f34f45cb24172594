#include "acoustics/error_parameter.h"

#include <gtest/gtest.h>

#include <cmath>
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
        smooth_spectrum(spectrum.data(), 3, 6, c.width);
        for (int k = 1; k <= 8; ++k)
            EXPECT_NEAR(spectrum[k], c.expected[k - 1], 1e-5f) << c.name << " bin " << k;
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
        EXPECT_NEAR(combine_error(c.sd_short, c.sd_long, c.weight_short, c.weight_long), c.error,
                    1e-5f)
            << c.name;
}

}  // namespace
}  // namespace tessaly
