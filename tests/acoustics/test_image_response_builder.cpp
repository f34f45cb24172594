#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "acoustics/image_kernels.h"
#include "acoustics/image_response_builder.h"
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
    {"order_2_four_sources_mixed",
     default_room_m,
     2,
     64,
     false,
     0.3f,
     {{1, 0.0f}, {-1, -3.0f}, {1, 4.5f}, {-1, 2.0f}},
     12},
    {"order_10_two_sources", default_room_m, 10, 256, true, 0.1f, {{1, 0.0f}, {1, 0.0f}}, 13},
    {"order_10_reversed_quiet", default_room_m, 10, 256, true, 0.25f, {{1, -6.0f}, {-1, 1.5f}}, 14},
    {"order_10_three_sources", default_room_m, 10, 256, false, 0.05f, {{1, 3.0f}, {1, 3.0f}, {-1, -1.0f}}, 15},
    {"order_20_two_sources", default_room_m, 20, 512, true, 0.1f, {{1, 0.0f}, {-1, 0.0f}}, 16},
    // A window too short for the images: arrivals past n are dropped.
    {"small_room_short_window", small_room_m, 10, 64, true, 0.5f, {{1, 0.0f}, {-1, 1.0f}}, 18},
    {"order_20_four_sources", default_room_m, 20, 512, true, 0.2f, {{1, 2.0f}, {1, -2.0f}, {-1, 0.5f}, {1, 0.0f}}, 17},
};

// The kernels to hold against the arrival list: the portable one and each vector kernel the
// processor runs.
std::vector<image_kernel_variant> kernels_to_test() {
    std::vector<image_kernel_variant> kernels{image_kernel_variant::portable};
    for (const auto variant : {image_kernel_variant::avx2, image_kernel_variant::avx512})
        if (processor_runs(variant)) kernels.push_back(variant);
    return kernels;
}

// Builds the response from the arrival list and with one builder per kernel, and holds every
// sample and `last` of theirs against the list's; the vector kernels' samples must be the
// portable kernel's bit for bit. The builders are the caller's, kept from one evaluation to
// the next as the evaluation pass keeps its own.
struct builders {
    std::vector<std::unique_ptr<image_response_builder>> each;  // in the order of kernels_to_test
    builders() {
        for (const auto variant : kernels_to_test()) each.push_back(std::make_unique<image_response_builder>(variant));
    }
};

void expect_same_response(builders& fast, const room_acoustics& room, int order, int n, bool time_based,
                          const float listener[3], const std::vector<std::array<float, 3>>& sources,
                          const std::vector<source_drive>& drives, const std::string& label) {
    static auto list = std::make_unique<arrival_list>();
    std::vector<float> direct_re(n + 1), direct_im(n + 1), fast_re(n + 1), fast_im(n + 1), portable_re;
    list->count = 0;
    for (size_t s = 0; s < sources.size(); ++s)
        add_image_sources(*list, sources[s].data(), listener, drives[s].polarity, drives[s].level_db, order, room);
    const int direct_last = build_impulse_response(*list, direct_re.data(), direct_im.data(), n, dt, time_based);

    // Sum of magnitudes per sample, from the list, placed as the direct path places them:
    // the earliest arrival in sample 1.
    std::vector<float> magnitude(n + 1, 0.0f);
    const float earliest = *std::min_element(list->time.begin() + 1, list->time.begin() + list->count + 1);
    const int offset = -nint(earliest / dt);
    for (int i = 1; i <= list->count; ++i) {
        const int k = nint(list->time[i] / dt) + offset + 1;
        if (k >= 1 && k <= n) magnitude[k] += std::sqrt(std::fabs(list->energy[i]));
    }
    const std::vector<image_kernel_variant> kernels = kernels_to_test();
    for (size_t b = 0; b < kernels.size(); ++b) {
        image_response_builder& builder = *fast.each[b];
        const std::string where = label + " " + image_kernel_name(kernels[b]);
        std::fill(fast_re.begin(), fast_re.end(), 9.0f);
        builder.begin(room, order, dt, n, fast_re.data(), fast_im.data());
        for (size_t s = 0; s < sources.size(); ++s)
            builder.add_source(sources[s].data(), listener, drives[s].polarity, drives[s].level_db);
        ASSERT_EQ(builder.finish(time_based), direct_last) << where;
        for (int k = 1; k <= n; ++k) {
            ASSERT_NEAR(fast_re[k], direct_re[k], sample_relative_tolerance * magnitude[k]) << where << " sample " << k;
            ASSERT_EQ(fast_im[k], 0.0f) << where << " sample " << k;
        }
        if (kernels[b] == image_kernel_variant::portable) portable_re = fast_re;
        for (int k = 1; k <= n; ++k)
            ASSERT_EQ(std::bit_cast<uint32_t>(fast_re[k]), std::bit_cast<uint32_t>(portable_re[k]))
                << where << " differs from the portable kernel in sample " << k;
    }
}

class fast_image_response : public ::testing::TestWithParam<arrangement_case> {};

// The builder gives the impulse response of the arrival list, sample by sample, and the same
// `last`, on random arrangements in the default room, with every kernel, the vector kernels
// bit for bit those of the portable one.
TEST_P(fast_image_response, matches_the_arrival_list) {
    const arrangement_case& c = GetParam();
    const room_acoustics room = make_room(c.room, make_constants(c.absorption, c.order));
    auto fast = std::make_unique<builders>();
    std::mt19937 gen(c.seed);
    for (int trial = 0; trial < 3; ++trial) {
        float listener[3];
        testing::random_point(gen, c.room, 0.2f, listener);
        std::vector<std::array<float, 3>> sources;
        for (size_t s = 0; s < c.sources.size(); ++s) {
            std::array<float, 3> source;
            testing::random_point(gen, c.room, 0.1f, source.data());
            sources.push_back(source);
        }
        expect_same_response(*fast, room, c.order, c.n, c.time_based, listener, sources, c.sources,
                             std::string(c.name) + " trial " + std::to_string(trial));
        if (::testing::Test::HasFatalFailure()) return;
    }
}

// The same in rooms of random size whose six walls each absorb differently, so that the two
// image series of every axis carry different factors; the window covers order + 1 room
// diagonals, as the analysis grid makes it.
TEST(fast_image_response, matches_the_arrival_list_in_random_rooms) {
    // One pair of builders for every room: each evaluation changes the room, the walls and
    // the order that the builders' tables were made for.
    auto fast = std::make_unique<builders>();
    std::mt19937 gen(29);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int room_index = 0; room_index < 16; ++room_index) {
        const float dims[3] = {3.0f + 6.0f * unit(gen), 2.5f + 5.0f * unit(gen), 2.2f + 2.0f * unit(gen)};
        acoustic_constants constants = make_constants(0.0f, 0);
        for (auto& axis : constants.wall_absorption)
            for (float& wall : axis) wall = 0.02f + 0.6f * unit(gen);
        const room_acoustics room = make_room(dims, constants);
        const int order = room_index % 2 == 0 ? 10 : 20;
        const float diagonal = std::sqrt(dims[0] * dims[0] + dims[1] * dims[1] + dims[2] * dims[2]);
        int n = 1;
        while (n < (order + 1) * diagonal / (room.speed_of_sound * dt)) n *= 2;
        float listener[3];
        testing::random_point(gen, dims, 0.2f, listener);
        std::vector<std::array<float, 3>> sources(2);
        for (auto& source : sources) testing::random_point(gen, dims, 0.1f, source.data());
        expect_same_response(*fast, room, order, n, true, listener, sources, {{1, 0.0f}, {-1, 3.0f}},
                             "room " + std::to_string(room_index));
        if (::testing::Test::HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(default_room, fast_image_response, ::testing::ValuesIn(arrangements),
                         [](const auto& row) { return std::string(row.param.name); });

// A source at the listener: the image at distance zero has an infinite amplitude in sample 1,
// as in the arrival list, and every other sample is the list's; nothing is written past the
// window. (The evaluation pass never asks for this: the source check refuses it.)
TEST(fast_image_response, a_source_at_the_listener_stays_inside_the_window) {
    constexpr int order = 10, n = 256;
    const room_acoustics room = make_room(default_room_m, make_constants(0.1f, order));
    const float point[3] = {2.0f, 1.5f, 1.2f};
    auto list = std::make_unique<arrival_list>();
    add_image_sources(*list, point, point, 1, 0.0f, order, room);
    std::vector<float> direct_re(n + 1), direct_im(n + 1);
    const int direct_last = build_impulse_response(*list, direct_re.data(), direct_im.data(), n, dt, false);
    ASSERT_TRUE(std::isinf(direct_re[1]));
    for (const auto kernel : kernels_to_test()) {
        const std::string where = image_kernel_name(kernel);
        std::vector<float> re(n + 2, 5.0f), im(n + 2, 5.0f);
        image_response_builder builder(kernel);
        builder.begin(room, order, dt, n, re.data(), im.data());
        builder.add_source(point, point, 1, 0.0f);
        EXPECT_EQ(builder.finish(false), direct_last) << where;
        EXPECT_EQ(re[1], direct_re[1]) << where;
        // One source of one polarity: every amplitude has the same sign, so a sample's size is
        // the sum of the magnitudes that land in it.
        for (int k = 2; k <= n; ++k)
            ASSERT_NEAR(re[k], direct_re[k], sample_relative_tolerance * std::fabs(direct_re[k]))
                << where << " sample " << k;
        EXPECT_EQ(re[n + 1], 5.0f) << where;
        EXPECT_EQ(im[n + 1], 5.0f) << where;
    }
}

// Beginning an evaluation clears the previous one's samples, up to n and no further.
TEST(fast_image_response, begin_clears_the_window) {
    std::vector<float> re(66, 4.0f), im(66, 4.0f);
    image_response_builder builder;
    builder.begin(make_room(default_room_m, make_constants(0.1f, 2)), 2, dt, 64, re.data(), im.data());
    EXPECT_EQ(builder.finish(false), 1);
    for (int k = 1; k <= 64; ++k) {
        EXPECT_EQ(re[k], 0.0f);
        EXPECT_EQ(im[k], 0.0f);
    }
    EXPECT_EQ(re[65], 4.0f);
}

// A lone source's direct sound lands in sample 1 with amplitude 10 10^(L/20) / d.
TEST(fast_image_response, first_direct_sound_in_sample_one) {
    std::vector<float> re(257), im(257);
    image_response_builder builder;
    builder.begin(make_room(default_room_m, make_constants(0.1f, 0)), 0, dt, 256, re.data(), im.data());
    const float listener[3] = {3.0f, 2.0f, 1.2f};
    const float source[3] = {1.0f, 2.0f, 1.2f};
    builder.add_source(source, listener, -1, 6.0f);
    EXPECT_EQ(builder.finish(true), 1);
    EXPECT_NEAR(re[1], -10.0f * std::pow(10.0f, 6.0f / 20.0f) / 2.0f, 1e-5f);
}

// The numbering of the sources does not move the time origin: the same sources added in
// either order give the same response and `last`, to the rounding of the order of the sums,
// whichever of them is nearest the listener.
TEST(fast_image_response, source_order_does_not_move_the_origin) {
    constexpr int order = 10, n = 256;
    const room_acoustics room = make_room(default_room_m, make_constants(0.15f, order));
    const float listener[3] = {3.3f, 2.1f, 1.1f};
    const float near_source[3] = {2.6f, 3.2f, 1.0f};  // 1.3 m from the listener
    const float far_source[3] = {0.6f, 0.5f, 0.4f};   // 3.2 m
    for (const auto kernel : kernels_to_test()) {
        const std::string where = image_kernel_name(kernel);
        std::vector<float> near_first(n + 1), far_first(n + 1), im(n + 1);
        image_response_builder builder(kernel);
        builder.begin(room, order, dt, n, near_first.data(), im.data());
        builder.add_source(near_source, listener, 1, 0.0f);
        builder.add_source(far_source, listener, -1, 2.0f);
        const int last_near_first = builder.finish(true);
        builder.begin(room, order, dt, n, far_first.data(), im.data());
        builder.add_source(far_source, listener, -1, 2.0f);
        builder.add_source(near_source, listener, 1, 0.0f);
        EXPECT_EQ(builder.finish(true), last_near_first) << where;
        // The nearer source's direct sound, 10 / 1.3 m, is in sample 1 both times.
        EXPECT_NEAR(far_first[1], near_first[1], 1e-5f * std::fabs(near_first[1])) << where;
        EXPECT_GT(far_first[1], 7.0f) << where;
        for (int k = 1; k <= n; ++k) ASSERT_NEAR(far_first[k], near_first[k], 1e-4f) << where << " sample " << k;
    }
}

// TESSALY_IMAGE_KERNEL names the kernel a builder uses unless told, if the processor runs it;
// a name it does not know, or none, leaves the fastest kernel the processor runs.
TEST(image_kernel_choice, the_environment_names_the_default_kernel) {
    const std::vector<image_kernel_variant> kernels = kernels_to_test();
    const image_kernel_variant fastest = kernels.back();
    ASSERT_EQ(unsetenv("TESSALY_IMAGE_KERNEL"), 0);
    EXPECT_EQ(default_image_kernel(), fastest);
    for (const auto kernel : kernels) {
        ASSERT_EQ(setenv("TESSALY_IMAGE_KERNEL", image_kernel_name(kernel), 1), 0);
        EXPECT_EQ(default_image_kernel(), kernel) << image_kernel_name(kernel);
    }
    for (const char* unknown : {"", "AVX2", "sse"}) {
        ASSERT_EQ(setenv("TESSALY_IMAGE_KERNEL", unknown, 1), 0);
        EXPECT_EQ(default_image_kernel(), fastest) << unknown;
    }
    ASSERT_EQ(unsetenv("TESSALY_IMAGE_KERNEL"), 0);
}

#if defined(__x86_64__) && defined(__SANITIZE_ADDRESS__)
struct vector_kernel_case {
    const char* name;
    image_kernel_variant variant;
    image_kernel::sweep_result (*sweep)(const image_kernel::sweep_args&);
};

const vector_kernel_case vector_kernels[] = {{"avx2", image_kernel_variant::avx2, image_kernel::sweep_avx2},
                                             {"avx512", image_kernel_variant::avx512, image_kernel::sweep_avx512}};

class vector_kernel_death : public ::testing::TestWithParam<vector_kernel_case> {};

// A vector kernel's scatter loads and stores are the sanitizer's to see: an arrival whose
// sample lies past the end of its lane's row is reported as an overflow of the sums
// (address-sanitized builds only; elsewhere nothing would stop the write).
TEST_P(vector_kernel_death, its_scatter_is_checked_by_the_address_sanitizer) {
    if (!processor_runs(GetParam().variant)) GTEST_SKIP() << "the processor lacks " << GetParam().name;
    using image_kernel::block;
    // One block of cells and the spare cells of the look-ahead, every arrival 100 samples away.
    constexpr int table = block + image_kernel::spare_cells;
    std::vector<float> cell_sq(table, 100.0f * 100.0f), cell_amplitude(table, 1.0f);
    std::vector<int> tie_cell(block);
    std::vector<float> tie_amplitude(block);
    std::vector<uint32_t> tie_blocks(block / image_kernel::lanes + 1);
    // The last lane's row ends 50 samples in: its arrival at sample 100 lands past the buffer.
    std::vector<float> sums((image_kernel::lanes - 1) * image_kernel::fixed_stride + 50);
    const image_kernel::sweep_args args{
        block, 0.0f, 1.0f,        cell_sq.data(),  cell_amplitude.data(), 0,
        512,   true, sums.data(), tie_cell.data(), tie_amplitude.data(),  tie_blocks.data()};
    EXPECT_DEATH(GetParam().sweep(args), "heap-buffer-overflow");
}

INSTANTIATE_TEST_SUITE_P(kernels, vector_kernel_death, ::testing::ValuesIn(vector_kernels),
                         [](const auto& row) { return std::string(row.param.name); });
#endif

}  // namespace
}  // namespace tessaly
