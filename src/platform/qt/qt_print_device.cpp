/*
 * Paints print jobs through a QPainter, either into a PDF held in memory or straight onto a
 * printer. In both devices a job runs start_document, then start_page and end_page for each page,
 * then end_document or abort_document, with one canvas serving the whole job. qt_print_device
 * chooses the route in start_document: while pdf_ is set, calls for the job go to that inner
 * device, otherwise they use its own painter. The page measures come from the page layout and
 * resolution, so they can be asked for before a job starts.
 */
#include "platform/qt/qt_print_device.h"

#include <QByteArray>
#include <QPageSize>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "config/atomic_file.h"
#include "platform/qt/gui_application.h"
#include "platform/qt/qt_strings.h"

namespace tessaly {

namespace {

// A line one device pixel wide is a fiftieth of a millimetre at 1200 dpi, hardly to be seen on
// paper: on every paper device lines are drawn about as wide as a fine pen's, 1/300 inch.
constexpr int paper_lines_per_inch = 300;
// Integer division: 1200 dpi gives 4 units and 600 gives 2, while a value below 300, such as 96,
// gives 0 and is raised to 1.
int paper_line_width(int dots_per_inch) { return std::max(1, dots_per_inch / paper_lines_per_inch); }

// The printable area in device units: the paint rectangle of the layout, which is what the
// painter of a paged device (printer or PDF writer) draws into, with its origin at the top
// left of that rectangle.
rectangle paint_area(const QPageLayout& layout, int dots_per_inch) {
    const QRect area = layout.paintRectPixels(dots_per_inch);
    return {0, 0, area.width(), area.height()};
}

int paint_height_mm(const QPageLayout& layout) {
    const double mm = layout.paintRect(QPageLayout::Millimeter).height();
    // Written as a negated range test so that NaN, which fails every comparison, also gives 0 and
    // does not reach the rounding. A Letter page in portrait without margins is 279.4 mm high and
    // rounds to 279.
    if (!(mm >= 0.0 && mm <= static_cast<double>(std::numeric_limits<int>::max()))) return 0;
    return static_cast<int>(std::lround(mm));
}

// Thin lines stay crisp one-unit strokes; text is smoothed as the screen's is.
void set_print_hints(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
}

}  // namespace

qt_pdf_file_device::qt_pdf_file_device(std::string path, const QPageLayout& layout, int dots_per_inch)
    : path_(std::move(path)), layout_(layout), dots_per_inch_(dots_per_inch) {}

qt_pdf_file_device::~qt_pdf_file_device() { discard(); }

// Tears down from the user to the used: the canvas is built on the painter, the painter draws on
// the writer, and the writer writes into the buffer. It can be called with nothing open, and it
// leaves error_ alone, so a caller may set the reason before or after it.
void qt_pdf_file_device::discard() {
    canvas_.reset();
    if (painter_.isActive()) painter_.end();
    writer_.reset();
    buffer_.reset();
    pages_started_ = 0;
}

bool qt_pdf_file_device::start_document(const std::string& job_name) {
    error_.clear();
    if (painter_.isActive()) {
        error_ = "a document is already being made for " + path_;
        return false;
    }
    discard();
    if (!ensure_gui_application()) {
        error_ = "a PDF can only be drawn by a GUI application";
        return false;
    }
    buffer_ = std::make_unique<QBuffer>();
    buffer_->open(QIODevice::WriteOnly);
    writer_ = std::make_unique<QPdfWriter>(buffer_.get());
    writer_->setResolution(dots_per_inch_);
    writer_->setTitle(to_qstring(job_name));
    writer_->setCreator(QStringLiteral("Tessaly"));
    // The layout goes in before begin, because begin opens the first page with the layout then in
    // force.
    if (!writer_->setPageLayout(layout_) || !painter_.begin(writer_.get())) {
        discard();
        error_ = "the pages of " + path_ + " could not be laid out";
        return false;
    }
    set_print_hints(painter_);
    canvas_ = std::make_unique<qt_canvas>(&painter_);
    canvas_->set_line_width(paper_line_width(dots_per_inch_));
    return true;
}

canvas* qt_pdf_file_device::start_page() {
    if (!painter_.isActive()) return nullptr;
    // The writer's first page is open from the start; each further one is asked for.
    if (pages_started_ > 0 && !writer_->newPage()) return nullptr;
    ++pages_started_;
    // The canvas stays owned by the device, so the pointer is dead once the document ends or is
    // aborted.
    return canvas_.get();
}

// Nothing is closed here; the page break comes with the next start_page, so the last page is not
// followed by a blank one.
bool qt_pdf_file_device::end_page() { return painter_.isActive(); }

bool qt_pdf_file_device::end_document() {
    if (!painter_.isActive()) {
        error_ = "no document was started for " + path_;
        return false;
    }
    canvas_.reset();
    // Ending the painter writes the PDF's trailer; only then are the bytes a whole file.
    if (!painter_.end()) {
        discard();
        error_ = "the pages of " + path_ + " could not be finished";
        return false;
    }
    // This refers to the buffer's own array, so discard has to wait until the file is written.
    const QByteArray& bytes = buffer_->buffer();
    std::string problem;
    const bool written =
        write_file_atomically(path_, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), &problem);
    discard();
    if (!written) {
        error_ = problem.empty() ? "Can not write " + path_ : problem;
        return false;
    }
    return true;
}

void qt_pdf_file_device::abort_document() { discard(); }

rectangle qt_pdf_file_device::page_rectangle() const { return paint_area(layout_, dots_per_inch_); }

int qt_pdf_file_device::vertical_size_mm() const { return paint_height_mm(layout_); }

// The height in device units, not dots per inch: Letter without margins at 600 dpi gives 6600 in
// portrait and 5100 in landscape.
int qt_pdf_file_device::vertical_resolution() const { return page_rectangle().height(); }

std::unique_ptr<qt_pdf_file_device> make_pdf_print_device(const std::string& path, pdf_page_size size, bool landscape) {
    ensure_gui_application();
    const QPageSize page(size == pdf_page_size::a4 ? QPageSize::A4 : QPageSize::Letter);
    const QPageLayout layout(page, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    return std::make_unique<qt_pdf_file_device>(path, layout, pdf_file_dots_per_inch);
}

qt_print_device::qt_print_device(std::shared_ptr<QPrinter> printer) : printer_(std::move(printer)) {}

qt_print_device::~qt_print_device() {
    // An unfinished PDF job leaves painter_ inactive and is dropped by the inner device's own
    // destructor.
    if (painter_.isActive()) abort_document();
}

bool qt_print_device::start_document(const std::string& job_name) {
    error_.clear();
    if (pdf_ || painter_.isActive()) {
        error_ = "a document is already being printed";
        return false;
    }
    printer_->setDocName(to_qstring(job_name));
    pages_started_ = 0;
    if (printer_->outputFormat() == QPrinter::PdfFormat) {
        const QString file = printer_->outputFileName();
        if (file.isEmpty()) {
            error_ = "no file is chosen to print to";
            return false;
        }
        // Layout and resolution are copied into the inner device, so later changes to the shared
        // printer do not alter this job.
        pdf_ =
            std::make_unique<qt_pdf_file_device>(to_std_string(file), printer_->pageLayout(), printer_->resolution());
        if (pdf_->start_document(job_name)) return true;
        error_ = pdf_->error();
        // Clearing pdf_ returns the device to idle; left set, it would make the next
        // start_document report a document already being printed.
        pdf_.reset();
        return false;
    }
    if (!painter_.begin(printer_.get())) {
        error_ = "the printer did not take the job";
        return false;
    }
    set_print_hints(painter_);
    canvas_ = std::make_unique<qt_canvas>(&painter_);
    canvas_->set_line_width(paper_line_width(printer_->resolution()));
    return true;
}

canvas* qt_print_device::start_page() {
    if (pdf_) return pdf_->start_page();
    if (!painter_.isActive()) return nullptr;
    // The painter's first page is open from the start; each further one is asked for.
    if (pages_started_ > 0 && !printer_->newPage()) return nullptr;
    ++pages_started_;
    return canvas_.get();
}

bool qt_print_device::end_page() { return pdf_ ? pdf_->end_page() : painter_.isActive(); }

bool qt_print_device::end_document() {
    if (pdf_) {
        const bool written = pdf_->end_document();
        error_ = pdf_->error();
        pdf_.reset();
        return written;
    }
    if (!painter_.isActive()) {
        error_ = "no document was started";
        return false;
    }
    canvas_.reset();
    if (!painter_.end()) {
        error_ = "the printer did not finish the job";
        return false;
    }
    return true;
}

void qt_print_device::abort_document() {
    if (pdf_) {
        pdf_->abort_document();
        pdf_.reset();
        return;
    }
    canvas_.reset();
    // Abort comes before end, since ending the painter first would complete the job and let it
    // print.
    printer_->abort();
    if (painter_.isActive()) painter_.end();
}

rectangle qt_print_device::page_rectangle() const {
    if (pdf_) return pdf_->page_rectangle();
    return paint_area(printer_->pageLayout(), printer_->resolution());
}

int qt_print_device::vertical_size_mm() const {
    if (pdf_) return pdf_->vertical_size_mm();
    return paint_height_mm(printer_->pageLayout());
}

int qt_print_device::vertical_resolution() const { return page_rectangle().height(); }

const std::string& qt_print_device::error() const { return error_; }

}  // namespace tessaly
