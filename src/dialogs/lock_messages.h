// How the window tells the user about trouble with the two named locks: a message box with
// the operation's name, "Abandoned" when an owner died holding a lock, "fail" when a release
// failed. The program goes on after either.
#pragma once

#include "platform/message_box.h"
#include "runctl/named_locks.h"

namespace tessaly {

// The boxes may be shown from the worker thread; message_boxes carries them to the window.
lock_reports lock_message_boxes(message_boxes& boxes);

}  // namespace tessaly
