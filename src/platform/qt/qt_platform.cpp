#include "platform/qt/qt_platform.h"

namespace tessaly {

qt_platform::qt_platform(const menu_template& bar, const menu_template& popup, const std::vector<accelerator>& keys)
    : window_(std::make_unique<qt_main_window>(bar, popup, keys)),
      boxes_(window_.get()),
      dialogs_(window_.get()),
      common_(window_.get()) {}

qt_platform::~qt_platform() {
    // The dialogs are children of the window: close the modeless one before the window goes.
    dialogs_.close_modeless();
    window_->set_events(nullptr);
}

platform_services qt_platform::services() { return platform_services{*window_, boxes_, dialogs_, common_}; }

}  // namespace tessaly
