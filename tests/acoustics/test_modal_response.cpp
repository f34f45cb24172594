#include "acoustics/modal_response.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "acoustics/analysis_grid.h"
#include "acoustics/fft.h"
#include "acoustics_fixtures.h"

namespace tessaly {
namespace {

using testing::default_room_m;
using testing::make_constants;

constexpr float dt = 0.001f;

// Modes of each axis reach about 600 Hz: trunc(1200 L / c - 1).
TEST(modal_constants, default_room_mode_limits) {
    modal_constants mc{};
    set_modal_constants(mc, default_room_m, make_constants(0.1f, 10));
    EXPECT_EQ(mc.mode_limit[0], 19);
    EXPECT_EQ(mc.mode_limit[1], 14);
    EXPECT_EQ(mc.mode_limit[2], 9);
    EXPECT_NEAR(mc.k_max, 2.0 * M_PI * 300.0 / 340.0, 1e-5);
    EXPECT_NEAR(mc.kx, M_PI / 5.791, 1e-6);
}

struct sabine_expectation {
    const char* name;
    double value, tolerance;
};

// Absorption 0.1 everywhere in the default room: A = 11.07 m^2, T60 = 1.095 s,
// a8 = A / 8S = 0.0125 and the damping constant c S a8 / V = c A / 8V = 6.25 1/s.
TEST(modal_constants, default_room_sabine_figures) {
    modal_constants mc{};
    set_modal_constants(mc, default_room_m, make_constants(0.1f, 10));
    const float delta = mc.c * mc.S * mc.a8 / mc.V;
    const sabine_expectation expected_sabine[] = {
        {"A", 11.07, 0.005},    {"T60", 1.095, 0.0005}, {"a8", 0.0125, 0.00005},
        {"delta", 6.25, 0.005}, {"V", 75.32, 0.005},    {"S", 110.73, 0.005},
    };
    const double actual[] = {mc.A, mc.T60, mc.a8, delta, mc.V, mc.S};
    for (size_t i = 0; i < std::size(expected_sabine); ++i)
        EXPECT_NEAR(actual[i], expected_sabine[i].value, expected_sabine[i].tolerance) << expected_sabine[i].name;
    EXPECT_NEAR(mc.a8, mc.A / (8.0f * mc.S), 1e-7);
}

struct modal_fixture : ::testing::Test {
    modal_constants mc{};
    std::vector<std::complex<float>> response = std::vector<std::complex<float>>(max_long_samples + 1);
    void SetUp() override { set_modal_constants(mc, default_room_m, make_constants(0.1f, 10)); }
};

// The sum is linear in the sources: two sources at one position give twice one's sum (to
// float rounding, as the direct sum adds the terms one by one).
TEST_F(modal_fixture, two_equal_sources_give_twice_the_sum) {
    const float listener[3] = {3.1f, 2.4f, 1.1f};
    modal_source_table one{}, two{};
    one.count = 1;
    two.count = 2;
    for (int a = 0; a < 3; ++a) {
        one.position[0][a] = two.position[0][a] = two.position[1][a] = 0.6f + 0.3f * a;
    }
    std::vector<std::complex<float>> single(response.size());
    add_modal_response(single.data(), mc, one, dt, 256, listener, 20, 40);
    add_modal_response(response.data(), mc, two, dt, 256, listener, 20, 40);
    for (int k = 20; k <= 40; ++k) {
        EXPECT_NEAR(response[k].real(), 2.0f * single[k].real(), 1e-5f * std::abs(single[k])) << k;
        EXPECT_NEAR(response[k].imag(), 2.0f * single[k].imag(), 1e-5f * std::abs(single[k])) << k;
    }
}

// Only bins lo .. hi are touched, and what was there is added to.
TEST_F(modal_fixture, adds_only_to_its_bins) {
    const float listener[3] = {3.1f, 2.4f, 1.1f};
    modal_source_table sources{};
    sources.count = 1;
    sources.position[0][0] = 1.0f;
    sources.position[0][1] = 1.0f;
    sources.position[0][2] = 1.0f;
    std::vector<std::complex<float>> base(response.size());
    add_modal_response(base.data(), mc, sources, dt, 256, listener, 10, 12);
    for (auto& v : response) v = {1.0f, -1.0f};
    add_modal_response(response.data(), mc, sources, dt, 256, listener, 10, 12);
    EXPECT_EQ(response[9], std::complex<float>(1.0f, -1.0f));
    EXPECT_EQ(response[13], std::complex<float>(1.0f, -1.0f));
    for (int k = 10; k <= 12; ++k) EXPECT_EQ(response[k], base[k] + std::complex<float>(1.0f, -1.0f));
}

// At 0 Hz every term vanishes and the (0,0,0) mode's 0/0 is taken as zero, so bin 1 comes
// out at the floor level while its neighbours are finite.
TEST_F(modal_fixture, zero_hertz_bin_is_at_the_floor) {
    const float listener[3] = {3.1f, 2.4f, 1.1f};
    modal_source_table sources{};
    sources.count = 1;
    sources.position[0][0] = 1.0f;
    sources.position[0][1] = 1.5f;
    sources.position[0][2] = 0.5f;
    add_modal_response(response.data(), mc, sources, dt, 256, listener, 1, 3);
    EXPECT_EQ(response[1], std::complex<float>(0.0f, 0.0f));
    std::vector<float> db(4);
    modal_response_db(response.data(), db.data(), 1, 3);
    EXPECT_EQ(db[1], zero_power_floor_db);
    EXPECT_TRUE(std::isfinite(db[2]));
    EXPECT_TRUE(std::isfinite(db[3]));
    EXPECT_GT(db[2], zero_power_floor_db);
}

// One axial mode's term near its own frequency dominates: a receiver on the pressure node of
// the first width mode (y = W/2) hears much less of it than one near the wall.
TEST_F(modal_fixture, listener_on_a_node_misses_that_mode) {
    // First width mode: 340 / (2 * 4.267) = 39.84 Hz, bin 11 of 256 (39.06 Hz).
    modal_source_table sources{};
    sources.count = 1;
    sources.position[0][0] = 0.0f;
    sources.position[0][1] = 0.0f;
    sources.position[0][2] = 0.0f;
    const float on_node[3] = {0.0f, default_room_m[1] / 2.0f, 0.0f};
    const float at_wall[3] = {0.0f, 0.05f, 0.0f};
    std::vector<std::complex<float>> near_wall(response.size());
    add_modal_response(response.data(), mc, sources, dt, 256, on_node, 11, 11);
    add_modal_response(near_wall.data(), mc, sources, dt, 256, at_wall, 11, 11);
    EXPECT_LT(std::abs(response[11]), 0.5f * std::abs(near_wall[11]));
}

struct magnitude_case {
    const char* name;
    float re, im;
    double magnitude;
};

// |z| is formed without squaring the larger part, so huge sums do not overflow.
const magnitude_case expected_magnitudes[] = {
    {"three_four_five", 3.0f, 4.0f, 5.0},
    {"negative_parts", -4.0f, -3.0f, 5.0},
    {"real_only", 2.0f, 0.0f, 2.0},
    {"imaginary_only", 0.0f, -0.5f, 0.5},
    {"beyond_float_squares", 3e30f, 4e30f, 5e30},
    {"tiny", 3e-30f, -4e-30f, 5e-30},
};

// The level is 20 log10 |z| + 70 dB for every tabled z, and a zero sum gets the floor.
TEST(modal_response_db, level_of_the_complex_magnitude) {
    for (const auto& c : expected_magnitudes) {
        const std::complex<float> z[2] = {{0.0f, 0.0f}, {c.re, c.im}};
        float db[2] = {0.0f, 0.0f};
        modal_response_db(z, db, 1, 1);
        EXPECT_NEAR(db[1], 20.0 * std::log10(c.magnitude) + 70.0, 1e-4) << c.name;
    }
    const std::complex<float> zero[2] = {};
    float db[2] = {1.0f, 1.0f};
    modal_response_db(zero, db, 1, 1);
    EXPECT_EQ(db[1], zero_power_floor_db);
    EXPECT_EQ(db[0], 1.0f);
}

}  // namespace
}  // namespace tessaly
