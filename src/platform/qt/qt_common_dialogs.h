// The common dialogs on Qt: file open and save (the desktop's own where it offers one, else
// Qt's widget dialog), colour and font (Qt's own, which keep sixteen custom colours and list
// only installed faces), print and printer set-up (both Qt's print dialog, in which the user
// chooses the printer, a CUPS one or a PDF file). Qt's widget dialogs open wide enough to show
// every list and column whole.
#pragma once

#include <QPrinter>
#include <QWidget>
#include <memory>

#include "platform/common_dialogs.h"

namespace tessaly {

class qt_common_dialogs : public common_dialogs {
public:
    explicit qt_common_dialogs(QWidget* owner);

    std::optional<std::string> open_file(const file_dialog_request& r) override;
    std::optional<std::string> save_file(const file_dialog_request& r) override;
    std::optional<colour> pick_colour(colour initial, colour custom[16]) override;
    std::optional<font_description> pick_font(const font_description& initial) override;
    std::unique_ptr<print_device> print_dialog() override;
    bool printer_setup() override;

    // The printer both print dialogs set up, shared by every device print_dialog returns.
    QPrinter& printer() { return *printer_; }

private:
    QWidget* owner_;
    // One printer for set-up and printing, so the set-up holds for the next print.
    std::shared_ptr<QPrinter> printer_;
};

}  // namespace tessaly
