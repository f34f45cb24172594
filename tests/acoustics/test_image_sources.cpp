#include "acoustics/image_sources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "acoustics/analysis_grid.h"
#include "acoustics/image_axis.h"
#include "acoustics/image_response_builder.h"
#include "acoustics/rounding.h"
#include "acoustics_fixtures.h"

namespace tessaly {
namespace {

using testing::make_constants;
using testing::make_room;

constexpr float dt = 0.001f;

struct component_case {
    const char* name;
    image_series series;
    int order;
    float expected_m;
};

// Room length 5 m, source at 1 m, listener at 3 m. Mirroring the source by hand: the far
// wall first gives images at 9, -9, 19 m; the near wall first at -1, 11, -11 m.
const component_case expected_components[] = {
    {"source_itself", image_series::far_wall_first, 0, 2.0f},
    {"far_wall_once", image_series::far_wall_first, 1, 6.0f},
    {"far_then_near", image_series::far_wall_first, 2, 12.0f},
    {"far_near_far", image_series::far_wall_first, 3, 16.0f},
    {"near_wall_once", image_series::near_wall_first, 1, 4.0f},
    {"near_then_far", image_series::near_wall_first, 2, 8.0f},
    {"near_far_near", image_series::near_wall_first, 3, 14.0f},
};

// Each series' distance component is the distance from the listener to the mirrored source.
TEST(image_sources, axis_components_match_mirror_construction) {
    for (const auto& c : expected_components)
        EXPECT_FLOAT_EQ(std::fabs(image_component(c.series, c.order, 5.0f, 1.0f, 3.0f)), c.expected_m) << c.name;
}

// Halves round away from zero, and the vectorisable form agrees with it everywhere,
// including just beside the ties.
TEST(image_sources, rounding_of_delays) {
    EXPECT_EQ(nint(2.5f), 3);
    EXPECT_EQ(nint(-2.5f), -3);
    EXPECT_EQ(nint(2.4999998f), 2);
    for (int i = 0; i < 20000; ++i) {
        const float tie = static_cast<float>(i) * 0.5f;
        for (float x : {tie, std::nextafter(tie, 0.0f), std::nextafter(tie, 1e9f)})
            ASSERT_EQ(nint_non_negative(x), nint(x)) << x;
    }
}

struct list_fixture : ::testing::Test {
    std::unique_ptr<arrival_list> list = std::make_unique<arrival_list>();
    std::vector<float> re = std::vector<float>(max_long_samples + 1, 0.0f);
    std::vector<float> im = std::vector<float>(max_long_samples + 1, 0.0f);
};

// Order 0 leaves the direct sound alone; at 1 m and 0 dB its energy is 100 and its sample
// value 10, in sample 1.
TEST_F(list_fixture, order_zero_gives_the_direct_sound_only) {
    const room_acoustics room = make_room(testing::default_room_m, make_constants(0.1f, 0));
    const float listener[3] = {3.0f, 2.0f, 1.2f};
    const float source[3] = {2.0f, 2.0f, 1.2f};
    add_image_sources(*list, source, listener, 1, 0.0f, 0, room);
    ASSERT_EQ(list->count, 1);
    EXPECT_FLOAT_EQ(list->energy[1], 100.0f);
    EXPECT_FLOAT_EQ(list->time[1], 1.0f / 340.0f);
    const int last = build_impulse_response(*list, re.data(), im.data(), 256, dt, true);
    EXPECT_EQ(last, 1);
    EXPECT_FLOAT_EQ(re[1], 10.0f);
    for (int k = 2; k <= 256; ++k) EXPECT_EQ(re[k], 0.0f);
}

// Every source contributes (2n + 1)^3 arrivals, its direct sound first.
TEST_F(list_fixture, arrival_count_per_order) {
    const room_acoustics room = make_room(testing::default_room_m, make_constants(0.1f, 0));
    const float listener[3] = {3.0f, 2.0f, 1.2f};
    const float source[3] = {1.0f, 1.0f, 1.0f};
    int expected = 0;
    for (int order : {0, 1, 2, 5}) {
        const int before = list->count;
        add_image_sources(*list, source, listener, 1, 0.0f, order, room);
        expected += static_cast<int>(arrivals_per_source(order));
        EXPECT_EQ(list->count, expected);
        const float d = std::sqrt(4.0f + 1.0f + 0.04f);
        EXPECT_FLOAT_EQ(list->time[before + 1], d / 340.0f) << order;
    }
}

// With every wall reflecting fully, each arrival's energy is p g / d^2.
TEST_F(list_fixture, rigid_walls_give_inverse_square_energies) {
    const room_acoustics room = make_room(testing::default_room_m, make_constants(0.0f, 0));
    const float listener[3] = {3.0f, 2.0f, 1.2f};
    const float source[3] = {1.0f, 1.5f, 0.8f};
    const float level_db = 6.0f;
    const float gain = 100.0f * std::pow(10.0f, level_db / 10.0f);
    add_image_sources(*list, source, listener, -1, level_db, 3, room);
    for (int i = 1; i <= list->count; ++i) {
        const float d = list->time[i] * 340.0f;
        EXPECT_NEAR(list->energy[i], -gain / (d * d), 1e-5f * gain / (d * d)) << i;
    }
}

// Absorption 0.5 on the rear wall halves the series-A x image of order 1, quarters that of
// order 2 and leaves the series-B images whole; each image is found by its distance.
TEST_F(list_fixture, rear_wall_absorption_weights_series_a_only) {
    acoustic_constants c = make_constants(0.0f, 0);
    c.wall_absorption[0][1] = 0.5f;
    const float dims[3] = {5.0f, 4.0f, 3.0f};
    const room_acoustics room = make_room(dims, c);
    const float listener[3] = {3.0f, 2.3f, 1.3f};
    const float source[3] = {1.0f, 1.1f, 0.7f};
    add_image_sources(*list, source, listener, 1, 0.0f, 2, room);
    const float dy = listener[1] - source[1], dz = listener[2] - source[2];
    struct expected_image {
        const char* name;
        float dx;
        float factor;
    };
    const expected_image expected_factors[] = {
        {"direct", 2.0f, 1.0f},     {"rear_once", 6.0f, 0.5f},       {"rear_then_front", 12.0f, 0.25f},
        {"front_once", 4.0f, 1.0f}, {"front_then_rear", 8.0f, 1.0f},
    };
    for (const auto& e : expected_factors) {
        const float d = std::sqrt(e.dx * e.dx + dy * dy + dz * dz);
        int found = 0;
        for (int i = 1; i <= list->count; ++i) {
            if (std::fabs(list->time[i] * 340.0f - d) > 1e-4f) continue;
            ++found;
            EXPECT_NEAR(list->energy[i] * d * d / 100.0f, e.factor, 1e-4f) << e.name;
        }
        EXPECT_EQ(found, 1) << e.name;
    }
}

// A reversed source at the same distance as its partner cancels it in their common sample.
TEST_F(list_fixture, opposite_polarity_at_equal_distance_cancels) {
    const room_acoustics room = make_room(testing::default_room_m, make_constants(0.1f, 0));
    const float listener[3] = {3.0f, 2.0f, 1.2f};
    const float a[3] = {1.0f, 2.0f, 1.2f};
    const float b[3] = {3.0f, 4.0f, 1.2f};
    add_image_sources(*list, a, listener, 1, 3.0f, 0, room);
    add_image_sources(*list, b, listener, -1, 3.0f, 0, room);
    build_impulse_response(*list, re.data(), im.data(), 256, dt, false);
    EXPECT_EQ(re[1], 0.0f);
}

struct placement_case {
    const char* name;
    float first_distance_m, second_distance_m;
    int expected_first_sample, expected_second_sample;
};

// The earliest direct sound lands in sample 1, whichever source it belongs to; a direct sound
// of time t lands in sample nint(t/dt) - nint(t_earliest/dt) + 1. The last two rows are the
// second source nearer than the first, by more than half a sample.
const placement_case expected_placements[] = {
    {"later_source", 1.0f, 3.4f, 1, 8},  // nint(10) - nint(2.94) + 1
    {"same_distance", 2.0f, 2.0f, 1, 1},         {"within_half_a_sample", 3.4f, 3.3f, 1, 1},  // nint(9.71) = 10
    {"nearer_by_0_6_samples", 3.4f, 3.2f, 2, 1},                                              // nint(9.41) = 9
    {"nearer_second_source", 3.4f, 1.0f, 8, 1},
};

// Every row of the placement table lands both direct sounds where it says, in the arrival
// list's response and in the fast builder's with the default and the portable kernel.
TEST_F(list_fixture, direct_sound_sample_placement) {
    const room_acoustics room = make_room(testing::default_room_m, make_constants(0.1f, 0));
    const float listener[3] = {4.5f, 2.0f, 1.2f};
    image_response_builder simd, portable(image_kernel_variant::portable);
    for (const auto& c : expected_placements) {
        list->count = 0;
        const float first[3] = {listener[0] - c.first_distance_m, listener[1], listener[2]};
        const float second[3] = {listener[0] - c.second_distance_m, listener[1], listener[2]};
        add_image_sources(*list, first, listener, 1, 0.0f, 0, room);
        add_image_sources(*list, second, listener, 1, 0.0f, 0, room);
        std::vector<float> expected(257, 0.0f);
        expected[static_cast<std::size_t>(c.expected_first_sample)] += 10.0f / c.first_distance_m;
        expected[static_cast<std::size_t>(c.expected_second_sample)] += 10.0f / c.second_distance_m;
        const int expected_last = std::max(c.expected_first_sample, c.expected_second_sample);

        const int last = build_impulse_response(*list, re.data(), im.data(), 256, dt, false);
        EXPECT_EQ(last, expected_last) << c.name;
        for (int k = 1; k <= 256; ++k)
            EXPECT_NEAR(re[k], expected[k], 1e-5f * expected[k]) << c.name << " sample " << k;

        for (image_response_builder* builder : {&simd, &portable}) {
            builder->begin(room, 0, dt, 256, re.data(), im.data());
            builder->add_source(first, listener, 1, 0.0f);
            builder->add_source(second, listener, 1, 0.0f);
            EXPECT_EQ(builder->finish(false), expected_last) << c.name;
            for (int k = 1; k <= 256; ++k)
                EXPECT_NEAR(re[k], expected[k], 1e-5f * expected[k])
                    << c.name << (builder == &simd ? " simd" : " portable") << " sample " << k;
        }
    }
}

// A layout whose first source is the nearest keeps its time origin there: the response is,
// bit for bit, the one with sample 1 at the first source's direct sound.
TEST_F(list_fixture, first_source_nearest_keeps_its_origin) {
    const room_acoustics room = make_room(testing::default_room_m, make_constants(0.2f, 0));
    const float listener[3] = {3.6f, 2.1f, 1.1f};
    const float sources[3][3] = {{2.9f, 1.6f, 0.9f}, {1.0f, 0.7f, 0.4f}, {1.2f, 3.6f, 2.2f}};
    for (const auto& source : sources) add_image_sources(*list, source, listener, 1, 0.0f, 6, room);
    const int n = 128;
    std::vector<float> expected(static_cast<std::size_t>(n) + 1, 0.0f);
    const int offset = -nint(list->time[1] / dt);
    for (int i = 1; i <= list->count; ++i) {
        const int k = nint(list->time[i] / dt) + offset + 1;
        ASSERT_GE(k, 1);
        if (k > n) continue;
        const float e = list->energy[i];
        float& sample = expected[static_cast<std::size_t>(k)];
        sample = e >= 0.0f ? sample + std::sqrt(e) : sample - std::sqrt(-e);
    }
    build_impulse_response(*list, re.data(), im.data(), n, dt, false);
    for (int k = 1; k <= n; ++k) ASSERT_EQ(re[k], expected[static_cast<std::size_t>(k)]) << k;
}

// Images beyond the long window are dropped and `last` is the latest kept sample.
TEST_F(list_fixture, arrivals_beyond_the_window_are_dropped) {
    const room_acoustics room = make_room(testing::default_room_m, make_constants(0.0f, 0));
    const float listener[3] = {3.0f, 2.0f, 1.2f};
    const float source[3] = {1.0f, 1.5f, 0.8f};
    add_image_sources(*list, source, listener, 1, 0.0f, 10, room);
    const int n = 16;
    re[n + 1] = 123.0f;
    const int last = build_impulse_response(*list, re.data(), im.data(), n, dt, false);
    EXPECT_LE(last, n);
    EXPECT_EQ(re[n + 1], 123.0f);
    EXPECT_GT(re[last], 0.0f);
}

// The time-based fade leaves the first half and sample floor(last/2)+1 whole and falls as
// cos^2 to the end: with last = 100, samples 51 .. 100.
TEST(image_sources, tail_fade_with_last_100) {
    std::vector<float> re(102, 1.0f);
    fade_impulse_tail(re.data(), 100);
    for (int k = 1; k <= 51; ++k) EXPECT_FLOAT_EQ(re[k], 1.0f) << k;
    for (int k = 52; k <= 100; ++k) {
        const double w = std::cos((k - 51) * M_PI / 100.0);
        EXPECT_NEAR(re[k], w * w, 1e-6) << k;
    }
    EXPECT_EQ(re[101], 1.0f);
}

// The short window copies the first half and fades the second from 1 at M/2 + 1 to 0 at M.
TEST(image_sources, short_window_half_hann_fade) {
    const int m = 64;
    std::vector<float> long_re(257, 2.0f), short_re(m + 1, -1.0f), short_im(m + 1, -1.0f);
    cut_short_window(long_re.data(), 256, short_re.data(), short_im.data(), m);
    for (int k = 1; k <= m; ++k) {
        const double w = k <= 32 ? 1.0 : std::pow(std::cos(M_PI * (k - 33) / 62.0), 2.0);
        EXPECT_NEAR(short_re[k], 2.0 * w, 1e-6) << k;
        EXPECT_EQ(short_im[k], 0.0f);
    }
    EXPECT_FLOAT_EQ(short_re[33], 2.0f);
    EXPECT_NEAR(short_re[64], 0.0f, 1e-6);
}

// A long window shorter than the short one leaves silence after its end.
TEST(image_sources, short_window_beyond_a_shorter_long_window_is_zero) {
    const int m = 64, n = 16;
    std::vector<float> long_re(m + 1, 5.0f), short_re(m + 1, -1.0f), short_im(m + 1, -1.0f);
    cut_short_window(long_re.data(), n, short_re.data(), short_im.data(), m);
    for (int k = 1; k <= n; ++k) EXPECT_EQ(short_re[k], 5.0f);
    for (int k = n + 1; k <= m; ++k) EXPECT_EQ(short_re[k], 0.0f) << k;
}

// A full arrival list keeps its count and writes nothing past its end.
TEST_F(list_fixture, full_list_takes_no_more_arrivals) {
    list->count = max_arrivals;
    add_arrival(*list, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 100.0f, 1, 340.0f);
    EXPECT_EQ(list->count, max_arrivals);
    EXPECT_EQ(list->time.size(), static_cast<size_t>(max_arrivals + 1));
}

}  // namespace
}  // namespace tessaly
