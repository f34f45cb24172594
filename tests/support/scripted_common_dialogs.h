// Common dialogs answered from queues, one per kind. Every request is recorded. A dialog with
// no queued answer is cancelled, counted as unscripted and fails the running test; so does an
// answer still queued when the dialogs are destroyed.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "platform/common_dialogs.h"
#include "support/recording_print_device.h"

namespace tessaly {

class scripted_common_dialogs : public common_dialogs {
public:
    scripted_common_dialogs() = default;
    scripted_common_dialogs(const scripted_common_dialogs&) = delete;
    scripted_common_dialogs& operator=(const scripted_common_dialogs&) = delete;
    ~scripted_common_dialogs() override;

    std::optional<std::string> open_file(const file_dialog_request& r) override;
    std::optional<std::string> save_file(const file_dialog_request& r) override;
    std::optional<colour> pick_colour(colour initial, colour custom[16]) override;
    std::optional<font_description> pick_font(const font_description& initial) override;
    std::unique_ptr<print_device> print_dialog() override;
    bool printer_setup() override;

    // nullopt = the user cancels.
    void answer_open(std::optional<std::string> path) { open_answers_.push_back(std::move(path)); }
    void answer_save(std::optional<std::string> path) { save_answers_.push_back(std::move(path)); }
    void answer_colour(std::optional<colour> c) { colour_answers_.push_back(c); }
    // The colour dialog also leaves these custom colours behind (else they stay as given).
    void answer_custom_colours(const std::vector<colour>& custom) { custom_after_ = custom; }
    void answer_font(std::optional<font_description> f) { font_answers_.push_back(std::move(f)); }
    // A print dialog confirmed with this device (null = cancelled). The test keeps its share
    // to look at the pages after the printing code has let go of the device.
    void answer_print(std::shared_ptr<recording_print_device> device) { print_answers_.push_back(std::move(device)); }
    std::shared_ptr<recording_print_device> answer_print_with_new_device();
    void answer_printer_setup(bool ok) { setup_answers_.push_back(ok); }

    const std::vector<file_dialog_request>& open_requests() const { return open_requests_; }
    const std::vector<file_dialog_request>& save_requests() const { return save_requests_; }
    const std::vector<colour>& colour_requests() const { return colour_requests_; }
    const std::vector<font_description>& font_requests() const { return font_requests_; }
    int print_requests() const { return print_requests_; }
    int setup_requests() const { return setup_requests_; }
    int unscripted() const { return unscripted_; }

private:
    template <typename T>
    T next(std::deque<T>& queue, T cancelled, const char* kind);

    std::deque<std::optional<std::string>> open_answers_, save_answers_;
    std::deque<std::optional<colour>> colour_answers_;
    std::vector<colour> custom_after_;
    std::deque<std::optional<font_description>> font_answers_;
    std::deque<std::shared_ptr<recording_print_device>> print_answers_;
    std::deque<bool> setup_answers_;

    std::vector<file_dialog_request> open_requests_, save_requests_;
    std::vector<colour> colour_requests_;
    std::vector<font_description> font_requests_;
    int print_requests_ = 0;
    int setup_requests_ = 0;
    int unscripted_ = 0;
};

}  // namespace tessaly
