/*
 * Runs template dialogs either modally, on the stack, or as a single modeless one on the heap.
 * Either way the handler's on_init comes first, then the initial focus, then display, and a dialog
 * ended during on_init skips the last two.
 */
#include "platform/qt/qt_dialog_host.h"

namespace tessaly {

qt_dialog_host::~qt_dialog_host() { close_modeless(); }

int qt_dialog_host::run_modal(const dialog_template& t, dialog_handler& handler) {
    qt_dialog dialog(t, handler, owner_);
    dialog.setModal(true);
    // Modal runs can nest, so the outer dialog is kept here and becomes current again when the
    // inner one returns.
    qt_dialog* outer = modal_;
    modal_ = &dialog;
    handler.on_init(dialog);
    // A handler may end its dialog while it sets it up; then it is never shown.
    if (!dialog.ended()) {
        dialog.focus_first_input();
        dialog.exec();
    }
    modal_ = outer;
    return dialog.end_result();
}

void qt_dialog_host::show_modeless(const dialog_template& t, dialog_handler& handler) {
    close_modeless();
    auto* dialog = new qt_dialog(t, handler, owner_);
    dialog->setModal(false);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    modeless_ = dialog;
    // Deletion waits for the event loop, since the end can come from within the dialog's own
    // calls; the QPointer modeless_ then turns null by itself.
    dialog->set_on_end([dialog] { dialog->deleteLater(); });
    handler.on_init(*dialog);
    if (!dialog->ended()) {
        dialog->focus_first_input();
        dialog->show();
    }
}

void qt_dialog_host::close_modeless() {
    if (modeless_) {
        qt_dialog* dialog = modeless_;
        modeless_ = nullptr;
        delete dialog;
    }
}

}  // namespace tessaly
