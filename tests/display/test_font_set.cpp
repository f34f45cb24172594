#include <gtest/gtest.h>

#include <limits>

#include "display/font_set.h"

namespace tessaly {
namespace {

struct size_row {
    const char* name;
    int32_t base_height;
    int32_t heading;  // base * 29 / 22, truncated towards zero
    int32_t small;    // base * 29 / 36
};

const size_row expected_sizes[] = {
    {"character height 15", -15, -19, -12}, {"cell height 22", 22, 29, 17}, {"cell height 36", 36, 47, 29},
    {"character height 44", -44, -58, -35}, {"default height", 0, 0, 0},
};

// The five fonts take their heights from the base by the integer ratios 29/22 and 29/36.
TEST(font_set, sizes_from_the_base) {
    for (const size_row& row : expected_sizes) {
        font_description base;
        base.height = row.base_height;
        const font_set s = make_font_set(base);
        EXPECT_EQ(s.font[font_heading].height, row.heading) << row.name;
        EXPECT_EQ(s.font[font_normal].height, row.base_height) << row.name;
        EXPECT_EQ(s.font[font_underlined].height, row.base_height) << row.name;
        EXPECT_EQ(s.font[font_small_rotated].height, row.small) << row.name;
        EXPECT_EQ(s.font[font_small].height, row.small) << row.name;
    }
}

// Heading bold, underlined underlined, the small rotated one running upwards, face kept.
TEST(font_set, styles_of_the_five_fonts) {
    font_description base;
    base.height = -15;
    base.weight = 400;
    base.face_name = "DejaVu Sans";
    const font_set s = make_font_set(base);
    EXPECT_EQ(s.font[font_heading].weight, weight_bold);
    EXPECT_EQ(s.font[font_normal].weight, 400);
    EXPECT_EQ(s.font[font_underlined].underline, 1);
    EXPECT_EQ(s.font[font_normal].underline, 0);
    EXPECT_EQ(s.font[font_small_rotated].escapement, escapement_upwards);
    EXPECT_EQ(s.font[font_small_rotated].orientation, escapement_upwards);
    EXPECT_EQ(s.font[font_small].escapement, 0);
    for (const font_description& f : s.font) EXPECT_EQ(f.face_name, "DejaVu Sans");
}

struct printer_row {
    const char* name;
    int resolution;  // device units over the page height
    int size_mm;
    int32_t screen_height;
    float scale;
    int32_t expected;
};

// 10 units per mm: -15 px * 0.258333 mm/px * 10 = -38.75, truncated to -38 before scaling.
const printer_row expected_printer_heights[] = {
    {"full scale", 1000, 100, -15, 1.0f, -38},        {"half scale truncates after", 1000, 100, -15, 0.5f, -19},
    {"two thirds", 1000, 100, -15, 2.0f / 3.0f, -25}, {"zero scale gives zero height", 1000, 100, -15, 0.0f, 0},
    {"cell height", 2000, 100, 13, 1.0f, 67},  // 20 * 13 * 0.258333 = 67.17
};

// The printer base converts the screen height through the assumed screen pixel size.
TEST(font_set, printer_height_conversion) {
    for (const printer_row& row : expected_printer_heights) {
        font_description screen;
        screen.height = row.screen_height;
        screen.face_name = "DejaVu Sans";
        const font_description p = printer_base_font(screen, row.resolution, row.size_mm, row.scale);
        EXPECT_EQ(p.height, row.expected) << row.name;
        EXPECT_EQ(p.face_name, "DejaVu Sans") << row.name;
    }
}

// A base height beyond the tallest font is held there, so the size ratios never overflow.
TEST(font_set, heights_beyond_the_largest_held) {
    for (const int32_t height : {2147483647, -2147483647 - 1, max_font_height + 1}) {
        font_description base;
        base.height = height;
        const font_set s = make_font_set(base);
        const int32_t held = height > 0 ? max_font_height : -max_font_height;
        EXPECT_EQ(s.font[font_normal].height, held) << height;
        EXPECT_EQ(s.font[font_heading].height, held * 29 / 22) << height;
        EXPECT_EQ(s.font[font_small].height, held * 29 / 36) << height;
    }
}

// A printer height beyond 32 bits is held at their limit, and a scale that is not a number
// gives the default height.
TEST(font_set, printer_height_out_of_range) {
    font_description screen;
    screen.height = max_font_height;
    EXPECT_EQ(printer_base_font(screen, 100000, 1, 1e30f).height, 2147483647);
    EXPECT_EQ(printer_base_font(screen, 100000, 1, -1e30f).height, -2147483647);
    EXPECT_EQ(printer_base_font(screen, 1000, 100, std::numeric_limits<float>::quiet_NaN()).height, 0);
}

}  // namespace
}  // namespace tessaly
