/*
 * Pairs a queue of answers, which a test fills ahead of the code it exercises, with a log that
 * show() appends to. One mutex guards both, and the readers return copies, so a test can inspect
 * the log while another thread is still asking.
 */
#include "support/scripted_message_boxes.h"

namespace tessaly {

box_answer scripted_message_boxes::show(const message_box_request& request) {
    std::lock_guard lock(mutex_);
    // Starts as an unscripted box; with one answer queued, two calls record scripted true and then
    // false, the second returning its own request's default_answer.
    shown_box box{request, request.default_answer, false};
    if (!answers_.empty()) {
        box.answer = answers_.front();
        box.scripted = true;
        answers_.pop_front();
    }
    shown_.push_back(box);
    return box.answer;
}

void scripted_message_boxes::answer(box_answer a) {
    std::lock_guard lock(mutex_);
    answers_.push_back(a);
}

void scripted_message_boxes::answer(std::initializer_list<box_answer> answers) {
    // Held across the whole list, so a show() on another thread cannot run between two of its
    // answers.
    std::lock_guard lock(mutex_);
    answers_.insert(answers_.end(), answers.begin(), answers.end());
}

std::vector<shown_box> scripted_message_boxes::shown() const {
    std::lock_guard lock(mutex_);
    return shown_;
}

std::vector<message_box_request> scripted_message_boxes::requests() const {
    std::lock_guard lock(mutex_);
    std::vector<message_box_request> out;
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
    answers_.clear();
    shown_.clear();
}

}  // namespace tessaly
