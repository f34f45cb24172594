#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "display/colour_set.h"
#include "display/font_set.h"
#include "support/recording_canvas.h"
#include "views/startup_view.h"

namespace tessaly {
namespace {

// Base font 16 px: the heading is 16 * 29 / 22 = 21 px high, the normal font 16 px; the
// recording canvas has no external leading, so separators step by 1 px.
constexpr int heading_h = 21;
constexpr int normal_h = 16;
constexpr int char_w = recorded_character_width;

int width_of(const char* text) { return static_cast<int>(std::strlen(text)) * char_w; }

struct startup_drawing {
    recording_canvas canvas;
    text_cursor cursor;
    font_set fonts;
    colour_set colours = make_monochrome_scheme(scheme_white_on_black);
    preference_flags flags;

    explicit startup_drawing(const rectangle& area) {
        font_description base;
        base.height = -normal_h;
        fonts = make_font_set(base);
        draw_startup_view(view_context{canvas, area, colours, fonts, cursor, flags});
    }
};

// In a wide window: the heading and the description centred, a rule, the notice lines from
// the left margin one line apart, and a closing rule.
TEST(startup_view, wide_window_layout) {
    const rectangle area{0, 0, 1280, 800};
    startup_drawing d(area);
    const auto texts = d.canvas.texts();
    ASSERT_EQ(texts.size(), 2u + startup_notice_count);

    EXPECT_EQ(texts[0].text, "Welcome to Tessaly");
    EXPECT_EQ(texts[0].x, (1280 - width_of(startup_heading)) / 2);
    EXPECT_EQ(texts[0].y, 0);
    EXPECT_EQ(texts[0].font.weight, weight_bold);
    EXPECT_EQ(texts[0].font.height, -heading_h);

    EXPECT_EQ(texts[1].text, startup_description);
    EXPECT_EQ(texts[1].x, (1280 - width_of(startup_description)) / 2);
    EXPECT_EQ(texts[1].y, heading_h);
    EXPECT_EQ(texts[1].font.height, -normal_h);

    // Description line, then 3 steps, the rule, 3 steps and one line.
    const int first_rule_y = heading_h + normal_h + 3;
    const int first_notice_y = first_rule_y + 3 + normal_h;
    for (int i = 0; i < startup_notice_count; ++i) {
        EXPECT_EQ(texts[2 + i].text, startup_notices[i]);
        EXPECT_EQ(texts[2 + i].x, 0);
        EXPECT_EQ(texts[2 + i].y, first_notice_y + i * normal_h);
    }

    const auto lines = d.canvas.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].y0, first_rule_y);
    EXPECT_EQ(lines[0].x0, 0);
    EXPECT_EQ(lines[0].x1, 1280);
    const int closing_rule_y = first_notice_y + startup_notice_count * normal_h + normal_h + 3;
    EXPECT_EQ(lines[1].y0, closing_rule_y);
    EXPECT_EQ(d.cursor.y, closing_rule_y + 3);
}

// In a narrow window the description wraps at its last space that fits and goes on at the
// left margin on the next line, without that space.
TEST(startup_view, narrow_window_wraps_the_description) {
    const rectangle area{100, 0, 100 + 50 * char_w, 600};
    startup_drawing d(area);
    const auto texts = d.canvas.texts();
    const std::string description = startup_description;
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[1].text, description.substr(0, 49));
    EXPECT_EQ(texts[1].x, 100);
    EXPECT_EQ(texts[1].y, heading_h);
    EXPECT_EQ(texts[2].text, description.substr(50));
    EXPECT_EQ(texts[2].x, 100);
    EXPECT_EQ(texts[2].y, heading_h + normal_h);
    const auto lines = d.canvas.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].y0, heading_h + 2 * normal_h + 3);
    EXPECT_EQ(lines[0].x0, 100);
}

// The rules are drawn in the scheme's text pen.
TEST(startup_view, rules_in_the_text_pen) {
    startup_drawing d(rectangle{0, 0, 1280, 800});
    for (const auto& line : d.canvas.lines()) {
        EXPECT_EQ(line.pen_value.colour_value, d.colours.text_pen.colour_value);
        EXPECT_EQ(line.pen_value.style, d.colours.text_pen.style);
    }
}

// The heading is measured and placed from the rectangle's top, not from the cursor.
TEST(startup_view, starts_at_the_rectangle_top) {
    startup_drawing d(rectangle{0, 40, 1280, 800});
    EXPECT_EQ(d.canvas.texts()[0].y, 40);
}

}  // namespace
}  // namespace tessaly
