/*
 * Answers the program's file, colour, font, print and set-up dialogs with what a test queued
 * beforehand. Each dialog method records its request, then takes the front of its own queue
 * through next(). The queues are independent, so the order of answers matters within one kind of
 * dialog but not between kinds.
 */
#include "support/scripted_common_dialogs.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace tessaly {

namespace {

// Hands the calls on to a device the test shares.
class shared_print_device : public print_device {
public:
    // The printing code owns its device through a unique_ptr, so it gets this wrapper to destroy;
    // the recording device behind it lives on while the test holds a share.
    explicit shared_print_device(std::shared_ptr<recording_print_device> d) : d_(std::move(d)) {}
    bool start_document(const std::string& job_name) override { return d_->start_document(job_name); }
    canvas* start_page() override { return d_->start_page(); }
    bool end_page() override { return d_->end_page(); }
    bool end_document() override { return d_->end_document(); }
    void abort_document() override { d_->abort_document(); }
    rectangle page_rectangle() const override { return d_->page_rectangle(); }
    int vertical_size_mm() const override { return d_->vertical_size_mm(); }
    int vertical_resolution() const override { return d_->vertical_resolution(); }
    bool can_transfer_bitmaps() const override { return d_->can_transfer_bitmaps(); }

private:
    std::shared_ptr<recording_print_device> d_;
};

// ADD_FAILURE does not stop the test or leave the function, so the destructor goes on to check the
// remaining queues.
template <typename T>
void fail_if_left(const std::deque<T>& queue, const char* kind) {
    if (!queue.empty()) ADD_FAILURE() << queue.size() << " scripted " << kind << " answer(s) left unused";
}

}  // namespace

scripted_common_dialogs::~scripted_common_dialogs() {
    fail_if_left(open_answers_, "open-file");
    fail_if_left(save_answers_, "save-file");
    fail_if_left(colour_answers_, "colour");
    fail_if_left(font_answers_, "font");
    fail_if_left(print_answers_, "print");
    fail_if_left(setup_answers_, "printer set-up");
}

template <typename T>
T scripted_common_dialogs::next(std::deque<T>& queue, T cancelled, const char* kind) {
    if (queue.empty()) {
        ++unscripted_;
        ADD_FAILURE() << "unscripted " << kind << " dialog";
        return cancelled;
    }
    // The answer is moved out before pop_front destroys the element it sat in.
    T answer = std::move(queue.front());
    queue.pop_front();
    return answer;
}

std::optional<std::string> scripted_common_dialogs::open_file(const file_dialog_request& r) {
    open_requests_.push_back(r);
    return next(open_answers_, std::optional<std::string>{}, "open-file");
}

std::optional<std::string> scripted_common_dialogs::save_file(const file_dialog_request& r) {
    save_requests_.push_back(r);
    return next(save_answers_, std::optional<std::string>{}, "save-file");
}

std::optional<colour> scripted_common_dialogs::pick_colour(colour initial, colour custom[16]) {
    colour_requests_.push_back(initial);
    // Copies at most 16 colours, the length of the caller's array: with three set, custom[0] to
    // custom[2] change and the rest stay. This happens for a cancelled dialog too, and
    // custom_after_ is not used up, so later colour dialogs get the same colours.
    const std::size_t n = std::min<std::size_t>(16, custom_after_.size());
    for (std::size_t i = 0; i < n; ++i) custom[i] = custom_after_[i];
    return next(colour_answers_, std::optional<colour>{}, "colour");
}

std::optional<font_description> scripted_common_dialogs::pick_font(const font_description& initial) {
    font_requests_.push_back(initial);
    return next(font_answers_, std::optional<font_description>{}, "font");
}

std::unique_ptr<print_device> scripted_common_dialogs::print_dialog() {
    ++print_requests_;
    std::shared_ptr<recording_print_device> device =
        next(print_answers_, std::shared_ptr<recording_print_device>{}, "print");
    // Null means a queued cancellation or an empty queue. It must not be wrapped, since the
    // wrapper's methods dereference the device unchecked.
    if (!device) return nullptr;
    return std::make_unique<shared_print_device>(std::move(device));
}

std::shared_ptr<recording_print_device> scripted_common_dialogs::answer_print_with_new_device() {
    auto device = std::make_shared<recording_print_device>();
    answer_print(device);
    return device;
}

bool scripted_common_dialogs::printer_setup() {
    ++setup_requests_;
    return next(setup_answers_, false, "printer set-up");
}

}  // namespace tessaly
