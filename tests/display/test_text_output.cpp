#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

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

// A word wider than the line breaks at the last character that fits and goes on at the margin.
TEST(flow_text, wraps_a_word_longer_than_the_line_at_the_character_that_no_longer_fits) {
    recording_canvas c;
    text_cursor cursor{0, 0};
    flow_text(c, cursor, "abcdefghijklmnopqrstuvwxy", 0, 10 * char_w, step);
    expect_texts(c, {{0, 0, "abcdefghij"}, {0, step, "klmnopqrst"}, {0, 2 * step, "uvwxy"}});
    EXPECT_EQ(cursor.x, 5 * char_w);
    EXPECT_EQ(cursor.y, 2 * step);
}

// Where lines end: at a space (dropped) or after a comma, a word or number never split unless
// it is longer than a whole line; a piece that does not fit behind what an earlier call left
// on the line starts the next line whole.
struct wrap_row {
    const char* name;
    int start_x;     // the cursor's x; the left margin is 0
    int line_chars;  // right limit, in characters
    const char* text;
    std::vector<written> expected;
    int end_x;
};

void PrintTo(const wrap_row& row, std::ostream* os) { *os << row.name; }

const wrap_row wrap_rows[] = {
    {"words", 0, 8, "about room center", {{0, 0, "about"}, {0, step, "room"}, {0, 2 * step, "center"}}, 6 * char_w},
    {"number_behind_a_label", 20 * char_w, 24, "1.333,", {{0, step, "1.333,"}}, 6 * char_w},
    {"number_that_fits_stays", 18 * char_w, 24, "1.333,", {{18 * char_w, 0, "1.333,"}}, 24 * char_w},
    {"after_commas", 0, 9, "1.25,3.5,0.75", {{0, 0, "1.25,3.5,"}, {0, step, "0.75"}}, 4 * char_w},
    {"comma_then_space", 0, 6, "2.5, 3.75 ) m", {{0, 0, "2.5,"}, {0, step, "3.75 )"}, {0, 2 * step, "m"}}, char_w},
    {"only_the_long_word_is_cut",
     0,
     8,
     "ab supercalifragilistic cd",
     {{0, 0, "ab"}, {0, step, "supercal"}, {0, 2 * step, "ifragili"}, {0, 3 * step, "stic cd"}},
     7 * char_w},
    {"spaces_at_the_break_dropped", 0, 4, "ab   cd", {{0, 0, "ab"}, {0, step, "cd"}}, 2 * char_w},
    {"long_word_behind_a_label_starts_a_line",
     3 * char_w,
     5,
     "abcdefgh",
     {{0, step, "abcde"}, {0, 2 * step, "fgh"}},
     3 * char_w},
    {"trailing_space_moves_the_cursor", 2 * char_w, 10, "( ", {{2 * char_w, 0, "( "}}, 4 * char_w},
    {"trailing_space_past_the_limit_is_not_written", 6 * char_w, 8, "ab ", {{6 * char_w, 0, "ab"}}, 9 * char_w},
};

class flow_text_wrapping : public testing::TestWithParam<wrap_row> {};

TEST_P(flow_text_wrapping, breaks_between_words) {
    const wrap_row& row = GetParam();
    recording_canvas c;
    text_cursor cursor{row.start_x, 0};
    flow_text(c, cursor, row.text, 0, row.line_chars * char_w, step);
    expect_texts(c, row.expected);
    EXPECT_EQ(cursor.x, row.end_x);
    EXPECT_EQ(cursor.y, row.expected.back().y);
}

INSTANTIATE_TEST_SUITE_P(rows, flow_text_wrapping, testing::ValuesIn(wrap_rows),
                         [](const auto& row) { return std::string(row.param.name); });

// The coordinates of a Data view line, written piece by piece as the view does, keep every
// number whole: one that does not fit behind the label starts the next line.
TEST(flow_text, pieces_of_one_line_keep_numbers_whole) {
    recording_canvas c;
    text_cursor cursor{0, 0};
    for (const char* piece : {"Listener position: (", "3.123,", "2.75,", "1.2 ) m"})
        flow_text(c, cursor, piece, 0, 28 * char_w, step);
    expect_texts(c, {{0, 0, "Listener position: ("},
                     {20 * char_w, 0, "3.123,"},
                     {0, step, "2.75,"},
                     {5 * char_w, step, "1.2 ) m"}});
}

// A character of several bytes is never cut: a line narrower than one character still takes
// it whole.
TEST(flow_text, a_word_is_cut_between_whole_characters) {
    recording_canvas c;
    text_cursor cursor{0, 0};
    flow_text(c, cursor, "\xc3\xa9t\xc3\xa9", 0, char_w / 2, step);
    expect_texts(c, {{0, 0, "\xc3\xa9"}, {0, step, "t"}, {0, 2 * step, "\xc3\xa9"}});
}

// Starting in mid-line fills the rest of that line first, then continues at the left margin.
TEST(flow_text, continues_from_the_cursor_then_at_the_left_margin) {
    recording_canvas c;
    text_cursor cursor{16 + 5 * char_w, 100};
    flow_text(c, cursor, "abcd fghij klmno", 16, 16 + 10 * char_w, step);
    expect_texts(c, {{16 + 5 * char_w, 100, "abcd"}, {16, 100 + step, "fghij"}, {16, 100 + 2 * step, "klmno"}});
    EXPECT_EQ(cursor.x, 16 + 5 * char_w);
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

// A title wider than its space is wrapped between left and right rather than centred past
// both ends; the cursor ends on the line after its last piece.
TEST(centred_title, wider_than_its_space_wraps_inside_it) {
    recording_canvas c;
    text_cursor cursor{};
    centred_title(c, cursor, "Error parameter progress graph", 10, 10 + 16 * char_w, 0);
    expect_texts(c, {{10, 0, "Error parameter"}, {10, 16, "progress graph"}});
    EXPECT_EQ(cursor.y, 2 * 16);
}

// A text too long for its width in the given font gets a smaller size of the same font, left
// selected, in which it fits; one that fits keeps the font.
TEST(font_fitting, shrinks_only_what_does_not_fit) {
    recording_canvas c;
    c.set_width_follows_height(true);
    font_description f;
    f.height = -40;  // 20 px per character
    f.escapement = 900;
    EXPECT_EQ(font_fitting(c, f, "abcd", 80).height, -40);
    const font_description smaller = font_fitting(c, f, "abcdefgh", 100);
    EXPECT_LT(std::abs(smaller.height), 40);
    EXPECT_GT(std::abs(smaller.height), 20);
    EXPECT_EQ(smaller.escapement, 900);
    EXPECT_EQ(c.current_font().height, smaller.height);
    EXPECT_LE(c.text_extent("abcdefgh").width, 100);
    EXPECT_EQ(std::abs(font_fitting(c, f, "abcdefgh", 0).height), 1);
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
