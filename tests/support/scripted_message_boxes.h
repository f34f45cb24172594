// Message boxes answered from a queue. Every request is recorded with the answer it got. A
// box with no queued answer gets its default button, is counted as unscripted and fails the
// running test; so does an expected box whose text is not the one shown. An answer still
// queued when the boxes are destroyed or cleared fails the running test: the box it was meant
// for never appeared.
#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <string>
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
    scripted_message_boxes() = default;
    scripted_message_boxes(const scripted_message_boxes&) = delete;
    scripted_message_boxes& operator=(const scripted_message_boxes&) = delete;
    ~scripted_message_boxes() override;

    box_answer show(const message_box_request& request) override;

    // Answers for the next boxes, in order.
    void answer(box_answer a);
    void answer(std::initializer_list<box_answer> answers);
    // The next box must show a text beginning with `text`; it gets `a`, or its own default
    // button when the test does not care which.
    void expect(std::string text, std::optional<box_answer> a = std::nullopt);

    std::vector<shown_box> shown() const;
    std::vector<message_box_request> requests() const;
    // The texts shown, in order.
    std::vector<std::string> texts() const;
    int unscripted() const;
    int pending_answers() const;
    // Forgets the boxes shown; answers still queued fail the test first.
    void clear();

private:
    struct scripted_box {
        std::optional<std::string> text;   // none: any box will do
        std::optional<box_answer> answer;  // none: the box's default button
    };

    mutable std::mutex mutex_;  // the worker thread may ask too
    std::deque<scripted_box> answers_;
    std::vector<shown_box> shown_;
};

}  // namespace tessaly
