// The drawing context every view draws through: a few pure primitives. The Qt implementation
// draws on an image, a printer or a PDF; the test recorder keeps every call and has fixed,
// simple font metrics so that geometry can be asserted exactly.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tessaly {

// 0x00BBGGRR, as the preference file stores colours.
using colour = uint32_t;
constexpr colour rgb(int r, int g, int b) {
    return static_cast<colour>((r & 0xff) | ((g & 0xff) << 8) | ((b & 0xff) << 16));
}
constexpr int red_of(colour c) { return c & 0xff; }
constexpr int green_of(colour c) { return (c >> 8) & 0xff; }
constexpr int blue_of(colour c) { return (c >> 16) & 0xff; }

enum class pen_style { solid, dashed, dotted };
struct pen {
    pen_style style = pen_style::solid;
    colour colour_value = 0;  // width is always 1
};
struct brush {
    colour colour_value = 0;
};

// What a font is asked to be; mirrors the stored 60-byte logical-font record.
struct font_description {
    int32_t height = -16;  // pixels; negative = character height, positive = cell height
    int32_t width = 0;
    int32_t escapement = 0;  // tenths of a degree; 900 = text running upwards
    int32_t orientation = 0;
    int32_t weight = 400;  // 700 bold
    uint8_t italic = 0, underline = 0, strike_out = 0, char_set = 0;
    uint8_t out_precision = 0, clip_precision = 0, quality = 0, pitch_and_family = 0;
    std::string face_name;  // at most 31 characters; empty = default face
};

struct font_metrics {
    int height;  // character cell height
    int ascent;
    int external_leading;
};

struct text_size {
    int width;
    int height;
};

enum class text_align_vertical { top, baseline, bottom };
enum class text_align_horizontal { left, centre, right };

struct rectangle {
    int left, top, right, bottom;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

class canvas {
public:
    virtual ~canvas() = default;

    virtual void select_pen(const pen& p) = 0;
    virtual void select_brush(const brush& b) = 0;
    virtual void select_font(const font_description& f) = 0;
    virtual void set_text_colour(colour c) = 0;
    virtual colour text_colour() const = 0;

    // Lines include their end point; rectangles span left..right-1, top..bottom-1 filled,
    // outlined in the pen (the drawing model the views are written for).
    virtual void move_to(int x, int y) = 0;
    virtual void line_to(int x, int y) = 0;
    virtual void polyline(const int* xs, const int* ys, int count) = 0;
    virtual void draw_rectangle(const rectangle& r) = 0;  // pen outline, brush fill
    virtual void fill_rectangle(const rectangle& r, const brush& b) = 0;

    virtual void set_text_align(text_align_vertical v, text_align_horizontal h) = 0;
    // Writes text at (x, y) in the selected font and text colour; the font's escapement
    // decides whether it runs upwards.
    virtual void text_out(int x, int y, std::string_view text) = 0;
    virtual text_size text_extent(std::string_view text) = 0;
    virtual font_metrics metrics() = 0;
};

}  // namespace tessaly
