/*
 * Renders a view function into memory and writes the result as a PNG or a one-page PDF.
 * export_view picks the format from the end of the path. Both exporters reject a size that is not
 * positive, make sure a GUI application exists, let the view paint through a qt_canvas and hand
 * the finished bytes to write_whole. A failure at any of these steps returns false through fail,
 * so the target path is not touched until the whole picture exists.
 */
#include "platform/qt/image_export.h"

#include <QBuffer>
#include <QByteArray>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cctype>

#include "config/atomic_file.h"
#include "platform/qt/gui_application.h"
#include "platform/qt/qt_canvas.h"

namespace tessaly {

namespace {

// At 72 device units per inch a PDF page of W x H points has W x H device units, so the view
// sees the same rectangle as on an image.
constexpr int pdf_units_per_inch = 72;

bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// The picture is made in memory and reaches the disk in one piece: a failed write leaves the
// file that was there as it was, and no half-written picture.
bool write_whole(const QByteArray& bytes, const std::string& path, std::string* error) {
    std::string problem;
    if (!write_file_atomically(path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), &problem))
        return fail(error, problem);
    return true;
}

// The length check comes first because size() - 4 would wrap round for a shorter path and make
// substr throw. "plot.PDF" gives the tail ".PDF", which is lowered to ".pdf" and matches. The cast
// keeps bytes above 127 from reaching tolower as negative values.
bool ends_with_pdf(const std::string& path) {
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".pdf";
}

}  // namespace

QImage render_view(const view_function& view, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so it has to be filled before the view draws on it.
    image.fill(Qt::white);
    {
        // The canvas lives in its own scope so that its destructor ends the painter before the
        // image is returned.
        qt_canvas c(&image);
        view(c, rectangle{0, 0, width, height});
    }
    return image;
}

bool export_view_png(const view_function& view, int width, int height, const std::string& path, std::string* error) {
    if (width <= 0 || height <= 0) return fail(error, "the image size must be positive");
    ensure_gui_application();
    const QImage image = render_view(view, width, height);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return fail(error, "cannot make the image of " + path);
    buffer.close();
    return write_whole(bytes, path, error);
}

bool export_view_pdf(const view_function& view, int width, int height, const std::string& path, std::string* error) {
    if (width <= 0 || height <= 0) return fail(error, "the page size must be positive");
    ensure_gui_application();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) return fail(error, "cannot make the page of " + path);
    QPdfWriter writer(&buffer);
    // Set before painting begins; a 400 x 300 page then measures 400 x 300 units. ExactMatch below
    // stops Qt from swapping the size for a standard paper size close to it.
    writer.setResolution(pdf_units_per_inch);
    writer.setPageLayout(
        QPageLayout(QPageSize(QSizeF(width, height), QPageSize::Point, QString(), QPageSize::ExactMatch),
                    QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    writer.setCreator(QStringLiteral("Tessaly"));
    QPainter painter;
    if (!painter.begin(&writer)) return fail(error, "cannot make the page of " + path);
    painter.fillRect(QRect(0, 0, width, height), Qt::white);
    {
        // This canvas borrows the painter and leaves it active when destroyed, so the painter is
        // ended explicitly below.
        qt_canvas c(&painter);
        view(c, rectangle{0, 0, width, height});
    }
    // Ending the painter completes the PDF document, so it must succeed before the bytes are
    // written out.
    if (!painter.end()) return fail(error, "cannot make the page of " + path);
    buffer.close();
    return write_whole(bytes, path, error);
}

bool export_view(const view_function& view, int width, int height, const std::string& path, std::string* error) {
    return ends_with_pdf(path) ? export_view_pdf(view, width, height, path, error)
                               : export_view_png(view, width, height, path, error);
}

}  // namespace tessaly
