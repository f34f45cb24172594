/*
 * Turns fuzzer bytes into user actions on a dialog's control model and passes the resulting
 * commands and scrolls to the dialog's handler. A modal run initialises the dialog, lists its
 * controls by kind, plays steps until one ends it or the steps or input run out, then cancels
 * whatever is still open. Message boxes draw their answers from the same byte stream, so the order
 * of reads decides what each byte means.
 */
#include "fuzz_dialog_host.h"

#include <cstdint>

namespace tessaly::fuzz {
namespace {

constexpr int steps_per_dialog = 10;
constexpr std::size_t typed_chars = 40;

// The control `pick` chooses among `ids`, or 0 when there is none or it is disabled.
int usable(const dialog_control_model& d, const std::vector<int>& ids, std::size_t pick) {
    // An empty list must return before the remainder, which would divide by zero. With three ids,
    // a pick of 7 takes index 1.
    if (ids.empty()) return 0;
    const int id = ids[pick % ids.size()];
    return d.enabled(id) ? id : 0;
}

}  // namespace

reachable_controls::reachable_controls(const dialog_control_model& d) {
    // The tests are independent, so a control with both a text line and items goes into two lists.
    for (const auto& [id, s] : d.all()) {
        if (has_line(s.type)) text_boxes.push_back(id);
        if (is_push_button(s.type)) buttons.push_back(id);
        if (s.type == dialog_control::check_box || s.type == dialog_control::radio_button) checks.push_back(id);
        if (has_items(s.type)) lists.push_back(id);
        if (is_scroll_bar(s.type)) scroll_bars.push_back(id);
    }
}

void play_user_step(dialog_control_model& d, dialog_handler& handler, const reachable_controls& reach,
                    byte_stream& input) {
    switch (input.choice(5)) {
        case 0:
            // Typing changes only the model; the handler gets no command for it.
            if (const int id = usable(d, reach.text_boxes, input.byte())) d.type_text(id, input.line(typed_chars));
            break;
        case 1:
            if (const int id = usable(d, reach.buttons, input.byte()); id != 0 && d.click(id))
                handler.on_command(d, id);
            break;
        case 2:
            if (const int id = usable(d, reach.checks, input.byte()); id != 0 && d.click(id)) handler.on_command(d, id);
            break;
        case 3:
            if (const int id = usable(d, reach.lists, input.byte())) {
                const std::size_t entries = d.find(id)->items.size();
                const auto entry = static_cast<int>(input.choice(entries));
                if (entries > 0 && d.choose_item(id, entry)) handler.on_command(d, id);
            }
            break;
        case 4:
            if (const int id = usable(d, reach.scroll_bars, input.byte())) {
                // A host reports a thumb only within the bar's range.
                const dialog_control_state& bar = *d.find(id);
                const long long span = static_cast<long long>(bar.high) - bar.low + 1;
                const auto action = static_cast<scroll_action>(input.choice(7));
                // The unsigned cast keeps the remainder from going negative: for a bar from -5 to
                // 5 the span is 11, and a raw -1 becomes 4294967295, offset 3, thumb -2.
                const auto offset = static_cast<long long>(static_cast<uint32_t>(input.int32())) % span;
                const int thumb = static_cast<int>(bar.low + offset);
                handler.on_scroll(d, id, action, thumb);
            }
            break;
    }
}

int fuzz_dialog_host::run_modal(const dialog_template& t, dialog_handler& handler) {
    dialog_control_model d(t);
    handler.on_init(d);
    if (left_ > 0) --left_;
    // The count drops first, so with a limit of 48 the first 47 dialogs get steps and later ones
    // are cancelled straight after initialising.
    const int steps = left_ > 0 ? steps_per_dialog : 0;
    // Built after on_init, so it lists the controls as the handler set them up.
    const reachable_controls reach(d);
    for (int step = 0; step < steps && !d.ended() && !input_.empty(); ++step) play_user_step(d, handler, reach, input_);
    // Cancelling goes through the handler, so its own cancel code runs; if that leaves the dialog
    // open, the cancel command is returned anyway.
    if (!d.ended()) handler.on_command(d, dialog_cancel_command);
    return d.ended() ? d.result() : dialog_cancel_command;
}

box_answer fuzz_message_boxes::show(const message_box_request& request) {
    switch (request.buttons) {
        case box_buttons::ok:
            return box_answer::ok;
        case box_buttons::ok_cancel:
            return input_.choice(2) == 0 ? box_answer::ok : box_answer::cancel;
        case box_buttons::yes_no:
            return input_.choice(2) == 0 ? box_answer::yes : box_answer::no;
    }
    return request.default_answer;
}

}  // namespace tessaly::fuzz
