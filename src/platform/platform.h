// Everything the window side reaches the world through, in one bundle handed to the shell.
#pragma once

#include "platform/common_dialogs.h"
#include "platform/dialog_host.h"
#include "platform/main_window_host.h"
#include "platform/message_box.h"

namespace tessaly {

struct platform_services {
    main_window_host& window;
    message_boxes& boxes;
    dialog_host& dialogs;
    common_dialogs& common;
};

}  // namespace tessaly
