/*
 * Holds a dialog's controls as plain state in a map keyed by control number, filled once from the
 * template. Calls from the handler look their control up through touch, which notes numbers the
 * map lacks; queries and user actions use find, which notes nothing. User actions first check that
 * the control's kind allows them, then change the state, partly through the handler's own setters,
 * and return whether there is something to report. No call here invokes the handler: passing a
 * reported action on is left to the caller.
 */
#include "platform/dialog_control_model.h"

#include <algorithm>

#include "platform/control_text.h"

namespace tessaly {

namespace {

bool is_combo(dialog_control::kind k) {
    return k == dialog_control::combo_box || k == dialog_control::combo_box_listed ||
           k == dialog_control::drop_down_list;
}

bool is_checkable(dialog_control::kind k) {
    return k == dialog_control::check_box || k == dialog_control::radio_button;
}

bool is_static(dialog_control::kind k) {
    return k == dialog_control::static_text || k == dialog_control::static_text_centred;
}

// What a control shows of its template text before the handler sets anything: the lists,
// scroll bars and icons show none of it.
std::string initial_text(const dialog_control& c) {
    // Buttons and check boxes fall through to the last line and keep their "&" marks, unlike the
    // static texts.
    if (is_static(c.type)) return without_mnemonics(as_control_text(c.text));
    if (c.type == dialog_control::edit) return cut_to_limit(as_control_text(c.text), default_text_limit);
    if (has_items(c.type) || is_scroll_bar(c.type) || c.type == dialog_control::icon) return {};
    return as_control_text(c.text);
}

}  // namespace

bool has_line(dialog_control::kind k) {
    return k == dialog_control::edit || k == dialog_control::combo_box || k == dialog_control::combo_box_listed;
}

bool has_items(dialog_control::kind k) { return k == dialog_control::list_box || is_combo(k); }

bool is_scroll_bar(dialog_control::kind k) {
    return k == dialog_control::scroll_bar_horizontal || k == dialog_control::scroll_bar_vertical;
}

bool is_push_button(dialog_control::kind k) {
    return k == dialog_control::push_button || k == dialog_control::default_push_button;
}

// A control of another kind ends a run even when its number is 0 or -1: radio, radio, text, radio
// gives runs 1, 1 and 2. A radio button without a usable number still belongs to its run but gets
// no entry. emplace keeps the first entry when a number repeats.
std::map<int, int> radio_runs(const dialog_template& t) {
    std::map<int, int> runs;
    int run = 0;
    bool previous_was_radio = false;
    for (const dialog_control& c : t.controls) {
        const bool radio = c.type == dialog_control::radio_button;
        if (radio && !previous_was_radio) ++run;
        previous_was_radio = radio;
        if (radio && addressable_control(c.id)) runs.emplace(c.id, run);
    }
    return runs;
}

dialog_control_model::dialog_control_model(const dialog_template& t) {
    const std::map<int, int> runs = radio_runs(t);
    for (const dialog_control& c : t.controls) {
        // Skipping numbers already present makes the first control of a number the one that is
        // reached.
        if (!addressable_control(c.id) || controls_.count(c.id)) continue;
        dialog_control_state s;
        s.type = c.type;
        s.text = initial_text(c);
        // The kind is checked too because runs is keyed by number alone: a text placed before a
        // radio button of the same number would otherwise take that button's group.
        if (auto run = runs.find(c.id); run != runs.end() && c.type == dialog_control::radio_button) {
            s.group = run->second;
        }
        controls_.emplace(c.id, std::move(s));
    }
}

const dialog_control_state* dialog_control_model::find(int control) const {
    auto found = controls_.find(control);
    return found == controls_.end() ? nullptr : &found->second;
}

dialog_control_state* dialog_control_model::find(int control) {
    auto found = controls_.find(control);
    return found == controls_.end() ? nullptr : &found->second;
}

// A number is added at each failed call, so unknown_ can hold it several times, in call order.
dialog_control_state* dialog_control_model::touch(int control) {
    dialog_control_state* s = find(control);
    if (!s) unknown_.push_back(control);
    return s;
}

bool dialog_control_model::enabled(int control) const {
    const dialog_control_state* s = find(control);
    return s && s->enabled;
}

std::string dialog_control_model::text(int control) const {
    const dialog_control_state* s = find(control);
    if (!s || s->type == dialog_control::list_box || is_scroll_bar(s->type)) return {};
    if (is_combo(s->type)) {
        // The selection is an index into items, so it is checked against their count before use.
        // The drop-down list has no line to fall back on and reads as empty.
        if (s->selected >= 0 && s->selected < static_cast<int>(s->items.size())) return s->items[s->selected];
        if (s->type == dialog_control::drop_down_list) return {};
    }
    if (has_line(s->type)) return cut_to_limit(s->text, s->limit);
    return s->text;
}

void dialog_control_model::set_text(int control, const std::string& text) {
    dialog_control_state* s = touch(control);
    if (!s || s->type == dialog_control::list_box || s->type == dialog_control::drop_down_list ||
        is_scroll_bar(s->type)) {
        return;
    }
    if (has_line(s->type)) {
        // Shares the typing path, so the limit is applied and a combo box loses its selection.
        type_text(control, text);
    } else if (is_static(s->type) || s->type == dialog_control::icon) {
        s->text = without_mnemonics(as_control_text(text));
    } else {
        s->text = as_control_text(text);
    }
}

void dialog_control_model::set_text_limit(int control, int characters) {
    dialog_control_state* s = touch(control);
    if (!s || !has_line(s->type)) return;
    s->limit = characters > 0 ? characters : default_text_limit;
    s->text = cut_to_limit(s->text, s->limit);
}

bool dialog_control_model::checked(int control) const {
    const dialog_control_state* s = find(control);
    return s && s->checked;
}

void dialog_control_model::set_checked(int control, bool on) {
    dialog_control_state* s = touch(control);
    if (s && is_checkable(s->type)) s->checked = on;
}

// Numbers in the range that the dialog lacks are noted one by one. If `control` lies outside the
// range, every button in it ends up unchecked.
void dialog_control_model::select_radio(int first, int last, int control) {
    for (int id = first; id <= last; ++id) set_checked(id, id == control);
}

void dialog_control_model::set_enabled(int control, bool on) {
    if (dialog_control_state* s = touch(control)) s->enabled = on;
}

void dialog_control_model::set_scroll_range(int control, int low, int high) {
    dialog_control_state* s = touch(control);
    if (!s || !is_scroll_bar(s->type)) return;
    s->low = low;
    // std::clamp needs low <= high, so high is raised first: a range of 5..2 becomes 5..5 and a
    // position of 0 moves to 5.
    s->high = std::max(low, high);
    s->position = std::clamp(s->position, s->low, s->high);
}

void dialog_control_model::set_scroll_position(int control, int position) {
    dialog_control_state* s = touch(control);
    if (s && is_scroll_bar(s->type)) s->position = std::clamp(position, s->low, s->high);
}

int dialog_control_model::scroll_position(int control) const {
    const dialog_control_state* s = find(control);
    return s ? s->position : 0;
}

void dialog_control_model::clear_items(int control) {
    dialog_control_state* s = touch(control);
    if (!s || !has_items(s->type)) return;
    s->items.clear();
    // The old index would otherwise select whichever entry is added at that place next.
    s->selected = -1;
    if (is_combo(s->type)) s->text.clear();
}

void dialog_control_model::add_item(int control, const std::string& item) {
    dialog_control_state* s = touch(control);
    if (s && has_items(s->type)) s->items.push_back(as_control_text(item));
}

void dialog_control_model::select_item(int control, int index) {
    dialog_control_state* s = touch(control);
    if (!s || !has_items(s->type)) return;
    // An index out of range clears the selection instead of being ignored; the line below relies
    // on selected being -1 or valid.
    s->selected = index >= 0 && index < static_cast<int>(s->items.size()) ? index : -1;
    // A combo box's line shows the entry chosen, and nothing when none is.
    if (is_combo(s->type)) s->text = s->selected >= 0 ? cut_to_limit(s->items[s->selected], s->limit) : std::string();
}

int dialog_control_model::selected_item(int control) const {
    const dialog_control_state* s = find(control);
    return s ? s->selected : -1;
}

// An unknown number leaves the focus where it was and stays out of the history.
void dialog_control_model::set_focus(int control) {
    if (!touch(control)) return;
    focus_ = control;
    focus_history_.push_back(control);
}

void dialog_control_model::end_dialog(int result) {
    // The first result stands; later calls change nothing.
    if (ended_) return;
    ended_ = true;
    result_ = result;
}

// Looks the control up with find, so typing into a missing control is refused without being noted
// as a handler's mistake.
bool dialog_control_model::type_text(int control, const std::string& text) {
    dialog_control_state* s = find(control);
    if (!s || !has_line(s->type)) return false;
    s->text = cut_to_limit(as_control_text(text), s->limit);
    if (is_combo(s->type)) s->selected = -1;
    return true;
}

// A push button changes no state and only reports itself. A radio button reports even when it was
// already checked.
bool dialog_control_model::click(int control) {
    const dialog_control_state* s = find(control);
    if (!s) return false;
    if (s->type == dialog_control::check_box) return set_check(control, !s->checked);
    if (s->type == dialog_control::radio_button) return set_check(control, true);
    return is_push_button(s->type);
}

bool dialog_control_model::set_check(int control, bool on) {
    dialog_control_state* s = find(control);
    if (!s || !is_checkable(s->type)) return false;
    if (s->type == dialog_control::check_box) {
        set_checked(control, on);
        return true;
    }
    if (!on) return false;
    const int run = s->group;
    // The run is found by group number, not by a range of control numbers, so its buttons may be
    // numbered in any order. set_checked alters only a flag of an existing entry, which leaves the
    // map safe to iterate.
    for (const auto& [id, other] : controls_) {
        if (other.type == dialog_control::radio_button && other.group == run) set_checked(id, id == control);
    }
    return true;
}

bool dialog_control_model::choose_item(int control, int index) {
    const dialog_control_state* s = find(control);
    // The index is refused here because select_item would take a bad one as a request to select
    // nothing. Choosing the entry already selected still reports.
    if (!s || !has_items(s->type) || index < 0 || index >= static_cast<int>(s->items.size())) return false;
    select_item(control, index);
    return true;
}

}  // namespace tessaly
