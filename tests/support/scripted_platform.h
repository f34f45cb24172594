// The whole scripted platform in one object, for window-side tests.
#pragma once

#include <vector>

#include "platform/platform.h"
#include "support/scripted_common_dialogs.h"
#include "support/scripted_dialog_host.h"
#include "support/scripted_main_window.h"
#include "support/scripted_message_boxes.h"

namespace tessaly {

struct scripted_platform {
    // Only the window takes arguments; without keys, its press_keys() has no accelerator to match.
    scripted_platform(const menu_template& bar, const menu_template& popup, const std::vector<accelerator>& keys = {})
        : window(bar, popup, keys) {}

    // The window and the boxes each hold a mutex and cannot be copied, so the result refers to
    // these members and must not be used after this object is gone.
    platform_services services() { return platform_services{window, boxes, dialogs, common}; }

    scripted_main_window window;
    scripted_message_boxes boxes;
    scripted_dialog_host dialogs;
    scripted_common_dialogs common;
};

}  // namespace tessaly
