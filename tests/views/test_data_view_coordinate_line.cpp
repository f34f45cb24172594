#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "config/units.h"
#include "views/coordinate_line.h"
#include "views/test_data_view_support.h"

namespace tessaly {
namespace {

struct marker_row {
    const char* name;
    float value;
    length_units units;
    const char* expected;
};
void PrintTo(const marker_row& row, std::ostream* os) { *os << row.name; }

const marker_row marker_rows[] = {
    {"length_in_metres", 2.0f, length_units::metres, "2"},
    {"length_in_feet_and_inches", 2.0f, length_units::feet_and_inches, "6'6.7\""},
    {"negative_length", -0.1016f, length_units::feet_and_inches, "-0'4\""},
    {"threshold_itself_is_a_length", 100000.0f, length_units::metres, "1E+005"},
    {"just_above_threshold_is_listener", 100001.0f, length_units::metres, "listener"},
    {"listener_marker", listener_marker, length_units::metres, "listener"},
    {"listener_marker_in_feet", listener_marker, length_units::feet_and_inches, "listener"},
    {"above_the_listener_marker_is_blank", 1000001.0f, length_units::metres, ""},
};

class coordinate_text_rule : public testing::TestWithParam<marker_row> {};

// A value above 100000 is a marker: up to 1000000 the word "listener", above it nothing;
// every other value is a length in the chosen units.
TEST_P(coordinate_text_rule, text) {
    const marker_row& row = GetParam();
    EXPECT_EQ(coordinate_text(row.value, row.units), row.expected);
}
INSTANTIATE_TEST_SUITE_P(rows, coordinate_text_rule, testing::ValuesIn(marker_rows),
                         [](const auto& row) { return std::string(row.param.name); });

// The label and the three values are written from the cursor on one line, commas between
// the values and the unit after the closing bracket only in metres.
TEST(coordinate_line, one_line_in_each_unit) {
    const float values[3] = {1.5f, listener_marker, 1000001.0f};
    for (const length_units units : {length_units::metres, length_units::feet_and_inches}) {
        recording_canvas r;
        text_cursor cursor{20, 40};
        coordinate_line(r, cursor, "by ( ", values, rectangle{20, 0, 1000, 500}, 16, units);
        const std::string expected =
            units == length_units::metres ? "by ( 1.5,listener, ) m" : "by ( 4'11.1\",listener, )";
        EXPECT_EQ(test::line_at(r, 40), expected);
        EXPECT_EQ(r.texts().front().x, 20);
        EXPECT_EQ(cursor.y, 40);
        EXPECT_EQ(cursor.x, 20 + static_cast<int>(expected.size()) * test::char_width);
    }
}

// A value that no longer fits behind the label goes whole to the left margin one line step
// lower: a number is never split across lines.
TEST(coordinate_line, wraps_at_the_right_limit) {
    recording_canvas r;
    // Room for 12 characters: "Position: (1.25," does not fit, so "1.25,2,3 ) m" goes to the
    // next line.
    const rectangle narrow{10, 0, 10 + 12 * test::char_width, 500};
    text_cursor cursor{narrow.left, 100};
    const float values[3] = {1.25f, 2.0f, 3.0f};
    coordinate_line(r, cursor, "Position: (", values, narrow, 18, length_units::metres);
    EXPECT_EQ(test::line_at(r, 100), "Position: (");
    EXPECT_EQ(test::line_at(r, 118), "1.25,2,3 ) m");
    const auto continued = test::find(r, "1.25,");
    ASSERT_TRUE(continued.has_value());
    EXPECT_EQ(continued->x, narrow.left);
    EXPECT_EQ(cursor.y, 118);
}

// Continuing after text already on the line, the label starts at the cursor, not at the left.
TEST(coordinate_line, continues_from_the_cursor) {
    recording_canvas r;
    text_cursor cursor{200, 10};
    const float values[3] = {0.0f, 0.0f, 0.3f};
    coordinate_line(r, cursor, ",  and (", values, rectangle{0, 0, 1000, 500}, 16, length_units::metres);
    ASSERT_FALSE(r.texts().empty());
    EXPECT_EQ(r.texts().front().x, 200);
    EXPECT_EQ(test::line_at(r, 10), ",  and (0,0,0.3 ) m");
}

}  // namespace
}  // namespace tessaly
