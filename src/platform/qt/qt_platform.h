// The whole Qt platform in one object: the main window and what it owns.
#pragma once

#include <memory>
#include <vector>

#include "platform/menu_types.h"
#include "platform/platform.h"
#include "platform/qt/qt_common_dialogs.h"
#include "platform/qt/qt_dialog_host.h"
#include "platform/qt/qt_main_window.h"
#include "platform/qt/qt_message_boxes.h"

namespace tessaly {

class qt_platform {
public:
    // Needs a QApplication. The tables are copied into Qt menus and shortcuts at once.
    qt_platform(const menu_template& bar, const menu_template& popup, const std::vector<accelerator>& keys);
    ~qt_platform();

    platform_services services();
    qt_main_window& window() { return *window_; }
    qt_message_boxes& boxes() { return boxes_; }
    qt_dialog_host& dialogs() { return dialogs_; }
    qt_common_dialogs& common() { return common_; }

private:
    std::unique_ptr<qt_main_window> window_;
    qt_message_boxes boxes_;
    qt_dialog_host dialogs_;
    qt_common_dialogs common_;
};

}  // namespace tessaly
