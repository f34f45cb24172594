// The 32-bit linear congruential generator and its seeding.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "optimizer/random_numbers.h"

namespace tessaly {
namespace {

// 1 * 2147437301 + 453816693 = 2601253994, which wraps to -1693713302 in 32 bits; adding
// 2^31 gives 453770346.
constexpr int32_t expected_state_after_seed_1 = 453770346;

// The recurrence in 64-bit arithmetic, where nothing wraps until the explicit reduction.
int32_t reference_next(int32_t seed) {
    const int64_t wide = (static_cast<int64_t>(seed) * 2147437301LL + 453816693LL) % 4294967296LL;
    int64_t v = wide < 0 ? wide + 4294967296LL : wide;
    if (v >= 2147483648LL) v -= 4294967296LL;  // as a signed 32-bit word
    if (v < 0) v += 2147483648LL;
    return static_cast<int32_t>(v);
}

// Seed 1 (repeatable starts) gives the first value the wrapped product defines.
TEST(uniform_random, first_value_for_seed_one) {
    int32_t seed = 0;
    seed_generator(seed, 1, 12345);
    ASSERT_EQ(seed, 1);
    const float u = uniform_random(seed);
    EXPECT_EQ(seed, expected_state_after_seed_1);
    EXPECT_EQ(u, static_cast<float>(expected_state_after_seed_1 / 2147483648.0));
}

// The generator follows the recurrence with its wrap and sign fold over a long stretch, and
// every value lies in [0, 1].
TEST(uniform_random, matches_wide_arithmetic_and_stays_in_unit_interval) {
    int32_t seed = 1;
    int32_t expected = 1;
    for (int i = 0; i < 100000; ++i) {
        const float u = uniform_random(seed);
        expected = reference_next(expected);
        ASSERT_EQ(seed, expected) << i;
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
}

// Two runs seeded in the same second draw the same sequence.
TEST(uniform_random, same_seed_same_sequence) {
    int32_t a = 0;
    int32_t b = 0;
    seed_generator(a, 0, 40000);
    seed_generator(b, 0, 40000);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(uniform_random(a), uniform_random(b));
}

struct clock_seed_case {
    const char* name;
    int32_t seconds;
    int32_t expected_seed;
};

// 2t modulo 32767, truncated.
const clock_seed_case clock_seed_cases[] = {
    {"midnight", 0, 0},
    {"one_second", 1, 2},
    {"just_below_the_modulus", 16383, 32766},
    {"twice_the_modulus", 32767, 0},
    {"last_second_of_the_day", 86399, 172798 - 5 * 32767},
};

class seed_from_clock : public ::testing::TestWithParam<clock_seed_case> {};

// Without repeatable starts the seed is twice the seconds since midnight modulo 32767.
TEST_P(seed_from_clock, twice_the_seconds_modulo_32767) {
    const clock_seed_case& t = GetParam();
    int32_t seed = -7;
    seed_generator(seed, 0, t.seconds);
    EXPECT_EQ(seed, t.expected_seed);
}

INSTANTIATE_TEST_SUITE_P(times, seed_from_clock, ::testing::ValuesIn(clock_seed_cases),
                         [](const auto& row) { return std::string(row.param.name); });

// The time of day lies within one day.
TEST(seconds_since_midnight_now, within_one_day) {
    const int32_t t = seconds_since_midnight_now();
    EXPECT_GE(t, 0);
    EXPECT_LT(t, 86400 + 1);  // a leap second reads as 60
}

}  // namespace
}  // namespace tessaly
