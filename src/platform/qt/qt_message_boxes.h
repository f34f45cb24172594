// Message boxes on Qt, owned by the main window. A request from another thread is shown on
// the window's thread, and the caller waits for the answer there.
#pragma once

#include <QWidget>

#include "platform/message_box.h"

namespace tessaly {

class qt_message_boxes : public message_boxes {
public:
    explicit qt_message_boxes(QWidget* owner) : owner_(owner) {}
    box_answer show(const message_box_request& request) override;

private:
    box_answer show_here(const message_box_request& request);
    QWidget* owner_;
};

}  // namespace tessaly
