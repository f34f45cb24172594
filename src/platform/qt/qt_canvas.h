// The drawing context over a QPainter. It keeps its own selections (pen, brush, font, text
// colour, alignment, current position) so that they survive between paints, as a memory
// drawing context's do, and it hides where QPainter's model differs from ours: explicit end
// points on lines, exclusive right and bottom edges, text placed by top, baseline or bottom,
// cosmetic pens that keep their width in device pixels on a scaled printer page (one pixel,
// or what a paper device sets).
#pragma once

#include <QFont>
#include <QPaintDevice>
#include <QPainter>
#include <memory>

#include "platform/canvas.h"

namespace tessaly {

class qt_canvas : public canvas {
public:
    // Draws on `device` (an image, say), beginning a painter of its own when first needed;
    // flush() ends it so the device can be read.
    explicit qt_canvas(QPaintDevice* device);
    // Draws through a painter someone else began and ends (a printer's, a widget's).
    explicit qt_canvas(QPainter* painter);
    ~qt_canvas() override;

    qt_canvas(const qt_canvas&) = delete;
    qt_canvas& operator=(const qt_canvas&) = delete;

    void flush();
    // Switches to another painter (or back to the own device with nullptr), keeping the
    // selections.
    void attach(QPainter* painter);

    void select_pen(const pen& p) override;
    void select_brush(const brush& b) override;
    void select_font(const font_description& f) override;
    void set_text_colour(colour c) override;
    colour text_colour() const override;

    void move_to(int x, int y) override;
    void line_to(int x, int y) override;
    void polyline(const int* xs, const int* ys, int count) override;
    void draw_rectangle(const rectangle& r) override;
    void fill_rectangle(const rectangle& r, const brush& b) override;

    void set_text_align(text_align_vertical v, text_align_horizontal h) override;
    void text_out(int x, int y, std::string_view text) override;
    text_size text_extent(std::string_view text) override;
    font_metrics metrics() override;

    const QFont& current_qfont() const { return font_; }

    // Device units every pen is wide; 1 unless a paper device asks for more.
    void set_line_width(int device_units) { line_width_ = device_units > 0 ? device_units : 1; }

private:
    QPainter& painter();
    QPaintDevice* metrics_device();
    void apply_pen(QPainter& p) const;

    QPaintDevice* device_ = nullptr;
    int line_width_ = 1;
    std::unique_ptr<QPainter> own_painter_;
    QPainter* borrowed_painter_ = nullptr;

    pen pen_{};
    brush brush_{rgb(255, 255, 255)};
    font_description font_description_{};
    QFont font_;
    colour text_colour_ = 0;
    text_align_vertical align_v_ = text_align_vertical::top;
    text_align_horizontal align_h_ = text_align_horizontal::left;
    int x_ = 0;
    int y_ = 0;
};

}  // namespace tessaly
