#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "acoustics/image_sources.h"
#include "acoustics/rounding.h"
#include "acoustics_fixtures.h"

namespace tessaly {
namespace {

using testing::default_room_m;
using testing::make_constants;
using testing::make_room;

constexpr float dt = 0.001f;

// Per-sample agreement: the fast amplitudes differ from the square roots of the energies by a
// few float roundings and are summed in a different order, so each sample may differ by a
// small multiple of the single-precision epsilon times the sum of the magnitudes landing in
// it. A misplaced arrival would show as an error of its whole amplitude.
constexpr float sample_relative_tolerance = 1e-5f;

struct source_drive {
    int polarity;
    float level_db;
};

constexpr float small_room_m[3] = {3.1f, 2.6f, 2.4f};

struct arrangement_case {
    const char* name;
    const float* room;
    int order;
    int n;
    bool time_based;
    float absorption;
    std::vector<source_drive> sources;
    unsigned seed;
};

const arrangement_case arrangements[] = {
    {"order_2_one_source", default_room_m, 2, 64, false, 0.1f, {{1, 0.0f}}, 11},
    {"order_2_four_sources_mixed", default_room_m, 2, 64, false, 0.3f, {{1, 0.0f}, {-1, -3.0f}, {1, 4.5f}, {-1, 2.0f}}, 12},
    {"order_10_two_sources", default_room_m, 10, 256, true, 0.1f, {{1, 0.0f}, {1, 0.0f}}, 13},
    {"order_10_reversed_quiet", default_room_m, 10, 256, true, 0.25f, {{1, -6.0f}, {-1, 1.5f}}, 14},
    {"order_10_three_sources", default_room_m, 10, 256, false, 0.05f, {{1, 3.0f}, {1, 3.0f}, {-1, -1.0f}}, 15},
    {"order_20_two_sources", default_room_m, 20, 512, true, 0.1f, {{1, 0.0f}, {-1, 0.0f}}, 16},
    // A window too short for the images: arrivals past n are dropped.
    {"small_room_short_window", small_room_m, 10, 64, true, 0.5f, {{1, 0.0f}, {-1, 1.0f}}, 18},
    {"order_20_four_sources", default_room_m, 20, 512, true, 0.2f, {{1, 2.0f}, {1, -2.0f}, {-1, 0.5f}, {1, 0.0f}}, 17},
};

class fast_image_response : public ::testing::TestWithParam<arrangement_case> {};

// The builder gives the impulse response of the arrival list, sample by sample, and the same
// `last`, on random arrangements in the default room, with either kernel.
TEST_P(fast_image_response, matches_the_arrival_list) {
    const arrangement_case& c = GetParam();
    const room_acoustics room = make_room(c.room, make_constants(c.absorption, c.order));
    auto list = std::make_unique<arrival_list>();
    std::vector<float> direct_re(c.n + 1), direct_im(c.n + 1), fast_re(c.n + 1), fast_im(c.n + 1);
    image_response_builder simd_builder(true), portable_builder(false);
    std::mt19937 gen(c.seed);
    for (int trial = 0; trial < 3; ++trial) {
        float listener[3];
        testing::random_point(gen, c.room, 0.2f, listener);
        list->count = 0;
        std::vector<std::array<float, 3>> sources;
        for (const auto& s : c.sources) {
            std::array<float, 3> source;
            testing::random_point(gen, c.room, 0.1f, source.data());
            sources.push_back(source);
            add_image_sources(*list, source.data(), listener, s.polarity, s.level_db, c.order, room);
        }
        const int direct_last =
            build_impulse_response(*list, direct_re.data(), direct_im.data(), c.n, dt, c.time_based);

        // Sum of magnitudes per sample, from the list, placed as the direct path places them.
        std::vector<float> magnitude(c.n + 1, 0.0f);
        const int offset = -nint(list->time[1] / dt);
        for (int i = 1; i <= list->count; ++i) {
            const int k = nint(list->time[i] / dt) + offset + 1;
            if (k >= 1 && k <= c.n) magnitude[k] += std::sqrt(std::fabs(list->energy[i]));
        }
        for (image_response_builder* builder : {&simd_builder, &portable_builder}) {
            const char* kernel = builder == &simd_builder ? "simd" : "portable";
            std::fill(fast_re.begin(), fast_re.end(), 9.0f);
            builder->begin(room, c.order, dt, c.n, fast_re.data(), fast_im.data());
            for (size_t s = 0; s < sources.size(); ++s)
                builder->add_source(sources[s].data(), listener, c.sources[s].polarity,
                                    c.sources[s].level_db);
            ASSERT_EQ(builder->finish(c.time_based), direct_last)
                << c.name << " " << kernel << " trial " << trial;
            for (int k = 1; k <= c.n; ++k) {
                ASSERT_NEAR(fast_re[k], direct_re[k], sample_relative_tolerance * magnitude[k])
                    << c.name << " " << kernel << " trial " << trial << " sample " << k;
                ASSERT_EQ(fast_im[k], 0.0f);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(default_room, fast_image_response, ::testing::ValuesIn(arrangements),
                         [](const auto& info) { return std::string(info.param.name); });

// Beginning an evaluation clears the previous one's samples, up to n and no further.
TEST(fast_image_response, begin_clears_the_window) {
    std::vector<float> re(66, 4.0f), im(66, 4.0f);
    image_response_builder builder;
    builder.begin(make_room(default_room_m, make_constants(0.1f, 2)), 2, dt, 64, re.data(),
                  im.data());
    EXPECT_EQ(builder.finish(false), 1);
    for (int k = 1; k <= 64; ++k) {
        EXPECT_EQ(re[k], 0.0f);
        EXPECT_EQ(im[k], 0.0f);
    }
    EXPECT_EQ(re[65], 4.0f);
}

// The first source's direct sound lands in sample 1 with amplitude 10 10^(L/20) / d.
TEST(fast_image_response, first_direct_sound_in_sample_one) {
    std::vector<float> re(257), im(257);
    image_response_builder builder;
    builder.begin(make_room(default_room_m, make_constants(0.1f, 0)), 0, dt, 256, re.data(),
                  im.data());
    const float listener[3] = {3.0f, 2.0f, 1.2f};
    const float source[3] = {1.0f, 2.0f, 1.2f};
    builder.add_source(source, listener, -1, 6.0f);
    EXPECT_EQ(builder.finish(true), 1);
    EXPECT_NEAR(re[1], -10.0f * std::pow(10.0f, 6.0f / 20.0f) / 2.0f, 1e-5f);
}

}  // namespace
}  // namespace tessaly
