#include "acoustics/fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <random>
#include <vector>

namespace tessaly {
namespace {

// 1-based signal of n samples with a unit impulse in sample `at`.
struct signal {
    std::vector<float> re, im;
    explicit signal(int n) : re(n + 1, 0.0f), im(n + 1, 0.0f) {}
};

struct impulse_case {
    const char* name;
    int n;
    int impulse_at;
};

const impulse_case impulse_cases[] = {
    {"sample_1_of_8", 8, 1},       {"sample_2_of_8", 8, 2},       {"sample_5_of_64", 64, 5},
    {"sample_1_of_4096", 4096, 1}, {"sample_37_of_256", 256, 37},
};

// An impulse in sample t transforms to exp(-2 pi i (t-1)(k-1)/n) in every bin k.
TEST(fft, impulse_gives_a_pure_phase_ramp) {
    for (const auto& c : impulse_cases) {
        signal x(c.n);
        x.re[c.impulse_at] = 1.0f;
        fft(x.re.data(), x.im.data(), c.n);
        for (int k = 1; k <= c.n; ++k) {
            const double angle = -2.0 * M_PI * (c.impulse_at - 1) * (k - 1) / c.n;
            EXPECT_NEAR(x.re[k], std::cos(angle), 2e-4) << c.name << " bin " << k;
            EXPECT_NEAR(x.im[k], std::sin(angle), 2e-4) << c.name << " bin " << k;
        }
    }
}

// A unit impulse in sample 2 of an 8-point transform puts -i into bin 3.
TEST(fft, second_sample_impulse_gives_minus_i_in_bin_3) {
    signal x(8);
    x.re[2] = 1.0f;
    fft(x.re.data(), x.im.data(), 8);
    EXPECT_NEAR(x.re[3], 0.0f, 1e-6);
    EXPECT_NEAR(x.im[3], -1.0f, 1e-6);
}

// An impulse in sample 1 is 1 + 0i everywhere, that is 120 dB after conversion.
TEST(fft, first_sample_impulse_is_120_db_everywhere) {
    signal x(64);
    x.re[1] = 1.0f;
    fft(x.re.data(), x.im.data(), 64);
    power_spectrum_db(x.re.data(), x.im.data(), 1, 64);
    for (int k = 1; k <= 64; ++k) EXPECT_FLOAT_EQ(x.re[k], 120.0f) << k;
}

// A length that is not a power of two is rounded down: 100 is transformed as 64 and the
// samples beyond stay untouched.
TEST(fft, length_100_is_transformed_as_64) {
    signal x(100);
    x.re[2] = 1.0f;
    for (int t = 65; t <= 100; ++t) x.re[t] = 7.0f;
    fft(x.re.data(), x.im.data(), 100);
    for (int k = 1; k <= 64; ++k) {
        const double angle = -2.0 * M_PI * (k - 1) / 64.0;
        EXPECT_NEAR(x.re[k], std::cos(angle), 1e-5) << k;
        EXPECT_NEAR(x.im[k], std::sin(angle), 1e-5) << k;
    }
    for (int t = 65; t <= 100; ++t) {
        EXPECT_EQ(x.re[t], 7.0f);
        EXPECT_EQ(x.im[t], 0.0f);
    }
}

// Agreement with a direct DFT in double precision on random complex data. The tolerance is
// relative to the signal's energy: the single-precision twiddle angle, accumulated over up
// to n/2 steps, dominates the error, which grows with n.
TEST(fft, agrees_with_double_precision_dft_on_random_data) {
    struct length_case {
        int n;
        double relative_tolerance;
    };
    const length_case lengths[] = {{8, 1e-6}, {64, 2e-6}, {256, 5e-6}, {1024, 2e-5}, {4096, 1e-4}};
    std::mt19937 gen(20240611);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    for (const auto& c : lengths) {
        signal x(c.n);
        std::vector<std::complex<double>> input(c.n);
        for (int t = 1; t <= c.n; ++t) {
            x.re[t] = value(gen);
            x.im[t] = value(gen);
            input[t - 1] = {x.re[t], x.im[t]};
        }
        fft(x.re.data(), x.im.data(), c.n);
        double energy = 0.0;
        for (const auto& v : input) energy += std::norm(v);
        const double scale = std::sqrt(energy);  // by Parseval, the rms of the output bins
        double worst = 0.0;
        for (int k = 0; k < c.n; ++k) {
            std::complex<double> sum = 0.0;
            for (int t = 0; t < c.n; ++t) sum += input[t] * std::polar(1.0, -2.0 * M_PI * double(t) * double(k) / c.n);
            worst = std::max(worst, std::abs(sum - std::complex<double>(x.re[k + 1], x.im[k + 1])));
        }
        EXPECT_LE(worst / scale, c.relative_tolerance) << "n = " << c.n;
    }
}

// A bin with no power gets the finite floor level instead of minus infinity.
TEST(fft, zero_power_bin_gets_the_floor_level) {
    float re[4] = {0.0f, 0.0f, 3.0f, 0.0f};
    const float im[4] = {0.0f, 0.0f, 4.0f, 0.0f};
    power_spectrum_db(re, im, 1, 3);
    EXPECT_EQ(re[1], zero_power_floor_db);
    EXPECT_NEAR(re[2], 10.0 * std::log10(25.0) + 120.0, 1e-4);
    EXPECT_EQ(re[3], zero_power_floor_db);
    EXPECT_TRUE(std::isfinite(re[1]));
}

// A transform with tabulated twiddles gives the same bits as the transform computing them,
// for every length up to the largest, including a plan reused after another length.
TEST(fft_plan, tabulated_twiddles_give_identical_bits) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    fft_plan plan;
    for (int n : {1, 2, 8, 64, 256, 512, 4096, 64}) {
        std::vector<float> re(n + 1), im(n + 1);
        for (int k = 1; k <= n; ++k) {
            re[k] = value(random);
            im[k] = value(random);
        }
        std::vector<float> re_planned = re, im_planned = im;
        plan.prepare(n);
        ASSERT_EQ(plan.length(), n);
        fft(re.data(), im.data(), n);
        fft(re_planned.data(), im_planned.data(), n, plan);
        for (int k = 1; k <= n; ++k) {
            ASSERT_EQ(re_planned[k], re[k]) << "n " << n << " bin " << k;
            ASSERT_EQ(im_planned[k], im[k]) << "n " << n << " bin " << k;
        }
    }
}

// The real-input transform gives the complex transform's spectrum of the same real samples,
// whatever the imaginary array held, for every length, including the short ones that go
// through the complex transform and a length that is rounded down; one plan serves several
// lengths in turn.
TEST(real_fft, matches_the_complex_transform_of_real_data) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    real_fft_plan plan;
    for (int n : {1, 2, 4, 8, 64, 256, 512, 4096, 100, 64}) {
        const int length = n == 100 ? 64 : n;
        std::vector<float> re(n + 1), im(n + 1, 0.0f);
        for (int k = 1; k <= n; ++k) re[k] = value(random);
        std::vector<float> real_re = re, real_im(n + 1, 7.0f);  // garbage: im is not read
        plan.prepare(n);
        ASSERT_EQ(plan.length(), length);
        fft(re.data(), im.data(), n);
        real_fft(real_re.data(), real_im.data(), n, plan);
        double energy = 0.0;
        for (int k = 1; k <= length; ++k) energy += double(re[k]) * re[k] + double(im[k]) * im[k];
        // Relative to the rms of the bins; the complex transform's accumulated twiddle angle
        // dominates the difference at the longest length (see the DFT comparison above).
        const double tolerance = (length >= 4096 ? 2e-4 : 2e-5) * std::sqrt(energy / length);
        for (int k = 1; k <= length; ++k) {
            ASSERT_NEAR(real_re[k], re[k], tolerance) << "n " << n << " bin " << k;
            ASSERT_NEAR(real_im[k], im[k], tolerance) << "n " << n << " bin " << k;
        }
    }
}

// The polynomial levels follow the library's log10 over the whole float range: zero, below
// the normal range, ordinary powers, the largest finite power and infinity.
TEST(power_spectrum, polynomial_levels_follow_the_library_log) {
    std::vector<float> powers = {0.0f,
                                 1e-44f,
                                 1e-39f,
                                 1.17549435e-38f,
                                 1e-20f,
                                 0.5f,
                                 0.7071f,
                                 0.70711f,
                                 1.0f,
                                 1.41421f,
                                 1.41422f,
                                 2.0f,
                                 25.0f,
                                 3e7f,
                                 1e30f,
                                 3.4e38f,
                                 std::numeric_limits<float>::infinity()};
    std::mt19937 random(5);
    std::uniform_real_distribution<float> exponent(-40.0f, 38.0f);
    for (int i = 0; i < 2000; ++i) powers.push_back(std::pow(10.0f, exponent(random)));
    const int n = static_cast<int>(powers.size());
    std::vector<float> library(n + 1), polynomial(n + 1), im(n + 1, 0.0f);
    for (int k = 1; k <= n; ++k) library[k] = polynomial[k] = std::sqrt(powers[k - 1]);
    power_spectrum_db(library.data(), im.data(), 1, n);
    power_spectrum_db_polynomial(polynomial.data(), im.data(), 1, n);
    for (int k = 1; k <= n; ++k) {
        if (std::isinf(library[k])) {
            EXPECT_EQ(polynomial[k], library[k]) << "power " << powers[k - 1];
        } else {
            EXPECT_NEAR(polynomial[k], library[k], 1e-4f) << "power " << powers[k - 1];
        }
    }
}

// A plan for a length that is no power of two is made for the length the transform uses.
TEST(fft_plan, rounds_the_length_down_as_the_transform_does) {
    fft_plan plan;
    plan.prepare(100);
    EXPECT_EQ(plan.length(), 64);
}

}  // namespace
}  // namespace tessaly
