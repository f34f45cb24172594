/*
 * Keeps a print job's state in memory: start_document opens the job, pages are then started and
 * ended, and end_document or abort_document stops further pages from starting.
 */
#include "support/recording_print_device.h"

namespace tessaly {

bool recording_print_device::start_document(const std::string& job_name) {
    job_name_ = job_name;
    if (fail_start_) return false;
    started_ = true;
    return true;
}

canvas* recording_print_device::start_page() {
    if (!started_ || ended_ || aborted_) return nullptr;
    // pages() + 1 is the page being asked for, at least 1, so the default fail_page_ of 0 fails
    // none.
    if (fail_page_ == pages() + 1) return nullptr;
    pages_.push_back(std::make_unique<recording_canvas>());
    pages_.back()->set_width_follows_height(width_follows_height_);
    return pages_.back().get();
}

bool recording_print_device::end_page() {
    if (!started_ || pages() == pages_ended_) return false;
    ++pages_ended_;
    return true;
}

bool recording_print_device::end_document() {
    if (!started_ || aborted_ || fail_end_) return false;
    ended_ = true;
    return true;
}

void recording_print_device::abort_document() { aborted_ = true; }

}  // namespace tessaly
