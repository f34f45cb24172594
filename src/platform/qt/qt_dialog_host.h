// Modal and modeless dialogs from templates, owned by the main window.
#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/dialog_host.h"
#include "platform/qt/qt_dialog_controls.h"

namespace tessaly {

class qt_dialog_host : public dialog_host {
public:
    explicit qt_dialog_host(QWidget* owner) : owner_(owner) {}
    ~qt_dialog_host() override;

    int run_modal(const dialog_template& t, dialog_handler& handler) override;
    void show_modeless(const dialog_template& t, dialog_handler& handler) override;
    void close_modeless() override;

    // The modal dialog being run (null when none), for tests that answer it.
    qt_dialog* current_modal() const { return modal_; }
    qt_dialog* current_modeless() const { return modeless_; }

private:
    QWidget* owner_;
    qt_dialog* modal_ = nullptr;
    QPointer<qt_dialog> modeless_;
};

}  // namespace tessaly
