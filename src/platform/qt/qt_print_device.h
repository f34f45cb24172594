// A printer chosen in the print dialog, page by page through one canvas.
#pragma once

#include <QPainter>
#include <QPrinter>
#include <memory>

#include "platform/common_dialogs.h"
#include "platform/qt/qt_canvas.h"

namespace tessaly {

class qt_print_device : public print_device {
public:
    // `printer` is shared with the printer set-up so its settings carry over between jobs.
    explicit qt_print_device(std::shared_ptr<QPrinter> printer);
    ~qt_print_device() override;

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

private:
    std::shared_ptr<QPrinter> printer_;
    QPainter painter_;
    std::unique_ptr<qt_canvas> canvas_;
    int pages_started_ = 0;
};

}  // namespace tessaly
