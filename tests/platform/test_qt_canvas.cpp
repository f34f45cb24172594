#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>

#include "platform/qt/font_mapping.h"
#include "platform/qt/qt_canvas.h"
#include "qt_test_application.h"

namespace tessaly {
namespace {

constexpr colour black = rgb(0, 0, 0);
constexpr colour red = rgb(255, 0, 0);
constexpr colour white = rgb(255, 255, 255);

struct qt_canvas_test : ::testing::Test {
    QImage image{200, 200, QImage::Format_RGB32};
    void SetUp() override {
        qt_test_application();
        image.fill(Qt::white);
    }
    QRgb at(int x, int y) const { return image.pixel(x, y) & 0xffffff; }
    template <typename F>
    void draw(F f) {
        qt_canvas c(&image);
        f(c);
    }
};

font_description sized(int height) {
    font_description f;
    f.height = height;
    f.face_name = "DejaVu Sans";
    return f;
}

// Top-aligned text lies below its reference point and within one character cell.
TEST_F(qt_canvas_test, top_aligned_text_fills_the_cell_below_the_point) {
    int cell = 0;
    draw([&](qt_canvas& c) {
        c.select_font(sized(-20));
        c.set_text_colour(red);
        cell = c.metrics().height;
        c.text_out(20, 30, "TESSALY");
    });
    const QRect ink = ink_bounds(image);
    ASSERT_FALSE(ink.isNull());
    EXPECT_GE(ink.top(), 30);
    EXPECT_LT(ink.bottom(), 30 + cell);
    EXPECT_GE(ink.left(), 19);
    // Text is drawn in the text colour, 0x00BBGGRR red.
    EXPECT_GT(count_ink(image, ink), 20);
    bool red_seen = false;
    for (int y = ink.top(); y <= ink.bottom(); ++y)
        for (int x = ink.left(); x <= ink.right(); ++x)
            if (at(x, y) == 0xff0000) red_seen = true;
    EXPECT_TRUE(red_seen);
}

// Baseline alignment puts capitals just above the reference line, within the ascent.
TEST_F(qt_canvas_test, baseline_alignment_sits_on_the_line) {
    int ascent = 0;
    draw([&](qt_canvas& c) {
        c.select_font(sized(-20));
        ascent = c.metrics().ascent;
        c.set_text_align(text_align_vertical::baseline, text_align_horizontal::left);
        c.text_out(20, 100, "TEXT");
    });
    const QRect ink = ink_bounds(image);
    ASSERT_FALSE(ink.isNull());
    EXPECT_LE(ink.bottom(), 100);
    EXPECT_GE(ink.bottom(), 97);
    EXPECT_GE(ink.top(), 100 - ascent);
}

// Bottom alignment keeps the whole cell, descenders included, above the reference line.
TEST_F(qt_canvas_test, bottom_alignment_stays_above_the_line) {
    draw([&](qt_canvas& c) {
        c.select_font(sized(-20));
        c.set_text_align(text_align_vertical::bottom, text_align_horizontal::left);
        c.text_out(20, 100, "gyp");
    });
    const QRect ink = ink_bounds(image);
    ASSERT_FALSE(ink.isNull());
    EXPECT_LT(ink.bottom(), 100);
}

// Centred text straddles its point, right-aligned text ends at it.
TEST_F(qt_canvas_test, horizontal_alignment) {
    draw([&](qt_canvas& c) {
        c.select_font(sized(-16));
        c.set_text_align(text_align_vertical::top, text_align_horizontal::centre);
        c.text_out(100, 10, "MMMM");
        c.set_text_align(text_align_vertical::top, text_align_horizontal::right);
        c.text_out(100, 100, "MMMM");
    });
    const QRect centred = ink_bounds(image.copy(0, 0, 200, 50));
    EXPECT_NEAR((centred.left() + centred.right()) / 2.0, 100, 2);
    const QRect right = ink_bounds(image.copy(0, 90, 200, 50));
    EXPECT_LE(right.right(), 100);
    EXPECT_GE(right.right(), 96);
}

// An escapement of 900 turns the text to run upwards from its point.
TEST_F(qt_canvas_test, escapement_900_runs_upwards) {
    draw([&](qt_canvas& c) {
        font_description f = sized(-16);
        f.escapement = f.orientation = 900;
        c.select_font(f);
        c.text_out(100, 180, "TESSALY");
    });
    const QRect ink = ink_bounds(image);
    ASSERT_FALSE(ink.isNull());
    EXPECT_GT(ink.height(), 2 * ink.width());
    EXPECT_LE(ink.bottom(), 181);
    EXPECT_GE(ink.left(), 99);
}

// A line includes both of its end points and nothing beyond them.
TEST_F(qt_canvas_test, lines_include_their_end_points) {
    draw([](qt_canvas& c) {
        c.select_pen(pen{pen_style::solid, black});
        c.move_to(5, 5);
        c.line_to(15, 5);
        c.line_to(15, 25);
    });
    EXPECT_EQ(at(5, 5), 0u);
    EXPECT_EQ(at(15, 5), 0u);
    EXPECT_EQ(at(15, 25), 0u);
    EXPECT_EQ(at(4, 5), 0xffffffu);
    EXPECT_EQ(at(16, 5), 0xffffffu);
    EXPECT_EQ(at(15, 26), 0xffffffu);
    EXPECT_EQ(count_ink(image, image.rect()), 11 + 20);
}

// A paper device's wider pens: a horizontal line of width 3 is three pixels high, starts at
// its first point and reaches at most half its width past the last (the end point is drawn
// as a square of the pen's width), and the width holds across later pens.
TEST_F(qt_canvas_test, line_width_for_paper) {
    draw([](qt_canvas& c) {
        c.set_line_width(3);
        c.select_pen(pen{pen_style::solid, black});
        c.move_to(20, 50);
        c.line_to(80, 50);
        c.select_pen(pen{pen_style::solid, red});
        c.move_to(20, 100);
        c.line_to(80, 100);
    });
    int high = 0;
    for (int y = 40; y <= 60; ++y) high += at(50, y) == 0u ? 1 : 0;
    EXPECT_EQ(high, 3);
    EXPECT_EQ(at(19, 50), 0xffffffu);
    EXPECT_EQ(at(80, 50), 0u);
    EXPECT_EQ(at(82, 50), 0xffffffu);
    int red_high = 0;
    for (int y = 90; y <= 110; ++y) red_high += at(50, y) == (0xff0000u) ? 1 : 0;
    EXPECT_EQ(red_high, 3);
}

// A rectangle covers left..right-1 and top..bottom-1: outline in the pen, inside the brush.
TEST_F(qt_canvas_test, rectangles_exclude_right_and_bottom) {
    draw([](qt_canvas& c) {
        c.select_pen(pen{pen_style::solid, black});
        c.select_brush(brush{red});
        c.draw_rectangle({10, 10, 20, 30});
        c.fill_rectangle({50, 50, 54, 53}, brush{black});
    });
    for (auto [x, y] : {std::pair{10, 10}, {19, 10}, {10, 29}, {19, 29}}) EXPECT_EQ(at(x, y), 0u) << x << "," << y;
    EXPECT_EQ(at(20, 10), 0xffffffu);
    EXPECT_EQ(at(10, 30), 0xffffffu);
    EXPECT_EQ(at(15, 20), 0xff0000u);
    EXPECT_EQ(count_ink(image, QRect(40, 40, 30, 30)), 12);
}

// Dashed and dotted pens leave gaps a solid pen does not.
TEST_F(qt_canvas_test, dashed_and_dotted_pens_have_gaps) {
    draw([](qt_canvas& c) {
        c.select_pen(pen{pen_style::solid, black});
        c.move_to(0, 10);
        c.line_to(199, 10);
        c.select_pen(pen{pen_style::dashed, black});
        c.move_to(0, 20);
        c.line_to(199, 20);
        c.select_pen(pen{pen_style::dotted, black});
        c.move_to(0, 30);
        c.line_to(199, 30);
    });
    const int solid = count_ink(image, QRect(0, 10, 200, 1));
    const int dashed = count_ink(image, QRect(0, 20, 200, 1));
    const int dotted = count_ink(image, QRect(0, 30, 200, 1));
    EXPECT_EQ(solid, 200);
    EXPECT_LT(dashed, solid);
    EXPECT_GT(dashed, solid / 2);
    EXPECT_LT(dotted, dashed);
    EXPECT_GT(dotted, solid / 4);
}

// Metrics are consistent with Qt's for the font, and extents grow with the text.
TEST_F(qt_canvas_test, metrics_and_extents) {
    for (int height : {-12, -16, -24}) {
        SCOPED_TRACE(height);
        qt_canvas c(&image);
        c.select_font(sized(height));
        const font_metrics m = c.metrics();
        EXPECT_GE(m.height, -height);
        EXPECT_GT(m.ascent, 0);
        EXPECT_LT(m.ascent, m.height);
        EXPECT_GE(m.external_leading, 0);
        const text_size one = c.text_extent("abc");
        const text_size two = c.text_extent("abcabc");
        EXPECT_EQ(one.height, m.height);
        EXPECT_NEAR(two.width, 2 * one.width, 1);
    }
}

// A missing face falls back to DejaVu Sans; heights, weight and styles carry over.
TEST_F(qt_canvas_test, font_record_maps_onto_qt_fonts) {
    font_description f = sized(-18);
    f.face_name = "No Such Face At All";
    f.weight = 700;
    f.italic = 1;
    f.underline = 1;
    const QFont q = to_qfont(f);
    EXPECT_EQ(QFontInfo(q).family(), QString("DejaVu Sans"));
    EXPECT_EQ(q.pixelSize(), 18);
    EXPECT_EQ(q.weight(), QFont::Bold);
    EXPECT_TRUE(q.italic());
    EXPECT_TRUE(q.underline());

    // A positive height asks for the whole cell.
    const QFont cell = to_qfont(sized(20));
    EXPECT_NEAR(QFontMetrics(cell).height(), 20, 1);

    // And back: a negative character height in pixels, the unmapped fields kept.
    font_description base;
    base.char_set = 1;
    base.pitch_and_family = 0x22;
    const font_description back = from_qfont(q, base);
    EXPECT_EQ(back.height, -18);
    EXPECT_EQ(back.weight, 700);
    EXPECT_EQ(back.italic, 1);
    EXPECT_EQ(back.char_set, 1);
    EXPECT_EQ(back.pitch_and_family, 0x22);
    EXPECT_EQ(back.face_name, "DejaVu Sans");
}

// The same drawing twice gives the same pixels.
TEST_F(qt_canvas_test, renders_are_pixel_identical) {
    auto scene = [](QImage& target) {
        target.fill(Qt::white);
        qt_canvas c(&target);
        c.select_font(sized(-14));
        c.set_text_colour(rgb(0, 0, 128));
        c.text_out(5, 5, "Tessaly 1.0");
        c.select_pen(pen{pen_style::dotted, red});
        c.move_to(0, 100);
        c.line_to(199, 150);
        c.select_brush(brush{rgb(0, 128, 0)});
        c.draw_rectangle({30, 30, 90, 70});
    };
    QImage first(200, 200, QImage::Format_RGB32), second(200, 200, QImage::Format_RGB32);
    scene(first);
    scene(second);
    EXPECT_EQ(first, second);
    EXPECT_GT(count_ink(first, first.rect()), 100);
}

// Selections survive flushing, as a memory drawing context keeps them between paints.
TEST_F(qt_canvas_test, selections_survive_between_paints) {
    qt_canvas c(&image);
    c.select_pen(pen{pen_style::solid, red});
    c.set_text_colour(white);
    c.flush();
    c.move_to(0, 0);
    c.line_to(9, 0);
    c.flush();
    EXPECT_EQ(at(9, 0), 0xff0000u);
    EXPECT_EQ(c.text_colour(), white);
}

}  // namespace
}  // namespace tessaly
