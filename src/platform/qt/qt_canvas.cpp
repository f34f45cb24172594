/*
 * Implements the canvas interface on a QPainter, either borrowed from the caller or opened on the
 * device at the first call that draws. Selecting a pen, brush, font, colour or alignment only
 * stores it here, and the drawing calls pass what they need to the painter each time. Selections
 * and the current position therefore survive flush and attach. Text is measured against the
 * device, not the painter, so measuring does not start painting.
 */
#include "platform/qt/qt_canvas.h"

#include <QFontMetrics>
#include <QPen>
#include <QPolygon>
#include <QVector>
#include <algorithm>
#include <utility>

#include "platform/qt/font_mapping.h"
#include "platform/qt/qt_strings.h"

namespace tessaly {

namespace {

// Dash patterns of the classic cosmetic pens, in pixels on and off, so that dashed and dotted
// spectra look as they were designed to.
const QVector<qreal> dash_pattern{18, 6};
const QVector<qreal> dot_pattern{3, 3};

// Accepts corners in either order and treats right and bottom as exclusive: left 10 and right 4
// become left 4 and width 6, covering columns 4 to 9.
QRect normalised(const rectangle& r) {
    const int left = std::min(r.left, r.right);
    const int right = std::max(r.left, r.right);
    const int top = std::min(r.top, r.bottom);
    const int bottom = std::max(r.top, r.bottom);
    return QRect(left, top, right - left, bottom - top);
}

}  // namespace

// font_ is built from font_description_ and, in the constructor below, from device_, so both must
// be declared before it in the class.
qt_canvas::qt_canvas(QPaintDevice* device) : device_(device), font_(to_qfont(font_description_, device)) {}

qt_canvas::qt_canvas(QPainter* painter)
    : device_(painter ? painter->device() : nullptr),
      borrowed_painter_(painter),
      font_(to_qfont(font_description_, device_)) {}

qt_canvas::~qt_canvas() { flush(); }

// Ends only the canvas's own painter; a borrowed one stays active for its owner. The next drawing
// call opens a new painter if needed.
void qt_canvas::flush() {
    if (own_painter_) {
        own_painter_->end();
        own_painter_.reset();
    }
}

// The own painter is ended first because it belongs to the old device. With null, device_ keeps
// its last value and later drawing opens an own painter on it, so that device must still exist.
void qt_canvas::attach(QPainter* painter) {
    flush();
    borrowed_painter_ = painter;
    if (painter) device_ = painter->device();
    // Cell heights depend on the device the font is measured on.
    font_ = to_qfont(font_description_, device_);
}

// The render hints are set on the own painter only; a borrowed one keeps its caller's settings.
QPainter& qt_canvas::painter() {
    if (borrowed_painter_) return *borrowed_painter_;
    if (!own_painter_) {
        own_painter_ = std::make_unique<QPainter>(device_);
        own_painter_->setRenderHint(QPainter::Antialiasing, false);
        own_painter_->setRenderHint(QPainter::TextAntialiasing, true);
    }
    return *own_painter_;
}

QPaintDevice* qt_canvas::metrics_device() { return device_; }

void qt_canvas::apply_pen(QPainter& p) const {
    QPen q(to_qcolor(pen_.colour_value));
    q.setWidth(line_width_);
    // A cosmetic pen keeps its width whatever scaling the painter has.
    q.setCosmetic(true);
    q.setCapStyle(Qt::FlatCap);
    q.setJoinStyle(Qt::MiterJoin);
    switch (pen_.style) {
        case pen_style::solid:
            q.setStyle(Qt::SolidLine);
            break;
        case pen_style::dashed:
            // setDashPattern also switches the pen to a custom dash style, so no setStyle is
            // needed. Qt counts the lengths in pen widths: 18 and 6 are pixels at width 1, but 36
            // and 12 at width 2.
            q.setDashPattern(dash_pattern);
            break;
        case pen_style::dotted:
            q.setDashPattern(dot_pattern);
            break;
    }
    p.setPen(q);
    // Without this, drawRect would also fill with whatever brush the painter held.
    p.setBrush(Qt::NoBrush);
}

void qt_canvas::select_pen(const pen& p) { pen_ = p; }
void qt_canvas::select_brush(const brush& b) { brush_ = b; }

// The record is kept beside the QFont because attach rebuilds the font from it and text_out reads
// its escapement.
void qt_canvas::select_font(const font_description& f) {
    font_description_ = f;
    font_ = to_qfont(f, metrics_device());
}

void qt_canvas::set_text_colour(colour c) { text_colour_ = c; }
colour qt_canvas::text_colour() const { return text_colour_; }

void qt_canvas::move_to(int x, int y) {
    x_ = x;
    y_ = y;
}

void qt_canvas::line_to(int x, int y) {
    QPainter& p = painter();
    apply_pen(p);
    p.drawLine(x_, y_, x, y);
    // A flat cap does not cover the end point, so that pixel is drawn separately; this also marks
    // a line of no length.
    p.drawPoint(x, y);
    x_ = x;
    y_ = y;
}

// Leaves the current position of move_to and line_to unchanged. A single point is drawn as a dot.
void qt_canvas::polyline(const int* xs, const int* ys, int count) {
    if (count <= 0) return;
    QPainter& p = painter();
    apply_pen(p);
    QPolygon points(count);
    for (int i = 0; i < count; ++i) points.setPoint(i, xs[i], ys[i]);
    if (count > 1) p.drawPolyline(points);
    p.drawPoint(points.last());
}

// The fill goes first so that the outline lies on top of it. For left 0 and right 10 both cover
// columns 0 to 9.
void qt_canvas::draw_rectangle(const rectangle& r) {
    const QRect area = normalised(r);
    if (area.width() <= 0 || area.height() <= 0) return;
    QPainter& p = painter();
    p.fillRect(area, to_qcolor(brush_.colour_value));
    apply_pen(p);
    // A cosmetic outline of QRect(x, y, w, h) covers x..x+w, so one less keeps it inside.
    p.drawRect(QRect(area.left(), area.top(), area.width() - 1, area.height() - 1));
}

void qt_canvas::fill_rectangle(const rectangle& r, const brush& b) {
    const QRect area = normalised(r);
    if (area.width() <= 0 || area.height() <= 0) return;
    painter().fillRect(area, to_qcolor(b.colour_value));
}

void qt_canvas::set_text_align(text_align_vertical v, text_align_horizontal h) {
    align_v_ = v;
    align_h_ = h;
}

// Works out the offset from the anchor (x, y) to the start of the baseline, where Qt places text.
// Centred text 41 pixels wide gets dx = -20, and top alignment with an ascent of 12 gets dy = 12.
void qt_canvas::text_out(int x, int y, std::string_view text) {
    if (text.empty()) return;
    const QString s = to_qstring(text);
    QPainter& p = painter();
    const QFontMetrics fm(font_, metrics_device());
    int dx = 0;
    switch (align_h_) {
        case text_align_horizontal::left:
            dx = 0;
            break;
        case text_align_horizontal::centre:
            dx = -fm.horizontalAdvance(s) / 2;
            break;
        case text_align_horizontal::right:
            dx = -fm.horizontalAdvance(s);
            break;
    }
    int dy = 0;
    switch (align_v_) {
        case text_align_vertical::top:
            dy = fm.ascent();
            break;
        case text_align_vertical::baseline:
            dy = 0;
            break;
        case text_align_vertical::bottom:
            dy = -fm.descent();
            break;
    }
    p.save();
    p.setFont(font_);
    p.setPen(to_qcolor(text_colour_));
    // Moving the origin to the anchor before rotating makes the text turn about that point, with
    // dx and dy turning along. An escapement of 900 rotates by -90 degrees, so the text reads
    // upwards. save and restore keep these changes from reaching later calls.
    p.translate(x, y);
    // Escapement counts tenths of a degree anticlockwise; Qt turns clockwise.
    if (font_description_.escapement != 0) p.rotate(-font_description_.escapement / 10.0);
    p.drawText(QPoint(dx, dy), s);
    p.restore();
}

// The height is that of the font, whatever the text, so an empty string has no width but a full
// height.
text_size qt_canvas::text_extent(std::string_view text) {
    const QFontMetrics fm(font_, metrics_device());
    return {fm.horizontalAdvance(to_qstring(text)), fm.height()};
}

font_metrics qt_canvas::metrics() {
    const QFontMetrics fm(font_, metrics_device());
    // A font may report negative leading, which is raised to 0.
    return {fm.height(), fm.ascent(), std::max(0, fm.leading())};
}

}  // namespace tessaly
