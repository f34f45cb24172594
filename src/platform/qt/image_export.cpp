#include "platform/qt/image_export.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cctype>

#include "platform/qt/gui_application.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_strings.h"

namespace tessaly {

namespace {

// At 72 device units per inch a PDF page of W x H points has W x H device units, so the view
// sees the same rectangle as on an image.
constexpr int pdf_units_per_inch = 72;

bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

bool ends_with_pdf(const std::string& path) {
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".pdf";
}

}  // namespace

QImage render_view(const view_function& view, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        qt_canvas c(&image);
        view(c, rectangle{0, 0, width, height});
    }
    return image;
}

bool export_view_png(const view_function& view, int width, int height, const std::string& path, std::string* error) {
    if (width <= 0 || height <= 0) return fail(error, "the image size must be positive");
    ensure_gui_application();
    const QImage image = render_view(view, width, height);
    if (!image.save(to_qstring(path), "PNG")) return fail(error, "cannot write " + path);
    return true;
}

bool export_view_pdf(const view_function& view, int width, int height, const std::string& path, std::string* error) {
    if (width <= 0 || height <= 0) return fail(error, "the page size must be positive");
    ensure_gui_application();
    {
        // QPdfWriter reports nothing when its file cannot be made; find out first.
        QFile probe(to_qstring(path));
        if (!probe.open(QIODevice::WriteOnly)) return fail(error, "cannot write " + path);
    }
    QPdfWriter writer(to_qstring(path));
    writer.setResolution(pdf_units_per_inch);
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(width, height), QPageSize::Point, QString(),
                                               QPageSize::ExactMatch),
                                     QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    writer.setCreator(QStringLiteral("Tessaly"));
    QPainter painter;
    if (!painter.begin(&writer)) return fail(error, "cannot write " + path);
    painter.fillRect(QRect(0, 0, width, height), Qt::white);
    {
        qt_canvas c(&painter);
        view(c, rectangle{0, 0, width, height});
    }
    if (!painter.end()) return fail(error, "cannot write " + path);
    return true;
}

bool export_view(const view_function& view, int width, int height, const std::string& path, std::string* error) {
    return ends_with_pdf(path) ? export_view_pdf(view, width, height, path, error)
                               : export_view_png(view, width, height, path, error);
}

}  // namespace tessaly
