#include "platform/qt/qt_print_device.h"

#include <QPageLayout>
#include <cmath>

#include "platform/qt/qt_strings.h"

namespace tessaly {

qt_print_device::qt_print_device(std::shared_ptr<QPrinter> printer) : printer_(std::move(printer)) {}

qt_print_device::~qt_print_device() {
    if (painter_.isActive()) abort_document();
}

bool qt_print_device::start_document(const std::string& job_name) {
    printer_->setDocName(to_qstring(job_name));
    pages_started_ = 0;
    if (!painter_.begin(printer_.get())) return false;
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    canvas_ = std::make_unique<qt_canvas>(&painter_);
    return true;
}

canvas* qt_print_device::start_page() {
    if (!painter_.isActive()) return nullptr;
    // The painter's first page is open from the start; each further one is asked for.
    if (pages_started_ > 0 && !printer_->newPage()) return nullptr;
    ++pages_started_;
    return canvas_.get();
}

bool qt_print_device::end_page() { return painter_.isActive(); }

bool qt_print_device::end_document() {
    if (!painter_.isActive()) return false;
    canvas_.reset();
    return painter_.end();
}

void qt_print_device::abort_document() {
    canvas_.reset();
    printer_->abort();
    if (painter_.isActive()) painter_.end();
}

rectangle qt_print_device::page_rectangle() const {
    const QRect page = printer_->pageLayout().paintRectPixels(printer_->resolution());
    return {0, 0, page.width(), page.height()};
}

int qt_print_device::vertical_size_mm() const {
    return static_cast<int>(std::lround(printer_->pageLayout().paintRect(QPageLayout::Millimeter).height()));
}

int qt_print_device::vertical_resolution() const { return page_rectangle().height(); }

}  // namespace tessaly
