/*
 * Drives dialog handlers from the steps a test writes. run_modal takes a script from the queue,
 * builds the controls and hands the steps one by one to play(), which acts on the control and, for
 * most steps, then calls the handler. A modeless dialog keeps its controls in the host between
 * calls, and play_on_modeless sends steps to them through the same play().
 */
#include "support/scripted_dialog_host.h"

#include <gtest/gtest.h>

#include <sstream>
#include <utility>

namespace tessaly {

namespace {

// The number must use up the whole string: "12" is accepted, while "12x", "12 " and an empty
// string are not.
bool parse_int(const std::string& s, int& out) {
    std::istringstream in(s);
    in >> out;
    return !in.fail() && in.eof();
}

// "type TEXT in N": the text is everything between "type " and the last " in ".
bool parse_in(const std::string& body, std::string& what, int& control) {
    // Searching from the end lets the text hold " in " itself: "made in Rome in 5" gives "made in
    // Rome" and control 5. The 4 below is the length of " in ".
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

// Gives state() something to refer to after a failed lookup. The one static object is reset on
// each call, so what a test wrote into it does not show up in the next failed lookup.
dialog_control_state& fallback_state() {
    static dialog_control_state none;
    none = dialog_control_state{};
    return none;
}

}  // namespace

const dialog_control_state& scripted_controls::state(int control) const {
    if (const dialog_control_state* s = find(control)) return *s;
    ADD_FAILURE() << "no control " << control << " in the dialog";
    return fallback_state();
}

dialog_control_state& scripted_controls::state(int control) {
    if (dialog_control_state* s = find(control)) return *s;
    ADD_FAILURE() << "no control " << control << " in the dialog";
    return fallback_state();
}

bool scripted_dialog_host::play(scripted_controls& controls, dialog_handler& handler, const dialog_step& step,
                                std::vector<std::string>& refused) {
    if (step.action) {
        step.action(controls);
        return true;
    }
    const std::string& s = step.command;
    // Tells a mistake in the test from a refusal: a missing control fails the test, a disabled one
    // only adds the step to `refused`. Either way the step stops before the handler is called.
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

    // This and the next helper return false so that a branch can report the failure and leave in
    // one statement.
    auto unreadable = [&] {
        ADD_FAILURE() << "cannot read step \"" << s << "\"";
        return false;
    };
    auto impossible = [&] {
        ADD_FAILURE() << "step \"" << s << "\" is nothing a user can do in that control";
        return false;
    };

    if (s == "cancel") {
        handler.on_command(controls, dialog_cancel_command);
        return true;
    }
    std::string word, rest;
    {
        const auto space = s.find(' ');
        // Without a space, substr(0, npos) takes the whole step as the word and `rest` is empty,
        // so a bare "press" ends as unreadable.
        word = s.substr(0, space);
        rest = space == std::string::npos ? std::string() : s.substr(space + 1);
    }
    int control = 0;
    if (word == "type") {
        std::string text;
        if (!parse_in(rest, text, control)) return unreadable();
        if (!needs(control)) return false;
        // Typing changes the control without a call to on_command from here, unlike the press,
        // check and select steps.
        if (!controls.type_text(control, text)) return impossible();
        return true;
    }
    if (word == "press" || word == "check" || word == "uncheck") {
        if (!parse_int(rest, control)) return unreadable();
        if (!needs(control)) return false;
        // The control changes before on_command is called, so the handler finds the new state when
        // it reads the control.
        const bool reports = word == "press" ? controls.click(control) : controls.set_check(control, word == "check");
        if (!reports) return impossible();
        handler.on_command(controls, control);
        return true;
    }
    if (word == "select") {
        std::string index_text;
        int index = 0;
        // "select 2 in 7" is split into index_text "2" and control 7, and index_text is then
        // parsed to the index 2.
        if (!parse_in(rest, index_text, control) || !parse_int(index_text, index)) return unreadable();
        if (!needs(control)) return false;
        if (!controls.choose_item(control, index)) return impossible();
        handler.on_command(controls, control);
        return true;
    }
    if (word == "scroll") {
        std::istringstream in(rest);
        std::string action;
        in >> control >> action;
        int thumb = 0;
        const bool has_thumb = static_cast<bool>(in >> thumb);
        auto found = scroll_actions.find(action);
        // An unreadable control number ends here too: the stream has failed, so `action` stays
        // empty and is not in the map.
        if (found == scroll_actions.end()) return unreadable();
        if (!needs(control)) return false;
        if (!is_scroll_bar(controls.state(control).type)) return impossible();
        // Without a thumb value the bar's present position is passed. The position is not changed
        // here; that is left to the handler.
        handler.on_scroll(controls, control, found->second, has_thumb ? thumb : controls.scroll_position(control));
        return true;
    }
    return unreadable();
}

void scripted_dialog_host::fail_unused_scripts() const {
    for (const queued& q : scripts_) {
        ADD_FAILURE() << "scripted dialog \"" << q.name << "\" never opened";
    }
}

scripted_dialog_host::~scripted_dialog_host() { fail_unused_scripts(); }

scripted_dialog_host& scripted_dialog_host::operator=(scripted_dialog_host&& other) noexcept {
    fail_unused_scripts();
    // The exchange leaves the other host's queue empty, so its destructor does not report the
    // scripts that moved here as unused.
    scripts_ = std::exchange(other.scripts_, {});
    runs_ = std::move(other.runs_);
    unscripted_ = other.unscripted_;
    modeless_ = std::move(other.modeless_);
    modeless_handler_ = std::exchange(other.modeless_handler_, nullptr);
    modeless_name_ = std::move(other.modeless_name_);
    return *this;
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
        // A script with the wrong name is still played and removed, so the scripts after it stay
        // in step with later dialogs.
        if (!scripts_.front().name.empty() && scripts_.front().name != t.name) {
            ADD_FAILURE() << "dialog \"" << t.name << "\" opened where \"" << scripts_.front().name
                          << "\" was expected";
        }
        script = std::move(scripts_.front().script);
        // Removed before on_init and the steps run, so a dialog that the handler opens from inside
        // this one takes the next script.
        scripts_.pop_front();
    } else {
        ++unscripted_;
        ADD_FAILURE() << "unscripted dialog \"" << t.name << "\"";
    }

    scripted_controls controls(t);
    handler.on_init(controls);
    for (const dialog_step& step : script) {
        // Checked before each step because on_init may already have ended the dialog, as may any
        // step.
        if (controls.ended()) break;
        play(controls, handler, step, run.refused_steps);
    }
    if (!controls.ended()) handler.on_command(controls, dialog_cancel_command);
    run.ended_by_handler = controls.ended();
    run.result = controls.ended() ? controls.result() : dialog_cancel_command;
    run.controls = controls.all();
    run.unknown_controls = controls.unknown_controls();
    // Recorded only at the close, so a dialog opened from within this one comes before it in
    // runs().
    runs_.push_back(run);
    return run.result;
}

void scripted_dialog_host::show_modeless(const dialog_template& t, dialog_handler& handler) {
    close_modeless();
    modeless_ = std::make_unique<scripted_controls>(t);
    // Only a pointer is kept, so the handler must outlive its use by the modeless dialog.
    modeless_handler_ = &handler;
    modeless_name_ = t.name;
    handler.on_init(*modeless_);
}

void scripted_dialog_host::play_on_modeless(const dialog_script& script) {
    if (!modeless_open()) {
        ADD_FAILURE() << "no modeless dialog is open";
        return;
    }
    // Refused steps are collected for play() but not kept, unlike those of a modal run.
    std::vector<std::string> refused;
    for (const dialog_step& step : script) {
        if (!modeless_open()) break;
        play(*modeless_, *modeless_handler_, step, refused);
    }
}

// modeless_name_ is left as it was, so a test can still ask which dialog was shown last.
void scripted_dialog_host::close_modeless() {
    modeless_.reset();
    modeless_handler_ = nullptr;
}

}  // namespace tessaly
