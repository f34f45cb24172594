/*
 * Turns reports of lock trouble into captioned message boxes.
 */
#include "dialogs/lock_messages.h"

#include <string>

namespace tessaly {

lock_reports lock_message_boxes(message_boxes& boxes) {
    auto box = [&boxes](std::string_view operation, const char* caption) {
        show_message(boxes, std::string(operation), caption, box_icon::none);
    };
    // Both callbacks copy box, which refers to boxes, so boxes must outlive them.
    return lock_reports{[box](std::string_view operation) { box(operation, "Abandoned"); },
                        [box](std::string_view operation) { box(operation, "fail"); }};
}

}  // namespace tessaly
