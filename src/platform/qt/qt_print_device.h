// Print devices on Qt. A PDF is never written by Qt itself: its pages are painted into memory
// and the whole file goes to disk at the end of the job through the one atomic writer, so a
// failed or cancelled job leaves no half-written file and the file it replaces stays whole
// until the new one is complete. A printer of the print system is painted on directly.
#pragma once

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <memory>
#include <string>

#include "platform/common_dialogs.h"
#include "platform/qt/qt_canvas.h"

namespace tessaly {

// The headless tool's pages are fine enough for the thinnest line and the smallest text.
constexpr int pdf_file_dots_per_inch = 600;

enum class pdf_page_size { a4, letter };

// A PDF file of pages laid out as `layout`, in device units of `dots_per_inch`; the printable
// area is the layout's paint rectangle (the page less its margins). Needs a GUI application
// (fonts come from it); start_document makes an off-screen one when there is none.
class qt_pdf_file_device : public print_device {
public:
    qt_pdf_file_device(std::string path, const QPageLayout& layout, int dots_per_inch);
    ~qt_pdf_file_device() override;

    qt_pdf_file_device(const qt_pdf_file_device&) = delete;
    qt_pdf_file_device& operator=(const qt_pdf_file_device&) = delete;

    bool start_document(const std::string& job_name) override;
    canvas* start_page() override;
    bool end_page() override;
    // Writes the file; false (with the reason in error()) when it cannot be written, and then
    // the file that was there is left as it was.
    bool end_document() override;
    // Drops the pages painted so far; no file is written or touched.
    void abort_document() override;
    rectangle page_rectangle() const override;
    int vertical_size_mm() const override;
    int vertical_resolution() const override;
    bool can_transfer_bitmaps() const override { return true; }

    const std::string& path() const { return path_; }
    // Why the last start_document or end_document failed; empty when it succeeded.
    const std::string& error() const { return error_; }

private:
    void discard();

    std::string path_;
    QPageLayout layout_;
    int dots_per_inch_;
    std::string error_;
    // Declared in the order they are built; the painter ends before the writer goes, and the
    // writer before the buffer it writes into.
    std::unique_ptr<QBuffer> buffer_;
    std::unique_ptr<QPdfWriter> writer_;
    QPainter painter_;
    std::unique_ptr<qt_canvas> canvas_;
    int pages_started_ = 0;
};

// The headless tool's PDF: `size` in the given orientation at pdf_file_dots_per_inch, the whole
// page printable (the program puts its own margins on the page). Makes the off-screen GUI
// application when there is none.
std::unique_ptr<qt_pdf_file_device> make_pdf_print_device(const std::string& path, pdf_page_size size, bool landscape);

// A printer chosen in the print dialog. When it prints to a PDF file, the pages go through a
// qt_pdf_file_device with the printer's page layout, resolution and output file name; any other
// printer is painted on directly.
class qt_print_device : public print_device {
public:
    // `printer` is shared with the printer set-up so its settings carry over between jobs.
    explicit qt_print_device(std::shared_ptr<QPrinter> printer);
    ~qt_print_device() override;

    qt_print_device(const qt_print_device&) = delete;
    qt_print_device& operator=(const qt_print_device&) = delete;

    bool start_document(const std::string& job_name) override;
    canvas* start_page() override;
    bool end_page() override;
    bool end_document() override;
    void abort_document() override;
    rectangle page_rectangle() const override;
    int vertical_size_mm() const override;
    int vertical_resolution() const override;
    bool can_transfer_bitmaps() const override { return true; }

    QPrinter& printer() { return *printer_; }
    // Why the last start_document or end_document failed, when it is known; else empty.
    const std::string& error() const;

private:
    std::shared_ptr<QPrinter> printer_;
    // Made for each job that prints to a file.
    std::unique_ptr<qt_pdf_file_device> pdf_;
    QPainter painter_;
    std::unique_ptr<qt_canvas> canvas_;
    int pages_started_ = 0;
    std::string error_;
};

}  // namespace tessaly
