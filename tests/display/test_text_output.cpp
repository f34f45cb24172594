#include <gtest/gtest.h>

#include <string>

#include "display/text_output.h"
#include "support/recording_canvas.h"

namespace tessaly {
namespace {

// Recording canvas: 8 px per character, 16 px high with the default font.
constexpr int char_w = recorded_character_width;
constexpr int step = 20;

struct written {
    int x, y;
    std::string text;
};

void expect_texts(const recording_canvas& c, const std::vector<written>& expected) {
    const auto texts = c.texts();
    ASSERT_EQ(texts.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(texts[i].text, expected[i].text) << "piece " << i;
        EXPECT_EQ(texts[i].x, expected[i].x) << "piece " << i;
        EXPECT_EQ(texts[i].y, expected[i].y) << "piece " << i;
    }
}

// A text wider than the line breaks at the last character that fits and goes on at the margin.
TEST(flow_text, wraps_at_the_character_that_no_longer_fits) {
    recording_canvas c;
    text_cursor cursor{0, 0};
    flow_text(c, cursor, "abcdefghijklmnopqrstuvwxy", 0, 10 * char_w, step);
    expect_texts(c, {{0, 0, "abcdefghij"}, {0, step, "klmnopqrst"}, {0, 2 * step, "uvwxy"}});
    EXPECT_EQ(cursor.x, 5 * char_w);
    EXPECT_EQ(cursor.y, 2 * step);
}

// Word boundaries do not matter: a word is split where the line is full.
TEST(flow_text, ignores_word_boundaries) {
    recording_canvas c;
    text_cursor cursor{0, 0};
    flow_text(c, cursor, "hello world again", 0, 8 * char_w, step);
    expect_texts(c, {{0, 0, "hello wo"}, {0, step, "rld agai"}, {0, 2 * step, "n"}});
}

// Starting in mid-line fills the rest of that line first, then continues at the left margin.
TEST(flow_text, continues_from_the_cursor_then_at_the_left_margin) {
    recording_canvas c;
    text_cursor cursor{16 + 5 * char_w, 100};
    flow_text(c, cursor, "abcdefghijklmno", 16, 16 + 10 * char_w, step);
    expect_texts(c, {{16 + 5 * char_w, 100, "abcde"}, {16, 100 + step, "fghijklmno"}});
    EXPECT_EQ(cursor.x, 16 + 10 * char_w);
}

// A text that fits is written once and the cursor moves past it on the same line.
TEST(flow_text, fitting_text_is_one_piece) {
    recording_canvas c;
    text_cursor cursor{24, 50};
    flow_text(c, cursor, "short", 0, 400, step);
    expect_texts(c, {{24, 50, "short"}});
    EXPECT_EQ(cursor.x, 24 + 5 * char_w);
    EXPECT_EQ(cursor.y, 50);
}

// At most 255 characters of a longer text are written.
TEST(flow_text, writes_at_most_255_characters) {
    recording_canvas c;
    text_cursor cursor{0, 0};
    const std::string long_text(300, 'x');
    flow_text(c, cursor, long_text, 0, 100 * char_w, step);
    std::size_t total = 0;
    for (const auto& t : c.texts()) total += t.text.size();
    EXPECT_EQ(total, static_cast<std::size_t>(flow_text_max_chars));
}

// A line narrower than one character still makes progress, one character per line.
TEST(flow_text, line_narrower_than_a_character_ends) {
    recording_canvas c;
    text_cursor cursor{0, 0};
    flow_text(c, cursor, "abc", 0, char_w / 2, step);
    expect_texts(c, {{0, 0, "a"}, {0, step, "b"}, {0, 2 * step, "c"}});
}

// An empty text writes nothing and leaves the cursor.
TEST(flow_text, empty_text_writes_nothing) {
    recording_canvas c;
    text_cursor cursor{7, 9};
    flow_text(c, cursor, "", 0, 100, step);
    EXPECT_TRUE(c.texts().empty());
    EXPECT_EQ(cursor.x, 7);
    EXPECT_EQ(cursor.y, 9);
}

// The title is centred on its measured width, at the given top, and the cursor drops a line.
TEST(centred_title, centres_and_advances_one_line) {
    recording_canvas c;
    c.set_external_leading(3);
    text_cursor cursor{};
    centred_title(c, cursor, "Welcome", 0, 200, 10);
    expect_texts(c, {{(200 - 7 * char_w) / 2, 10, "Welcome"}});
    EXPECT_EQ(cursor.y, 10 + 16 + 3);
}

// The rule lies three steps below the cursor, in the given pen, and the cursor ends six below.
TEST(separator_line, three_steps_above_and_below) {
    recording_canvas c;
    text_cursor cursor{0, 100};
    const pen rule{pen_style::solid, rgb(1, 2, 3)};
    separator_line(c, cursor, rule, 10, 300, 2);
    const auto lines = c.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].x0, 10);
    EXPECT_EQ(lines[0].x1, 300);
    EXPECT_EQ(lines[0].y0, 106);
    EXPECT_EQ(lines[0].y1, 106);
    EXPECT_EQ(lines[0].pen_value.colour_value, rule.colour_value);
    EXPECT_EQ(cursor.y, 112);
}

// The separator step is the external leading, but never less than one pixel.
TEST(separator_line, step_is_at_least_one) {
    recording_canvas c;
    EXPECT_EQ(separator_step(c), 1);
    c.set_external_leading(4);
    EXPECT_EQ(separator_step(c), 4);
    EXPECT_EQ(line_height(c), 16 + 4);
}

}  // namespace
}  // namespace tessaly
