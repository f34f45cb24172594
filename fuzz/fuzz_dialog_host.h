// A dialog host and message boxes that play the fuzzer's bytes as a user's typing and
// clicking, so that the dialogs' own number readers and checks run on any text. Each dialog
// takes a few steps from the input (type a line into an edit or combo box, press a button,
// check a box, move a scroll bar, pick a list entry); when its steps or the input run out it
// is cancelled as Escape would. The number of dialogs per input is bounded, so a chain that
// keeps going back and forth still ends.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/dialog_host.h"
#include "platform/message_box.h"
#include "resources/dialog_types.h"

namespace tessaly::fuzz {

class fuzz_controls final : public dialog_controls {
public:
    explicit fuzz_controls(const dialog_template& t);

    std::string text(int control) const override;
    void set_text(int control, const std::string& text) override;
    void set_text_limit(int control, int characters) override;
    bool checked(int control) const override;
    void set_checked(int control, bool on) override;
    void select_radio(int first, int last, int control) override;
    void set_enabled(int control, bool on) override;
    void set_scroll_range(int control, int low, int high) override;
    void set_scroll_position(int control, int position) override;
    int scroll_position(int control) const override;
    void clear_items(int control) override;
    void add_item(int control, const std::string& item) override;
    void select_item(int control, int index) override;
    int selected_item(int control) const override;
    void set_focus(int) override {}
    void end_dialog(int result) override;

    bool ended() const { return ended_; }
    int result() const { return result_; }

    struct control_state {
        dialog_control::kind type = dialog_control::static_text;
        std::string text;
        int limit = 30000;
        bool checked = false;
        bool enabled = true;
        int low = 0, high = 0, position = 0;
        std::vector<std::string> items;
        int selected = -1;
    };
    std::map<int, control_state> controls;

private:
    control_state* find(int control);
    const control_state* find(int control) const;

    bool ended_ = false;
    int result_ = 0;
};

class fuzz_dialog_host final : public dialog_host {
public:
    explicit fuzz_dialog_host(byte_stream& input, int max_dialogs = 48) : input_(input), left_(max_dialogs) {}

    int run_modal(const dialog_template& t, dialog_handler& handler) override;
    void show_modeless(const dialog_template&, dialog_handler&) override {}
    void close_modeless() override {}

private:
    byte_stream& input_;
    int left_;
};

// Answers each box from the input: OK to an OK box, either button of the others.
class fuzz_message_boxes final : public message_boxes {
public:
    explicit fuzz_message_boxes(byte_stream& input) : input_(input) {}
    box_answer show(const message_box_request& request) override;

private:
    byte_stream& input_;
};

}  // namespace tessaly::fuzz
