/*
 * Plays a dialog without a window: run_modal builds the control states from the template, lets the
 * handler initialise them, then turns input bytes into typing, clicks, picks and scrolling. The
 * handler reads and changes the same states through the dialog_controls calls and finishes by
 * calling end_dialog. A dialog still open after its steps receives a cancel command. The host and
 * the message boxes hold the input by reference, so given the same stream they consume it in turn,
 * and the order of reads decides what a given input does.
 */
#include "fuzz_dialog_host.h"

#include <algorithm>
#include <cstdint>

namespace tessaly::fuzz {
namespace {

// Escape, or the close button, as every dialog sees it.
constexpr int cancel_command = 2;
constexpr int steps_per_dialog = 10;
constexpr std::size_t typed_chars = 40;

bool is_text_box(dialog_control::kind k)
{
    return k == dialog_control::edit || k == dialog_control::combo_box || k == dialog_control::combo_box_listed;
}

bool is_button(dialog_control::kind k)
{
    return k == dialog_control::push_button || k == dialog_control::default_push_button;
}

// Combo boxes count both as lists and as text boxes, so a step may either type into one or pick an
// entry from it.
bool is_list(dialog_control::kind k)
{
    return k == dialog_control::list_box || k == dialog_control::combo_box || k == dialog_control::combo_box_listed ||
           k == dialog_control::drop_down_list;
}

bool is_scroll_bar(dialog_control::kind k)
{
    return k == dialog_control::scroll_bar_horizontal || k == dialog_control::scroll_bar_vertical;
}

}  // namespace

// Text boxes start empty whatever text the template gives them; other controls keep theirs.
// Controls that share an id share one state, whose type is that of the last one listed.
fuzz_controls::fuzz_controls(const dialog_template& t)
{
    for (const dialog_control& c : t.controls) {
        control_state& s = controls[c.id];
        s.type = c.type;
        if (!is_text_box(c.type))
            s.text = c.text;
    }
}

// Gives null for an id the template lacks, where indexing the map would insert a control. The
// setters then do nothing and the getters return a neutral value.
fuzz_controls::control_state* fuzz_controls::find(int control)
{
    const auto it = controls.find(control);
    return it == controls.end() ? nullptr : &it->second;
}

const fuzz_controls::control_state* fuzz_controls::find(int control) const
{
    const auto it = controls.find(control);
    return it == controls.end() ? nullptr : &it->second;
}

std::string fuzz_controls::text(int control) const
{
    const control_state* s = find(control);
    if (s == nullptr)
        return {};
    // A selected entry takes precedence over typed text and is returned whole; the limit applies
    // only to the stored text.
    if (is_list(s->type) && s->selected >= 0 && s->selected < static_cast<int>(s->items.size()))
        return s->items[static_cast<std::size_t>(s->selected)];
    // The cut happens on reading, so a limit set after the text still counts: with a limit of 9,
    // twelve stored characters read as the first nine. A negative limit reads as empty.
    return s->text.substr(0, static_cast<std::size_t>(std::max(s->limit, 0)));
}

void fuzz_controls::set_text(int control, const std::string& text)
{
    if (control_state* s = find(control)) {
        s->text = text;
        // Without this, text() would go on returning the entry picked earlier instead of the new
        // text.
        s->selected = -1;
    }
}

void fuzz_controls::set_text_limit(int control, int characters)
{
    if (control_state* s = find(control))
        s->limit = characters;
}

bool fuzz_controls::checked(int control) const
{
    const control_state* s = find(control);
    return s != nullptr && s->checked;
}

void fuzz_controls::set_checked(int control, bool on)
{
    if (control_state* s = find(control))
        s->checked = on;
}

// Ids in the range that the template lacks are skipped, and a control outside the range leaves the
// whole group unchecked.
void fuzz_controls::select_radio(int first, int last, int control)
{
    for (int c = first; c <= last; ++c)
        set_checked(c, c == control);
}

void fuzz_controls::set_enabled(int control, bool on)
{
    if (control_state* s = find(control))
        s->enabled = on;
}

void fuzz_controls::set_scroll_range(int control, int low, int high)
{
    if (control_state* s = find(control)) {
        s->low = low;
        s->high = high;
    }
}

void fuzz_controls::set_scroll_position(int control, int position)
{
    if (control_state* s = find(control))
        s->position = position;
}

int fuzz_controls::scroll_position(int control) const
{
    const control_state* s = find(control);
    return s == nullptr ? 0 : s->position;
}

void fuzz_controls::clear_items(int control)
{
    if (control_state* s = find(control)) {
        s->items.clear();
        s->selected = -1;
    }
}

void fuzz_controls::add_item(int control, const std::string& item)
{
    if (control_state* s = find(control))
        s->items.push_back(item);
}

void fuzz_controls::select_item(int control, int index)
{
    // An index outside the list clears the selection, which keeps selected at -1 or a valid entry;
    // text() then falls back to the stored text.
    if (control_state* s = find(control))
        s->selected = index >= 0 && index < static_cast<int>(s->items.size()) ? index : -1;
}

int fuzz_controls::selected_item(int control) const
{
    const control_state* s = find(control);
    return s == nullptr ? -1 : s->selected;
}

void fuzz_controls::end_dialog(int result)
{
    // The first result stands; later calls are ignored.
    if (!ended_) {
        ended_ = true;
        result_ = result;
    }
}

int fuzz_dialog_host::run_modal(const dialog_template& t, dialog_handler& handler)
{
    fuzz_controls d(t);
    handler.on_init(d);
    // Counted before the test, so with the default of 48 the first 47 dialogs get steps and later
    // ones are initialised and cancelled at once.
    if (left_ > 0)
        --left_;
    const int steps = left_ > 0 ? steps_per_dialog : 0;

    // The controls a user could reach, by kind, in template order.
    std::vector<int> text_boxes, buttons, checks, lists, scroll_bars;
    for (const dialog_control& c : t.controls) {
        if (is_text_box(c.type))
            text_boxes.push_back(c.id);
        if (is_button(c.type))
            buttons.push_back(c.id);
        if (c.type == dialog_control::check_box || c.type == dialog_control::radio_button)
            checks.push_back(c.id);
        if (is_list(c.type))
            lists.push_back(c.id);
        if (is_scroll_bar(c.type))
            scroll_bars.push_back(c.id);
    }
    // Returns 0 when there is no such control or the one picked is disabled, and the step is then
    // spent without effect. The pick wraps: 7 among three controls gives index 1. The enabled
    // state is read at each step, so the handler's changes count immediately.
    const auto usable = [&d](const std::vector<int>& ids, std::size_t pick) -> int {
        if (ids.empty())
            return 0;
        const int id = ids[pick % ids.size()];
        return d.controls[id].enabled ? id : 0;
    };

    for (int step = 0; step < steps && !d.ended() && !input_.empty(); ++step) {
        switch (input_.choice(5)) {
        case 0:
            // Typing sends the handler no command; it meets the text when it next reads the box.
            if (const int id = usable(text_boxes, input_.byte()))
                d.set_text(id, input_.line(typed_chars));
            break;
        case 1:
            if (const int id = usable(buttons, input_.byte()))
                handler.on_command(d, id);
            break;
        case 2:
            if (const int id = usable(checks, input_.byte())) {
                auto& s = d.controls[id];
                // Clicking a radio button only ever turns it on. Clearing its neighbours is left
                // to the handler, through select_radio.
                s.checked = s.type == dialog_control::radio_button ? true : !s.checked;
                handler.on_command(d, id);
            }
            break;
        case 3:
            if (const int id = usable(lists, input_.byte())) {
                // Byte 0 becomes -1 and clears the selection, as does an index past the end; with
                // three entries, bytes 1 to 3 pick one.
                d.select_item(id, static_cast<int>(input_.byte()) - 1);
                handler.on_command(d, id);
            }
            break;
        case 4:
            if (const int id = usable(scroll_bars, input_.byte())) {
                // A host reports a thumb only within the bar's range.
                const auto& bar = d.controls[id];
                // Worked in 64 bits because high - low can overflow an int. A range of 0 to 10
                // gives a span of 11, so an offset of 25 becomes thumb 3; a reversed range gives a
                // span of 1 and the thumb stays at low. The unsigned cast below keeps the
                // remainder from being negative.
                const long long span = std::max<long long>(static_cast<long long>(bar.high) - bar.low, 0) + 1;
                const auto action = static_cast<scroll_action>(input_.choice(7));
                const auto offset = static_cast<long long>(static_cast<uint32_t>(input_.int32())) % span;
                const int thumb = static_cast<int>(bar.low + offset);
                // The thumb is only reported: the stored position changes when the handler calls
                // set_scroll_position.
                handler.on_scroll(d, id, action, thumb);
            }
            break;
        }
    }
    if (!d.ended())
        handler.on_command(d, cancel_command);
    // A handler may leave the dialog open even after the cancel command; the caller still gets the
    // cancel result, so run_modal always returns an answer.
    return d.ended() ? d.result() : cancel_command;
}

box_answer fuzz_message_boxes::show(const message_box_request& request)
{
    switch (request.buttons) {
    // A box with one button consumes no input, so it does not shift the bytes that later steps
    // read.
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
