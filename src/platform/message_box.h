// Message boxes owned by the main window. Safe to call from the worker thread: the Qt host
// shows the box on the window's thread and waits for the answer.
#pragma once

#include <string>
#include <utility>

namespace tessaly {

enum class box_icon { none, information, warning, question, stop };
enum class box_buttons { ok, ok_cancel, yes_no };
enum class box_answer { ok, cancel, yes, no };

struct message_box_request {
    std::string text;
    std::string caption;
    box_icon icon = box_icon::information;
    box_buttons buttons = box_buttons::ok;
    box_answer default_answer = box_answer::ok;
};

class message_boxes {
public:
    virtual ~message_boxes() = default;
    virtual box_answer show(const message_box_request& request) = 0;
};

// A message with only an OK button.
inline void show_message(message_boxes& boxes, std::string text, std::string caption, box_icon icon) {
    boxes.show(message_box_request{std::move(text), std::move(caption), icon, box_buttons::ok, box_answer::ok});
}

}  // namespace tessaly
