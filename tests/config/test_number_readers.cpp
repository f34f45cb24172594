// The grammars of the numbers typed into the dialogs' boxes, each told apart from the others
// by the texts on which they differ.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "config/number_readers.h"
#include "named_case.h"

namespace tessaly {
namespace {

using test::PrintTo;

using reader = double (*)(std::string_view);

// These five wrappers give the readers one signature, so a single function pointer type fits them
// all and a table row can name any of them.
double real_reader(std::string_view t) { return leading_real(t); }
double length_number_reader(std::string_view t) { return leading_number(t); }
// A double holds every whole number up to 2^53 exactly, so 4294967295 is compared without
// rounding.
double unsigned_reader(std::string_view t) { return static_cast<double>(unsigned_number(t)); }
double leading_whole_reader(std::string_view t) { return leading_whole_number(t); }
double whole_reader(std::string_view t) { return whole_number(t); }

constexpr double infinite = std::numeric_limits<double>::infinity();
// The whole-number readers that take a sign stop at these limits: 99999999999 gives 2147483647.
// The unsigned reader instead gives 0 for 4294967296.
constexpr double int32_high = std::numeric_limits<int32_t>::max();
constexpr double int32_low = std::numeric_limits<int32_t>::min();

// About 1e50, which a double could still hold, so the infinity expected for it shows that the
// reader's range ends sooner. It is spelled out in digits because this reader stops at an
// exponent.
const std::string fifty_nines(50, '9');
// This is 1e-51, again within a double's range, yet expected to read as 0. Both strings must be
// defined above the table, which copies them during start-up in order of definition.
const std::string fifty_zeros_then_one = "0." + std::string(50, '0') + "1";

struct reader_case {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    reader read;
    std::string text;
    double expected;
};

// Near-identical texts separate the grammars: "1.5e2" is 1.5 as a length, while the real reader
// takes the exponent and gives 150. An expected 0 can mean a refusal, as for "12x", or a value too
// small to keep.
const reader_case reader_cases[] = {
    {"real_blanks_exponent_and_rest", real_reader, " \t1.5e2xyz", 150.0},
    {"real_negative_fraction", real_reader, "-0.25", -0.25},
    {"real_point_first", real_reader, " .5", 0.5},
    {"real_two_signs", real_reader, "+-3", 0.0},
    {"real_comma_ends_number", real_reader, "1,5", 1.0},
    {"real_no_number", real_reader, "abc", 0.0},
    {"real_empty", real_reader, "", 0.0},
    {"real_too_small", real_reader, "1e-400", 0.0},
    {"real_too_large", real_reader, "1e400", infinite},
    {"real_too_large_negative", real_reader, "-1e400", -infinite},

    {"length_no_exponent", length_number_reader, "1.5e2", 1.5},
    {"length_no_blanks_skipped", length_number_reader, " 3", 0.0},
    {"length_point_first_negative", length_number_reader, "-.5", -0.5},
    {"length_point_alone", length_number_reader, ".", 0.0},
    {"length_trailing_point", length_number_reader, "+4.", 4.0},
    {"length_rest_ignored", length_number_reader, "12abc", 12.0},
    {"length_too_large", length_number_reader, fifty_nines, infinite},
    {"length_too_small", length_number_reader, fifty_zeros_then_one, 0.0},

    {"unsigned_blanks_around", unsigned_reader, "\t 42 \t", 42.0},
    {"unsigned_sign_refused", unsigned_reader, "+5", 0.0},
    {"unsigned_negative_refused", unsigned_reader, "-1", 0.0},
    {"unsigned_rest_refused", unsigned_reader, "12x", 0.0},
    {"unsigned_largest", unsigned_reader, "4294967295", 4294967295.0},
    {"unsigned_beyond_32_bits", unsigned_reader, "4294967296", 0.0},
    {"unsigned_empty", unsigned_reader, "", 0.0},

    {"leading_whole_rest_ignored", leading_whole_reader, " -12abc", -12.0},
    {"leading_whole_plus", leading_whole_reader, "+7", 7.0},
    {"leading_whole_fraction_cut", leading_whole_reader, "1.9", 1.0},
    {"leading_whole_no_digits", leading_whole_reader, "x1", 0.0},
    {"leading_whole_held_high", leading_whole_reader, "99999999999", int32_high},
    {"leading_whole_held_low", leading_whole_reader, "-99999999999", int32_low},

    {"whole_blanks_around", whole_reader, " 3\t", 3.0},
    {"whole_negative", whole_reader, "-4", -4.0},
    {"whole_rest_refused", whole_reader, "3x", 0.0},
    {"whole_fraction_refused", whole_reader, "1.0", 0.0},
    {"whole_blank_after_sign", whole_reader, "- 4", 0.0},
    {"whole_empty", whole_reader, "", 0.0},
    {"whole_held_high", whole_reader, "99999999999", int32_high},
};

class number_reader_table : public testing::TestWithParam<reader_case> {};

// Each reader gives the stated value for its text: the point, exponent, blank and sign rules
// and the out-of-range values of its own grammar.
TEST_P(number_reader_table, reads_expected_value) {
    const reader_case& c = GetParam();
    // Exact comparison works because the finite values expected, such as -0.25, have exact binary
    // forms, and an infinity equals itself. The quotes make blanks in a failing text visible.
    EXPECT_EQ(c.read(c.text), c.expected) << '"' << c.text << '"';
}

INSTANTIATE_TEST_SUITE_P(cases, number_reader_table, testing::ValuesIn(reader_cases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tessaly
