#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <random>
#include <vector>

#include "acoustics/modal_response.h"
#include "acoustics_fixtures.h"

namespace tessaly {
namespace {

using testing::default_room_m;
using testing::make_constants;

constexpr float dt = 0.001f;

// The table holds the same terms as the direct sum, formed in double and summed in another
// order. In the band the complex sums agree to this fraction of their magnitude, plus a
// rounding allowance for bins where thousands of large terms nearly cancel: a float sum of
// terms is only as exact as a few epsilons of the sum of their magnitudes.
constexpr double band_relative_tolerance = 1e-4;
constexpr double cancellation_allowance = 1e-5;  // about 80 float epsilons

// The magnitudes summed at one bin, |psi_R sum_s psi_S rho omega c^2 / D| over the modes, in
// double precision.
double term_magnitude_sum(const modal_constants& mc, const modal_source_table& sources, const float listener[3], int n,
                          int k) {
    const double omega = 2.0 * M_PI * (k - 1) / (n * dt);
    const double delta = double(mc.c) * mc.S * mc.a8 / mc.V;
    double total = 0.0;
    for (int nx = 0; nx <= mc.mode_limit[0]; ++nx)
        for (int ny = 0; ny <= mc.mode_limit[1]; ++ny)
            for (int nz = 0; nz <= mc.mode_limit[2]; ++nz) {
                const double kx = nx * double(mc.kx), ky = ny * double(mc.ky), kz = nz * double(mc.kz);
                const double wn2 = double(mc.c) * mc.c * (kx * kx + ky * ky + kz * kz);
                const double psi_r =
                    std::cos(kx * listener[0]) * std::cos(ky * listener[1]) * std::cos(kz * listener[2]);
                double psi_s = 0.0;
                for (int s = 0; s < sources.count; ++s) {
                    const float* p = sources.position[s];
                    psi_s += std::fabs(std::cos(kx * p[0]) * std::cos(ky * p[1]) * std::cos(kz * p[2]));
                }
                total += std::fabs(psi_r) * psi_s * 1.21 * omega * mc.c * mc.c /
                         std::hypot(omega * omega - wn2, 2.0 * omega * delta);
            }
    return total;
}

constexpr float small_room_m[3] = {3.1f, 2.6f, 2.4f};

struct band_case {
    const char* name;
    const float* room;
    int n;
    int first_bin, last_bin;  // the band; the sum covers five bins below and four above
    float absorption;
    int sources;
    bool tabulated;
    unsigned seed;
};

const band_case bands[] = {
    {"n256_one_source", default_room_m, 256, 7, 77, 0.1f, 1, true, 21},
    {"n256_two_sources", default_room_m, 256, 7, 77, 0.1f, 2, true, 22},
    {"n256_four_sources_damped", default_room_m, 256, 7, 77, 0.3f, 4, true, 23},
    {"n512_three_sources", default_room_m, 512, 12, 154, 0.05f, 3, true, 24},
    {"n256_two_sources_in_loop", default_room_m, 256, 7, 77, 0.1f, 2, false, 25},
    // Fewer modes, heavier damping and a band starting at bin 1 (0 Hz in the margin).
    {"small_room_absorbent", small_room_m, 128, 3, 39, 0.6f, 2, true, 26},
    {"small_room_nearly_rigid", small_room_m, 256, 7, 77, 0.01f, 3, true, 27},
};

class fast_modal_response : public ::testing::TestWithParam<band_case> {};

// The tabulated (or in-loop) sum equals the direct transcription on random arrangements.
TEST_P(fast_modal_response, matches_the_direct_sum) {
    const band_case& c = GetParam();
    modal_constants mc{};
    set_modal_constants(mc, c.room, make_constants(c.absorption, 10));
    const int lo = std::max(1, c.first_bin - 5), hi = c.last_bin + 4;
    modal_response_table table;
    table.prepare(mc, dt, c.n, lo, hi, c.tabulated ? modal_response_table::max_table_bytes : 0);
    ASSERT_EQ(table.tabulated(), c.tabulated);

    std::mt19937 gen(c.seed);
    std::vector<std::complex<float>> direct(c.n + 1), fast(c.n + 1);
    for (int trial = 0; trial < 2; ++trial) {
        float listener[3];
        testing::random_point(gen, c.room, 0.2f, listener);
        modal_source_table sources{};
        sources.count = c.sources;
        for (int s = 0; s < c.sources; ++s) testing::random_point(gen, c.room, 0.1f, sources.position[s]);
        std::fill(direct.begin(), direct.end(), std::complex<float>(0.0f, 0.0f));
        std::fill(fast.begin(), fast.end(), std::complex<float>(0.0f, 0.0f));
        add_modal_response(direct.data(), mc, sources, dt, c.n, listener, lo, hi);
        table.add(fast.data(), sources, listener);
        for (int k = c.first_bin; k <= c.last_bin; ++k) {
            const double allowed = band_relative_tolerance * std::abs(direct[k]) +
                                   cancellation_allowance * term_magnitude_sum(mc, sources, listener, c.n, k);
            ASSERT_LE(std::abs(fast[k] - direct[k]), allowed) << c.name << " trial " << trial << " bin " << k;
        }
        EXPECT_EQ(fast[lo - 1], std::complex<float>(0.0f, 0.0f));
        if (lo == 1) {
            EXPECT_EQ(fast[1], std::complex<float>(0.0f, 0.0f));
        }
        EXPECT_EQ(fast[hi + 1], std::complex<float>(0.0f, 0.0f));
    }
}

INSTANTIATE_TEST_SUITE_P(default_room, fast_modal_response, ::testing::ValuesIn(bands),
                         [](const auto& row) { return std::string(row.param.name); });

// Polarity does not enter the modal sum and the weights double exactly, so two sources at
// one position give exactly twice one's sum on the fast path.
TEST(fast_modal_response, two_equal_sources_give_exactly_twice_the_sum) {
    modal_constants mc{};
    set_modal_constants(mc, default_room_m, make_constants(0.1f, 10));
    modal_response_table table;
    table.prepare(mc, dt, 256, 2, 81);
    const float listener[3] = {3.3f, 1.7f, 1.2f};
    modal_source_table one{}, two{};
    one.count = 1;
    two.count = 2;
    for (int a = 0; a < 3; ++a) one.position[0][a] = two.position[0][a] = two.position[1][a] = 0.4f + a;
    std::vector<std::complex<float>> single(257), twice(257);
    table.add(single.data(), one, listener);
    table.add(twice.data(), two, listener);
    for (int k = 2; k <= 81; ++k) EXPECT_EQ(twice[k], 2.0f * single[k]) << k;
}

// The fast path's sums are pinned bit for bit, so a faster way of forming them must add the
// same terms in the same order: a fingerprint of every bin's bits for two and five sources.
TEST(fast_modal_response, sums_are_pinned_bit_for_bit) {
    struct pinned_case {
        int sources;
        unsigned long long fingerprint;
    };
    const pinned_case cases[] = {{2, 0xc4554b1275a46bbbULL}, {5, 0x026bbe1950aaab2dULL}};
    modal_constants mc{};
    set_modal_constants(mc, default_room_m, make_constants(0.1f, 10));
    modal_response_table table;
    table.prepare(mc, dt, 256, 2, 81);
    const float listener[3] = {3.3f, 1.7f, 1.2f};
    for (const pinned_case& c : cases) {
        modal_source_table sources{};
        sources.count = c.sources;
        for (int s = 0; s < c.sources; ++s)
            for (int a = 0; a < 3; ++a)
                sources.position[s][a] = 0.4f + 0.7f * static_cast<float>(a) + 0.37f * static_cast<float>(s);
        std::vector<std::complex<float>> response(257);
        table.add(response.data(), sources, listener);
        // FNV-1a over the bytes of every bin's real and imaginary parts.
        unsigned long long hash = 1469598103934665603ULL;
        for (int k = 1; k <= 256; ++k) {
            const float parts[2] = {response[k].real(), response[k].imag()};
            unsigned char bytes[sizeof parts];
            std::memcpy(bytes, parts, sizeof parts);
            for (const unsigned char b : bytes) {
                hash ^= b;
                hash *= 1099511628211ULL;
            }
        }
        EXPECT_EQ(hash, c.fingerprint) << c.sources << " sources";
    }
}

// Bin 1 (0 Hz) is a zero sum on the fast path as on the direct one.
TEST(fast_modal_response, zero_hertz_bin_is_zero) {
    modal_constants mc{};
    set_modal_constants(mc, default_room_m, make_constants(0.1f, 10));
    modal_response_table table;
    table.prepare(mc, dt, 256, 1, 10);
    const float listener[3] = {3.3f, 1.7f, 1.2f};
    modal_source_table sources{};
    sources.count = 1;
    sources.position[0][0] = 1.0f;
    sources.position[0][1] = 1.0f;
    sources.position[0][2] = 1.0f;
    std::vector<std::complex<float>> response(257);
    table.add(response.data(), sources, listener);
    EXPECT_EQ(response[1], std::complex<float>(0.0f, 0.0f));
    EXPECT_NE(response[2], std::complex<float>(0.0f, 0.0f));
}

}  // namespace
}  // namespace tessaly
