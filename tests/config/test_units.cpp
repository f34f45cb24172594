// Lengths to and from the user's text, in metres and in feet and inches, and the decimal
// writer behind them.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "config/units.h"
#include "named_case.h"

namespace tessaly {
namespace {

using test::PrintTo;

struct real_text_case {
    const char* name;
    double value;
    int digits;
    const char* expected;
};

const real_text_case real_text_cases[] = {
    {"zero", 0.0, 4, "0"},
    {"negative_zero", -0.0, 4, "0"},
    {"whole_number_drops_point", 2.0, 4, "2"},
    {"fixed_four_digits", 4.267, 4, "4.267"},
    {"rounds_to_digits", 3.14159, 4, "3.142"},
    {"half_has_log_zero", 0.5, 4, "0.5"},
    {"twentieth_has_log_minus_one", 0.05, 4, "0.05"},
    {"below_one_keeps_digits", 0.123456, 4, "0.1235"},
    {"negative_fraction", -0.1016, 5, "-0.1016"},
    {"smallest_fixed", 0.00005, 4, "0.00005"},
    {"below_fixed_range", 0.000005, 4, "5E-006"},
    {"exponent_with_digits", 123456.0, 5, "1.2346E+005"},
    {"exponent_negative_value", -123456.0, 5, "-1.2346E+005"},
    {"largest_fixed_integer_zeros_kept", 1000.0, 4, "1000"},
    {"largest_fixed_rounds_to_integer", 1234.5678, 4, "1235"},
    {"first_exponent", 10000.0, 4, "1E+004"},
    {"trailing_zeros_in_mantissa_removed", 12000000.0, 4, "1.2E+007"},
    {"small_exponent", 0.00000123456, 3, "1.23E-006"},
    {"ratio_default", 1.33, 4, "1.33"},
    {"tolerance_default", 0.0001, 4, "0.0001"},
};

class real_text_table : public testing::TestWithParam<real_text_case> {};

// Each value is written with the stated significant digits, in fixed or exponent notation,
// without trailing zeros of the fraction.
TEST_P(real_text_table, writes_expected_text) {
    const real_text_case& c = GetParam();
    EXPECT_EQ(real_text(c.value, c.digits), c.expected);
}

INSTANTIATE_TEST_SUITE_P(cases, real_text_table, testing::ValuesIn(real_text_cases),
                         [](const auto& row) { return std::string(row.param.name); });

struct format_case {
    const char* name;
    float metres;
    const char* metric;
    const char* imperial;
};

const format_case format_cases[] = {
    {"room_width", 4.267f, "4.267", "14'0\""},
    {"listener_height", 1.14f, "1.14", "3'8.9\""},
    {"two_feet", 0.6096f, "0.6096", "2'0\""},
    {"eighteen_inches", 0.4572f, "0.4572", "1'6\""},
    {"above_ten_metres", 12.5f, "12.5", "41'0.1\""},
    {"negative_below_a_foot", -0.1016f, "-0.1016", "-0'4\""},
    {"two_metres", 2.0f, "2", "6'6.7\""},
    {"ten_feet_never_twelve_inches", 3.048f, "3.048", "10'0\""},
    {"zero", 0.0f, "0", "0'0\""},
    {"ten_and_a_half_inches_three_digits", 0.2667f, "0.2667", "0'10.5\""},
    {"room_length", 5.791f, "5.791", "19'0\""},
};

class format_length_table : public testing::TestWithParam<format_case> {};

// A length is written in metres with 4 significant digits (5 from ten metres up or when
// negative), and in feet and inches to the nearest tenth of an inch.
TEST_P(format_length_table, writes_both_units) {
    const format_case& c = GetParam();
    EXPECT_EQ(format_length(c.metres, length_units::metres), c.metric);
    EXPECT_EQ(format_length(c.metres, length_units::feet_and_inches), c.imperial);
}

INSTANTIATE_TEST_SUITE_P(cases, format_length_table, testing::ValuesIn(format_cases),
                         [](const auto& row) { return std::string(row.param.name); });

// No length from a millimetre to fifty metres is ever written with twelve inches or more: the
// rounding to tenths carries into the feet.
TEST(format_length, inches_stay_below_twelve) {
    for (int mm = 1; mm <= 50000; ++mm) {
        const std::string text = format_length(static_cast<float>(mm) * 0.001f, length_units::feet_and_inches);
        const std::size_t foot = text.find('\'');
        ASSERT_NE(foot, std::string::npos) << text;
        const double inches = std::stod(text.substr(foot + 1));
        ASSERT_LT(inches, 12.0) << mm << " mm gave " << text;
    }
}

// Lengths no room has, as an unchecked file may hold them, still give a text in both units.
TEST(format_length, extreme_values_give_text) {
    const float extremes[] = {1e30f, -1e30f, std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN()};
    for (const float x : extremes) {
        EXPECT_FALSE(format_length(x, length_units::metres).empty()) << x;
        const std::string imperial = format_length(x, length_units::feet_and_inches);
        EXPECT_NE(imperial.find('\''), std::string::npos) << imperial;
        EXPECT_EQ(imperial.back(), '"') << imperial;
    }
    EXPECT_EQ(format_length(1e30f, length_units::metres), "1E+030");
}

struct parse_case {
    const char* name;
    const char* text;
    float metres;
};

const parse_case feet_and_inches_cases[] = {
    {"bare_number_is_feet", "12", 3.6576f},
    {"feet_and_bare_inches", "5'6", 1.6764f},
    {"only_inches", "6\"", 0.1524f},
    {"negative_feet_and_inches", "-1'6\"", -0.4572f},
    {"spaces_removed", "3' 8.9\"", 1.14046f},
    {"first_number_always_feet", "5\"6'", 1.6764f},
    {"empty", "", 0.0f},
    {"only_spaces", "   ", 0.0f},
    {"negative_inches_only", "-4\"", -0.1016f},
    {"text_after_second_mark_ignored", "1'2\"9", 0.3556f},
    {"fraction_of_a_foot", "0.5'", 0.1524f},
    {"feet_mark_only", "10'", 3.048f},
};

const parse_case metres_cases[] = {
    {"plain", "4.267", 4.267f},
    {"signed", "-0.1016", -0.1016f},
    {"plus_sign", "+2.5", 2.5f},
    {"point_first", ".5", 0.5f},
    {"trailing_point", "3.", 3.0f},
    {"stops_at_second_sign", "1-2", 1.0f},
    {"stops_at_second_point", "1.2.3", 1.2f},
    {"spaces_removed", " 1 2 . 5 ", 12.5f},
    {"empty", "", 0.0f},
    {"sign_only", "-", 0.0f},
    {"point_only", ".", 0.0f},
    {"very_long_small_fraction", "0.00000000000000000000000000000000000000000000000001", 0.0f},
};

class parse_feet_table : public testing::TestWithParam<parse_case> {};
class parse_metres_table : public testing::TestWithParam<parse_case> {};

// Feet-and-inches text is read as feet, then inches, into metres.
TEST_P(parse_feet_table, reads_metres) {
    const parse_case& c = GetParam();
    const parsed_length got = parse_length(c.text, length_units::feet_and_inches);
    EXPECT_EQ(got.ok, 1);
    EXPECT_NEAR(got.metres, c.metres, 1e-6f);
}

// Metric text is read as its leading decimal number; what follows it is ignored.
TEST_P(parse_metres_table, reads_metres) {
    const parse_case& c = GetParam();
    const parsed_length got = parse_length(c.text, length_units::metres);
    EXPECT_EQ(got.ok, 1);
    EXPECT_FLOAT_EQ(got.metres, c.metres);
}

INSTANTIATE_TEST_SUITE_P(cases, parse_feet_table, testing::ValuesIn(feet_and_inches_cases),
                         [](const auto& row) { return std::string(row.param.name); });
INSTANTIATE_TEST_SUITE_P(cases, parse_metres_table, testing::ValuesIn(metres_cases),
                         [](const auto& row) { return std::string(row.param.name); });

struct unreadable_case {
    const char* name;
    const char* text;
    length_units units;
};

const unreadable_case unreadable_cases[] = {
    {"letters_in_metres", "abc", length_units::metres},
    {"unit_suffix_in_metres", "2m", length_units::metres},
    {"foot_mark_in_metres", "2'", length_units::metres},
    {"comma_decimal_in_metres", "2,5", length_units::metres},
    {"letters_in_feet", "abc", length_units::feet_and_inches},
    {"unit_word_in_feet", "5ft", length_units::feet_and_inches},
    {"tab_is_not_a_space", "1\t2", length_units::metres},
};

class parse_unreadable_table : public testing::TestWithParam<unreadable_case> {};

// A text with a character that has no place in a number of the current units is unreadable.
TEST_P(parse_unreadable_table, reports_unreadable) {
    const unreadable_case& c = GetParam();
    EXPECT_EQ(parse_length(c.text, c.units).ok, -1);
}

INSTANTIATE_TEST_SUITE_P(cases, parse_unreadable_table, testing::ValuesIn(unreadable_cases),
                         [](const auto& row) { return std::string(row.param.name); });

// What format_length writes in feet and inches reads back to within half a tenth of an inch,
// negative lengths below a foot included; in metres to within the written digits.
TEST(length_round_trip, written_text_reads_back) {
    const float lengths[] = {4.267f, 1.14f, 0.6096f, 12.5f, -0.1016f, -0.05f, 3.048f, 0.01f, 49.9f};
    const float half_tenth_inch_m = 0.05f * 0.0254f;
    const float float_slack_m = 1e-5f;  // single-precision inches at fifty metres
    for (const float x : lengths) {
        const parsed_length feet =
            parse_length(format_length(x, length_units::feet_and_inches), length_units::feet_and_inches);
        EXPECT_EQ(feet.ok, 1);
        EXPECT_NEAR(feet.metres, x, half_tenth_inch_m + float_slack_m) << x;
        const parsed_length metric = parse_length(format_length(x, length_units::metres), length_units::metres);
        EXPECT_EQ(metric.ok, 1);
        EXPECT_NEAR(metric.metres, x, 0.0005f * (x < 0 ? -x : x)) << x;
    }
}

// A negative length below a foot keeps its minus sign in the text and reads back negative.
TEST(length_round_trip, negative_below_a_foot_keeps_sign) {
    const std::string text = format_length(-0.1016f, length_units::feet_and_inches);
    EXPECT_EQ(text.front(), '-');
    const parsed_length back = parse_length(text, length_units::feet_and_inches);
    EXPECT_EQ(back.ok, 1);
    EXPECT_FLOAT_EQ(back.metres, -0.1016f);
}

}  // namespace
}  // namespace tessaly
