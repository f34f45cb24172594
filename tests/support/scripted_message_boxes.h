// Message boxes answered from a queue. Every request is recorded with the answer it got; a
// box with no queued answer gets its default button and is counted as unscripted, so a test
// can tell an unexpected box from an expected one.
#pragma once

#include <deque>
#include <mutex>
#include <vector>

#include "platform/message_box.h"

namespace tessaly {

struct shown_box {
    message_box_request request;
    box_answer answer;
    bool scripted;
};

class scripted_message_boxes : public message_boxes {
public:
    box_answer show(const message_box_request& request) override;

    // Answers for the next boxes, in order.
    void answer(box_answer a);
    void answer(std::initializer_list<box_answer> answers);

    std::vector<shown_box> shown() const;
    std::vector<message_box_request> requests() const;
    // The texts shown, in order.
    std::vector<std::string> texts() const;
    int unscripted() const;
    int pending_answers() const;
    void clear();

private:
    mutable std::mutex mutex_;  // the worker thread may ask too
    std::deque<box_answer> answers_;
    std::vector<shown_box> shown_;
};

}  // namespace tessaly
