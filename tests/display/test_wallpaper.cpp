#include <gtest/gtest.h>

#include "display/wallpaper.h"
#include "support/recording_canvas.h"

namespace tessaly {
namespace {

// A 1400 x 1000 client: margin 70, usable width 1260, columns 180 wide, rows 100 high;
// in the first diffuser dy = 10 and dx = (180 - 2) / 12.
const rectangle client{0, 0, 1400, 1000};
constexpr int wells = wallpaper_prime + 1;

const colour_set colours =
    make_color_scheme(scheme_colours{rgb(0, 0, 80), 0, 0, 0, rgb(250, 250, 250), rgb(0, 40, 160), 0});

// The wells of the first diffuser: depth (k^2 mod 11) * 10 below its top at 100.
const rectangle expected_first_wells[wells] = {
    {70, 100, 84, 201},   {84, 110, 99, 201},   {99, 140, 114, 201},  {114, 190, 129, 201},
    {129, 150, 144, 201}, {144, 130, 159, 201}, {159, 130, 173, 201}, {173, 150, 188, 201},
    {188, 190, 203, 201}, {203, 140, 218, 201}, {218, 110, 233, 201}, {233, 100, 248, 201},
};

// Each element's left edge and top after the column shift of (j^2 mod 7) quarters.
struct element_row {
    int row, column;
    int x0, y_top;
};
const element_row expected_elements[] = {
    {0, 0, 70, 100},   {0, 1, 250, 125}, {0, 2, 430, 200}, {0, 3, 610, 150}, {0, 4, 790, 150},  {0, 5, 970, 200},
    {0, 6, 1150, 125}, {1, 0, 70, 400},  {1, 3, 610, 450}, {2, 0, 70, 700},  {2, 6, 1150, 725},
};

// The first diffuser's wells lie exactly where the quadratic-residue sequence puts them.
TEST(wallpaper, first_diffuser_wells) {
    recording_canvas c;
    draw_wallpaper(c, client, colours);
    const auto rects = c.rectangles();
    ASSERT_EQ(rects.size(), static_cast<std::size_t>(wallpaper_rows * wallpaper_columns * wells));
    for (int k = 0; k < wells; ++k) {
        EXPECT_EQ(rects[k].rect.left, expected_first_wells[k].left) << "well " << k;
        EXPECT_EQ(rects[k].rect.top, expected_first_wells[k].top) << "well " << k;
        EXPECT_EQ(rects[k].rect.right, expected_first_wells[k].right) << "well " << k;
        EXPECT_EQ(rects[k].rect.bottom, expected_first_wells[k].bottom) << "well " << k;
        EXPECT_TRUE(rects[k].outlined);
        EXPECT_EQ(rects[k].pen_value.colour_value, colours.logo_pen.colour_value);
        EXPECT_EQ(rects[k].brush_value.colour_value, colours.logo_brush.colour_value);
    }
}

// Every element starts at its column and row, shifted down by its column's quarter steps.
TEST(wallpaper, element_positions_and_column_shift) {
    recording_canvas c;
    draw_wallpaper(c, client, colours);
    const auto rects = c.rectangles();
    for (const element_row& e : expected_elements) {
        const auto& first_well = rects[(e.row * wallpaper_columns + e.column) * wells].rect;
        EXPECT_EQ(first_well.left, e.x0) << "row " << e.row << " column " << e.column;
        // The first well has depth 0, so its top is the element's top.
        EXPECT_EQ(first_well.top, e.y_top) << "row " << e.row << " column " << e.column;
        EXPECT_EQ(first_well.bottom, e.y_top + 100 + 1) << "row " << e.row << " column " << e.column;
    }
}

// Each well has its two walls from the element's bottom up to its top.
TEST(wallpaper, well_walls) {
    recording_canvas c;
    draw_wallpaper(c, client, colours);
    const auto lines = c.lines();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(2 * wallpaper_rows * wallpaper_columns * wells));
    for (int k = 0; k < wells; ++k) {
        const recorded_line& left = lines[2 * k];
        const recorded_line& right = lines[2 * k + 1];
        EXPECT_EQ(left.x0, expected_first_wells[k].left);
        EXPECT_EQ(left.x1, expected_first_wells[k].left);
        EXPECT_EQ(left.y0, 200);
        EXPECT_EQ(left.y1, 100);
        EXPECT_EQ(right.x0, expected_first_wells[k].right);
        EXPECT_EQ(right.y0, 200);
        EXPECT_EQ(right.y1, 100);
    }
}

// The letters T, S, Y sit on the text line 4.5 steps down, in a bold font sized from the
// deepest well of the first diffuser, written in the background colour.
TEST(wallpaper, logo_letters) {
    recording_canvas c;
    draw_wallpaper(c, client, colours);
    const auto texts = c.texts();
    ASSERT_EQ(texts.size(), static_cast<std::size_t>(3 * wallpaper_rows * wallpaper_columns));
    const int expected_x[3] = {88, 155, 221};  // r*4.5*dx + 1.5*dx - 4 + 70
    const char* expected_letter[3] = {"T", "S", "Y"};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(texts[r].text, expected_letter[r]);
        EXPECT_EQ(texts[r].x, expected_x[r]);
        EXPECT_EQ(texts[r].y, 145);
    }
    for (const auto& t : texts) {
        EXPECT_EQ(t.font.height, 54);  // (190 - 145) * 1.2
        EXPECT_EQ(t.font.weight, 700);
        EXPECT_EQ(t.font.face_name, "");
        EXPECT_EQ(t.text_colour, colours.background_colour);
    }
}

// Afterwards the text colour is the scheme's text colour again.
TEST(wallpaper, restores_the_text_colour) {
    recording_canvas c;
    draw_wallpaper(c, client, colours);
    EXPECT_EQ(c.text_colour(), colours.text_colour);
}

// A client rectangle below the top of the window moves the rows down with it.
TEST(wallpaper, rows_follow_the_client_top) {
    recording_canvas c;
    draw_wallpaper(c, rectangle{0, 40, 1400, 1040}, colours);
    EXPECT_EQ(c.rectangles()[0].rect.top, 140);
}

}  // namespace
}  // namespace tessaly
