// A dialog host and message boxes that play the fuzzer's bytes as a user's typing and
// clicking, so that the dialogs' own number readers and checks run on any text. Each dialog
// takes a few steps from the input (type a line into an edit or combo box, press a button,
// check a box, move a scroll bar, pick a list entry) on controls that behave as the program's
// own (dialog_control_model.h); when its steps or the input run out it is cancelled as Escape
// would. The number of dialogs per input is bounded, so a chain that keeps going back and
// forth still ends.
#pragma once

#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/dialog_control_model.h"
#include "platform/dialog_host.h"
#include "platform/dialog_types.h"
#include "platform/message_box.h"

namespace tessaly::fuzz {

// The controls a user can reach, by kind, each list in order of control number.
struct reachable_controls {
    explicit reachable_controls(const dialog_control_model& d);
    std::vector<int> text_boxes, buttons, checks, lists, scroll_bars;
};

// Takes one user step from the input and plays it on `d`, reporting to `handler` as the
// program's dialog would: the first byte picks typing, a click on a push button, a click on a
// check box or radio button, choosing a list entry or a scroll action; the next picks the
// control among those of its kind. A disabled control, or a list without entries, takes the
// step as nothing.
void play_user_step(dialog_control_model& d, dialog_handler& handler, const reachable_controls& reach,
                    byte_stream& input);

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
