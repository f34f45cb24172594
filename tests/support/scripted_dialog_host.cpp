/*
 * Plays text or function steps against a dialog handler, using an in-memory model of the controls
 * in place of real windows. run_modal and play_on_modeless feed steps one at a time to play, which
 * first changes the model and then notifies the handler, so the handler reads the new state. The
 * handler answers by calling back into the same model, and its end_dialog call stops further
 * steps. The modal path builds a fresh model for each run and files a copy in runs_, while the
 * modeless model lives in the host between calls.
 */
#include "support/scripted_dialog_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace tessaly {

namespace {

// The number must reach the end of the string: "12" passes, while "12x", "12 " and an empty string
// fail, as does a value too large for int.
bool parse_int(const std::string& s, int& out) {
    std::istringstream in(s);
    in >> out;
    return !in.fail() && in.eof();
}

// "type TEXT in N": the text is everything between "type " and the last " in ".
bool parse_in(const std::string& body, std::string& what, int& control) {
    // Searching from the right keeps an " in " that belongs to the text: "a in b in 5" gives "a in
    // b" and control 5. Empty text needs both spaces, as in "type  in 5"; "type in 5" is rejected.
    const auto at = body.rfind(" in ");
    if (at == std::string::npos) return false;
    what = body.substr(0, at);
    return parse_int(body.substr(at + 4), control);
}

const std::map<std::string, scroll_action> scroll_actions{
    {"line_up", scroll_action::line_up},
    {"line_down", scroll_action::line_down},
    {"page_up", scroll_action::page_up},
    {"page_down", scroll_action::page_down},
    {"thumb_position", scroll_action::thumb_position},
    {"thumb_track", scroll_action::thumb_track},
    {"end_scroll", scroll_action::end_scroll},
};

bool is_combo(const dialog_control_state& s) {
    return s.type == dialog_control::combo_box || s.type == dialog_control::combo_box_listed ||
           s.type == dialog_control::drop_down_list;
}

std::string cut(const std::string& text, int limit) {
    return static_cast<int>(text.size()) > limit ? text.substr(0, limit) : text;
}

// Gives callers a valid reference when the control is missing. The one static object is reset on
// each call, so what was written to it is lost and never reaches a real control.
dialog_control_state& fallback_state() {
    static dialog_control_state none;
    none = dialog_control_state{};
    return none;
}

}  // namespace

scripted_controls::scripted_controls(const dialog_template& t) {
    int group = 0;
    bool previous_was_radio = false;
    for (const dialog_control& c : t.controls) {
        const bool radio = c.type == dialog_control::radio_button;
        // A new group starts at each radio button that doesn't directly follow another: radio,
        // radio, label, radio gives groups 1, 1 and 2. The flag is updated before the skip below,
        // so a label with id -1 still separates groups.
        if (radio && !previous_was_radio) ++group;
        previous_was_radio = radio;
        // Ids 0 and -1 get no entry and so can't be addressed by a step. When an id occurs twice,
        // the first control in the template is kept.
        if (c.id == 0 || c.id == -1 || controls_.count(c.id)) continue;
        dialog_control_state s;
        s.type = c.type;
        s.text = c.text;
        s.group = radio ? group : 0;
        controls_[c.id] = s;
    }
}

// Used by the setters the handler calls. An absent control is noted in unknown_ and the write is
// dropped without failing the test; state(), meant for direct access, does fail it.
dialog_control_state& scripted_controls::touch(int control) {
    auto found = controls_.find(control);
    if (found != controls_.end()) return found->second;
    unknown_.push_back(control);
    return fallback_state();
}

const dialog_control_state& scripted_controls::state(int control) const {
    auto found = controls_.find(control);
    if (found == controls_.end()) {
        ADD_FAILURE() << "no control " << control << " in the dialog";
        return fallback_state();
    }
    return found->second;
}

dialog_control_state& scripted_controls::state(int control) {
    auto found = controls_.find(control);
    if (found == controls_.end()) {
        ADD_FAILURE() << "no control " << control << " in the dialog";
        return fallback_state();
    }
    return found->second;
}

std::string scripted_controls::text(int control) const {
    auto found = controls_.find(control);
    if (found == controls_.end()) return {};
    const dialog_control_state& s = found->second;
    // The limit is applied on reading, because set_text stores the whole string. With limit 3,
    // "abcde" reads as "abc", and raising the limit later shows the rest.
    if (s.type == dialog_control::edit) return cut(s.text, s.limit);
    if (is_combo(s)) {
        // A selected entry is returned whole; the limit applies only to typed text.
        if (s.selected >= 0 && s.selected < static_cast<int>(s.items.size())) return s.items[s.selected];
        return cut(s.text, s.limit);
    }
    return s.text;
}

void scripted_controls::set_text(int control, const std::string& text) {
    dialog_control_state& s = touch(control);
    s.text = text;
    if (is_combo(s)) s.selected = -1;
}

void scripted_controls::set_text_limit(int control, int characters) {
    // Zero or a negative count restores the default, which also keeps a negative length away from
    // cut.
    touch(control).limit = characters > 0 ? characters : default_edit_limit;
}

bool scripted_controls::checked(int control) const {
    auto found = controls_.find(control);
    return found != controls_.end() && found->second.checked;
}

void scripted_controls::set_checked(int control, bool on) { touch(control).checked = on; }

void scripted_controls::select_radio(int first, int last, int control) {
    for (int id = first; id <= last; ++id) {
        // The has-it check matters: indexing the map with a missing id would add a control the
        // template lacks. Ids in the range are not checked for type or group.
        if (controls_.count(id)) controls_[id].checked = id == control;
    }
}

void scripted_controls::set_enabled(int control, bool on) { touch(control).enabled = on; }

void scripted_controls::set_scroll_range(int control, int low, int high) {
    dialog_control_state& s = touch(control);
    s.low = low;
    s.high = high;
    // The bounds may be given in reverse, and std::clamp needs them ordered, hence min and max.
    // With low 100 and high 0, a position of 150 becomes 100.
    s.position = std::clamp(s.position, std::min(low, high), std::max(low, high));
}

void scripted_controls::set_scroll_position(int control, int position) {
    dialog_control_state& s = touch(control);
    s.position = std::clamp(position, std::min(s.low, s.high), std::max(s.low, s.high));
}

int scripted_controls::scroll_position(int control) const {
    auto found = controls_.find(control);
    return found == controls_.end() ? 0 : found->second.position;
}

void scripted_controls::clear_items(int control) {
    dialog_control_state& s = touch(control);
    s.items.clear();
    s.selected = -1;
    if (is_combo(s)) s.text.clear();
}

void scripted_controls::add_item(int control, const std::string& item) { touch(control).items.push_back(item); }

void scripted_controls::select_item(int control, int index) {
    dialog_control_state& s = touch(control);
    // An index outside the list means no selection, so index 3 of 3 items gives -1.
    s.selected = index >= 0 && index < static_cast<int>(s.items.size()) ? index : -1;
    // A combo box's line shows the entry chosen, and nothing when none is.
    if (is_combo(s)) s.text = s.selected >= 0 ? s.items[s.selected] : std::string();
}

int scripted_controls::selected_item(int control) const {
    auto found = controls_.find(control);
    return found == controls_.end() ? -1 : found->second.selected;
}

void scripted_controls::set_focus(int control) {
    touch(control);
    // The focus is recorded even if the control is unknown; touch only adds the note.
    focus_ = control;
    focus_history_.push_back(control);
}

void scripted_controls::end_dialog(int result) {
    // The first result stands: after end_dialog(1), a later end_dialog(2) changes nothing.
    if (ended_) return;
    ended_ = true;
    result_ = result;
}

bool scripted_dialog_host::play(scripted_controls& controls, dialog_handler& handler, const dialog_step& step,
                                std::vector<std::string>& refused) {
    if (step.action) {
        step.action(controls);
        return true;
    }
    const std::string& s = step.command;
    // Both refusals make play return false, but a missing control fails the test whereas a
    // disabled one is added to `refused`.
    auto needs = [&](int control) {
        if (!controls.has(control)) {
            ADD_FAILURE() << "step \"" << s << "\" names control " << control << ", which the dialog lacks";
            return false;
        }
        if (!controls.enabled(control)) {
            refused.push_back(s);
            return false;
        }
        return true;
    };

    if (s == "cancel") {
        // Sent without a needs check, so cancel works in a template with no control 2, or with
        // that control disabled. "press 2" would be checked.
        handler.on_command(controls, scripted_cancel_command);
        return true;
    }
    std::string word, rest;
    {
        // Only the first space splits the step, so further spaces stay in `rest` and typed text
        // keeps them.
        const auto space = s.find(' ');
        word = s.substr(0, space);
        rest = space == std::string::npos ? std::string() : s.substr(space + 1);
    }
    int control = 0;
    if (word == "type") {
        std::string text;
        if (!parse_in(rest, text, control)) {
            ADD_FAILURE() << "cannot read step \"" << s << "\"";
            return false;
        }
        if (!needs(control)) return false;
        dialog_control_state& st = controls.state(control);
        if (st.type == dialog_control::drop_down_list) {
            ADD_FAILURE() << "step \"" << s << "\": a drop-down list has no line to type in";
            return false;
        }
        // Typed text is cut when stored, unlike set_text, so raising the limit later does not
        // bring the tail back. Typing changes the model without notifying the handler.
        st.text = cut(text, st.limit);
        // Typing in a combo box's line leaves no entry selected.
        if (is_combo(st)) st.selected = -1;
        return true;
    }
    if (word == "press" || word == "check" || word == "uncheck") {
        if (!parse_int(rest, control)) {
            ADD_FAILURE() << "cannot read step \"" << s << "\"";
            return false;
        }
        if (!needs(control)) return false;
        // A press leaves the checked state alone, even on a check box; the handler has to change
        // it.
        if (word != "press") {
            dialog_control_state& st = controls.state(control);
            const bool on = word == "check";
            if (st.type == dialog_control::radio_button && on) {
                const int group = st.group;
                // If 10, 11 and 12 share a group, "check 11" sets 11 and clears 10 and 12. Calling
                // set_checked inside the loop is valid because these ids exist, so the map gains
                // no entries while it is walked.
                for (const auto& [id, other] : controls.all()) {
                    if (other.type == dialog_control::radio_button && other.group == group) {
                        controls.set_checked(id, id == control);
                    }
                }
            } else {
                st.checked = on;
            }
        }
        handler.on_command(controls, control);
        return true;
    }
    if (word == "select") {
        std::string index_text;
        int index = 0;
        if (!parse_in(rest, index_text, control) || !parse_int(index_text, index)) {
            ADD_FAILURE() << "cannot read step \"" << s << "\"";
            return false;
        }
        if (!needs(control)) return false;
        // An index beyond the list clears the selection, and the handler is still told.
        controls.select_item(control, index);
        handler.on_command(controls, control);
        return true;
    }
    if (word == "scroll") {
        std::istringstream in(rest);
        std::string action;
        in >> control >> action;
        int thumb = 0;
        // The thumb value is optional. Without it the handler gets the current position, and the
        // model moves only if the handler sets a new one.
        const bool has_thumb = static_cast<bool>(in >> thumb);
        // This lookup also catches an unreadable control number: the failed read leaves `action`
        // empty, which is not in the table.
        auto found = scroll_actions.find(action);
        if (found == scroll_actions.end()) {
            ADD_FAILURE() << "cannot read step \"" << s << "\"";
            return false;
        }
        if (!needs(control)) return false;
        handler.on_scroll(controls, control, found->second, has_thumb ? thumb : controls.scroll_position(control));
        return true;
    }
    ADD_FAILURE() << "cannot read step \"" << s << "\"";
    return false;
}

void scripted_dialog_host::expect(const std::string& name, dialog_script script) {
    scripts_.push_back({name, std::move(script)});
}

int scripted_dialog_host::run_modal(const dialog_template& t, dialog_handler& handler) {
    dialog_run run;
    run.name = t.name;
    run.caption = t.caption;
    dialog_script script;
    if (!scripts_.empty()) {
        run.scripted = true;
        // A wrong name fails the test, but the script is still used up and played on the dialog
        // that opened.
        if (!scripts_.front().name.empty() && scripts_.front().name != t.name) {
            ADD_FAILURE() << "dialog \"" << t.name << "\" opened where \"" << scripts_.front().name << "\" was expected";
        }
        // The script leaves the queue before the handler runs, so a dialog opened from within this
        // one takes the next script.
        script = std::move(scripts_.front().script);
        scripts_.pop_front();
    } else {
        ++unscripted_;
    }

    scripted_controls controls(t);
    handler.on_init(controls);
    for (const dialog_step& step : script) {
        // Checked before each step, so a dialog ended in on_init plays none. A refused step does
        // not stop the script.
        if (controls.ended()) break;
        play(controls, handler, step, run.refused_steps);
    }
    if (!controls.ended()) handler.on_command(controls, scripted_cancel_command);
    run.ended_by_handler = controls.ended();
    run.result = controls.ended() ? controls.result() : scripted_cancel_command;
    run.controls = controls.all();
    run.unknown_controls = controls.unknown_controls();
    // Stored at closing time, so a nested dialog comes before the one that opened it.
    runs_.push_back(run);
    return run.result;
}

void scripted_dialog_host::show_modeless(const dialog_template& t, dialog_handler& handler) {
    close_modeless();
    modeless_ = std::make_unique<scripted_controls>(t);
    // Only the address is kept, so the handler must outlive its use by the modeless dialog. It is
    // set before on_init, while the host already counts the dialog as open.
    modeless_handler_ = &handler;
    modeless_name_ = t.name;
    handler.on_init(*modeless_);
}

void scripted_dialog_host::play_on_modeless(const dialog_script& script) {
    if (!modeless_open()) {
        ADD_FAILURE() << "no modeless dialog is open";
        return;
    }
    std::vector<std::string> refused;
    for (const dialog_step& step : script) {
        // A step may end the dialog. Its model then remains readable through modeless() until
        // close_modeless or the next show_modeless.
        if (!modeless_open()) break;
        play(*modeless_, *modeless_handler_, step, refused);
    }
}

void scripted_dialog_host::close_modeless() {
    modeless_.reset();
    modeless_handler_ = nullptr;
}

}  // namespace tessaly
