#include <gtest/gtest.h>

#include "support/recording_canvas.h"

namespace tessaly {
namespace {

struct metrics_case {
    const char* name;
    int font_height;
    int expected_height;
    int expected_ascent;
};

const metrics_case metrics_cases[] = {
    {"character_height", -16, 16, 12},
    {"cell_height", 20, 20, 15},
    {"default_height", 0, 16, 12},
    {"odd_height", -13, 13, 9},
};

// The fixed metrics are the documented ones for character, cell and default heights.
TEST(recording_canvas, metrics_follow_the_documented_rules) {
    for (const metrics_case& c : metrics_cases) {
        SCOPED_TRACE(c.name);
        recording_canvas canvas;
        font_description f;
        f.height = c.font_height;
        canvas.select_font(f);
        const font_metrics m = canvas.metrics();
        EXPECT_EQ(m.height, c.expected_height);
        EXPECT_EQ(m.ascent, c.expected_ascent);
        EXPECT_EQ(m.external_leading, 0);
        EXPECT_EQ(canvas.text_extent("abc").height, c.expected_height);
    }
}

// Text width is 8 pixels per character, counting a multi-byte UTF-8 character once.
TEST(recording_canvas, extent_counts_characters_not_bytes) {
    recording_canvas canvas;
    EXPECT_EQ(canvas.text_extent("").width, 0);
    EXPECT_EQ(canvas.text_extent("Tessaly").width, 56);
    EXPECT_EQ(canvas.text_extent("5\xc2\xb0").width, 16);  // "5°"
}

// A leading set on the recorder is what metrics reports.
TEST(recording_canvas, external_leading_can_be_set) {
    recording_canvas canvas;
    canvas.set_external_leading(3);
    EXPECT_EQ(canvas.metrics().external_leading, 3);
}

// Lines start at the current position, polylines give one segment per pair, each with the
// pen selected when it was drawn.
TEST(recording_canvas, lines_keep_their_start_points_and_pens) {
    recording_canvas canvas;
    const pen red{pen_style::solid, rgb(255, 0, 0)};
    const pen dotted{pen_style::dotted, rgb(0, 0, 255)};
    canvas.select_pen(red);
    canvas.move_to(10, 20);
    canvas.line_to(30, 20);
    canvas.line_to(30, 40);
    canvas.select_pen(dotted);
    const int xs[] = {0, 5, 9};
    const int ys[] = {1, 6, 1};
    canvas.polyline(xs, ys, 3);

    const std::vector<recorded_line> lines = canvas.lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].x0, 10);
    EXPECT_EQ(lines[0].y0, 20);
    EXPECT_EQ(lines[0].x1, 30);
    EXPECT_EQ(lines[1].x0, 30);
    EXPECT_EQ(lines[1].y0, 20);
    EXPECT_EQ(lines[1].y1, 40);
    EXPECT_EQ(lines[1].pen_value.colour_value, rgb(255, 0, 0));
    EXPECT_EQ(lines[2].pen_value.style, pen_style::dotted);
    EXPECT_EQ(lines[3].x0, 5);
    EXPECT_EQ(lines[3].x1, 9);
    EXPECT_EQ(canvas.x(), 30);
    EXPECT_EQ(canvas.y(), 40);
}

// Each text keeps the font, colour and alignment it was written with.
TEST(recording_canvas, texts_keep_the_state_they_were_written_in) {
    recording_canvas canvas;
    font_description bold;
    bold.weight = 700;
    canvas.select_font(bold);
    canvas.set_text_colour(rgb(1, 2, 3));
    canvas.set_text_align(text_align_vertical::baseline, text_align_horizontal::centre);
    canvas.text_out(100, 50, "Room");
    canvas.set_text_colour(rgb(9, 9, 9));
    canvas.text_out(0, 0, "Spectra");

    const std::vector<recorded_text> texts = canvas.texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "Room");
    EXPECT_EQ(texts[0].x, 100);
    EXPECT_EQ(texts[0].font.weight, 700);
    EXPECT_EQ(texts[0].text_colour, rgb(1, 2, 3));
    EXPECT_EQ(texts[0].align_v, text_align_vertical::baseline);
    EXPECT_EQ(texts[0].align_h, text_align_horizontal::centre);
    EXPECT_EQ(texts[1].text_colour, rgb(9, 9, 9));
    EXPECT_TRUE(canvas.wrote("Spectra"));
    EXPECT_FALSE(canvas.wrote("Data"));
}

// Outlined and filled rectangles are told apart, each with the brush that filled it.
TEST(recording_canvas, rectangles_record_outline_and_fill) {
    recording_canvas canvas;
    canvas.select_brush(brush{rgb(0, 255, 0)});
    canvas.draw_rectangle({1, 2, 3, 4});
    canvas.fill_rectangle({5, 6, 7, 8}, brush{rgb(0, 0, 255)});
    const std::vector<recorded_rectangle> rects = canvas.rectangles();
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_TRUE(rects[0].outlined);
    EXPECT_EQ(rects[0].brush_value.colour_value, rgb(0, 255, 0));
    EXPECT_FALSE(rects[1].outlined);
    EXPECT_EQ(rects[1].brush_value.colour_value, rgb(0, 0, 255));
    EXPECT_EQ(rects[1].rect.right, 7);
}

}  // namespace
}  // namespace tessaly
