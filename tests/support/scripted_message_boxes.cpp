/*
 * Stands in for the user at message boxes: a test queues answers, and show takes one from the
 * front for each box and records what happened. One mutex guards both the queue and the record, so
 * boxes shown from different threads are answered and recorded in the same order.
 */
#include "support/scripted_message_boxes.h"

#include <gtest/gtest.h>

namespace tessaly {

namespace {

// Takes a number instead of reading the queue because clear calls it with the non-recursive mutex
// already held. ADD_FAILURE does not return, so clear still empties both lists.
void fail_if_left(std::size_t left) {
    if (left != 0) ADD_FAILURE() << left << " scripted message box answer(s) left unused";
}

}  // namespace

scripted_message_boxes::~scripted_message_boxes() { fail_if_left(answers_.size()); }

box_answer scripted_message_boxes::show(const message_box_request& request) {
    std::lock_guard lock(mutex_);
    shown_box box{request, request.default_answer, false};
    if (!answers_.empty()) {
        const scripted_box& next = answers_.front();
        // Compares only the beginning: an expected "Save" accepts "Save changes?". A mismatch is
        // reported, yet the box still uses up this entry and gets its answer, so later entries
        // keep their places.
        if (next.text && !request.text.starts_with(*next.text)) {
            ADD_FAILURE() << "message box \"" << request.text << "\" shown where \"" << *next.text << "\" was expected";
        }
        box.answer = next.answer.value_or(request.default_answer);
        box.scripted = true;
        // Must follow the last use of next, which refers to the element removed here.
        answers_.pop_front();
    } else {
        ADD_FAILURE() << "unscripted message box \"" << request.text << "\"";
    }
    shown_.push_back(box);
    return box.answer;
}

void scripted_message_boxes::answer(box_answer a) {
    std::lock_guard lock(mutex_);
    answers_.push_back({std::nullopt, a});
}

void scripted_message_boxes::answer(std::initializer_list<box_answer> answers) {
    std::lock_guard lock(mutex_);
    // Queued under one lock, so another thread's box cannot take an answer before the whole list
    // is in.
    for (box_answer a : answers) answers_.push_back({std::nullopt, a});
}

void scripted_message_boxes::expect(std::string text, std::optional<box_answer> a) {
    std::lock_guard lock(mutex_);
    answers_.push_back({std::move(text), a});
}

std::vector<shown_box> scripted_message_boxes::shown() const {
    std::lock_guard lock(mutex_);
    return shown_;
}

std::vector<message_box_request> scripted_message_boxes::requests() const {
    std::lock_guard lock(mutex_);
    std::vector<message_box_request> out;
    // Copies under the lock, so the caller's list stays unchanged when further boxes are shown.
    for (const shown_box& b : shown_) out.push_back(b.request);
    return out;
}

std::vector<std::string> scripted_message_boxes::texts() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const shown_box& b : shown_) out.push_back(b.request.text);
    return out;
}

int scripted_message_boxes::unscripted() const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const shown_box& b : shown_) n += b.scripted ? 0 : 1;
    return n;
}

int scripted_message_boxes::pending_answers() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(answers_.size());
}

void scripted_message_boxes::clear() {
    std::lock_guard lock(mutex_);
    fail_if_left(answers_.size());
    answers_.clear();
    shown_.clear();
}

}  // namespace tessaly
