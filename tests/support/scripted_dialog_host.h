// Dialogs run from test scripts. Each run_modal takes the next queued script, builds an
// in-memory model of the template's controls, calls the handler's on_init and then plays the
// steps against the handler, as a user would:
//   "type TEXT in N"        replaces the text of edit or combo box N (cut to its length
//                           limit); in a combo box it leaves no entry selected
//   "press N"               clicks push button, check box or radio button N (a check box
//                           toggles, a radio button takes its run's selection), reports N
//   "check N", "uncheck N"  sets check box N, or checks radio button N as a click does, then
//                           reports N; no user can uncheck a radio button
//   "select I in N"         chooses entry I (0-based) of combo or list box N, then reports N
//   "scroll N ACTION [T]"   scroll bar N: line_up, line_down, page_up, page_down,
//                           thumb_track T, thumb_position T, end_scroll
//   "cancel"                Escape or the close button: reports control 2
// A step may also be a function, to look at or change the controls in the middle.
// Steps stop when the handler ends the dialog. A script that runs out first is followed by
// "cancel"; a dialog still open after that returns 2 and is marked as not ended.
// A dialog opened with no script queued is cancelled and fails the running test; so does a
// script still queued when the host is destroyed.
// The controls behave as the program's own (dialog_control_model.h).
// A step on a disabled control is refused (recorded, nothing reported); a malformed step, one
// naming a control the template lacks or one no user could take (typing in a drop-down list,
// choosing an entry the list lacks) fails the running test.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/dialog_control_model.h"
#include "platform/dialog_host.h"
#include "platform/dialog_types.h"

namespace tessaly {

// The dialog's controls as dialog_control_model keeps them; reading a control the dialog
// lacks through state() fails the running test.
class scripted_controls : public dialog_control_model {
public:
    explicit scripted_controls(const dialog_template& t) : dialog_control_model(t) {}

    const dialog_control_state& state(int control) const;
    dialog_control_state& state(int control);
    const std::vector<std::string>& items(int control) const { return state(control).items; }
};

struct dialog_step {
    dialog_step(const char* s) : command(s) {}
    dialog_step(std::string s) : command(std::move(s)) {}
    template <typename F, typename = std::enable_if_t<std::is_invocable_v<F&, scripted_controls&>>>
    dialog_step(F f) : action(std::move(f)) {}
    std::string command;
    std::function<void(scripted_controls&)> action;
};
using dialog_script = std::vector<dialog_step>;

struct dialog_run {
    std::string name;
    std::string caption;
    int result = 0;
    bool ended_by_handler = false;
    bool scripted = false;
    std::map<int, dialog_control_state> controls;  // as the dialog closed
    std::vector<std::string> refused_steps;
    std::vector<int> unknown_controls;
};

class scripted_dialog_host : public dialog_host {
public:
    scripted_dialog_host() = default;
    // Assigning a fresh host starts a test's next row over: what the old one left unused
    // fails the test first, as when it is destroyed.
    scripted_dialog_host& operator=(scripted_dialog_host&& other) noexcept;
    ~scripted_dialog_host() override;

    // The next run_modal plays `script`; an empty name accepts any dialog, else the dialog's
    // template name must match.
    void expect(const std::string& name, dialog_script script);

    int run_modal(const dialog_template& t, dialog_handler& handler) override;
    void show_modeless(const dialog_template& t, dialog_handler& handler) override;
    void close_modeless() override;

    // Plays steps on the modeless dialog while it is open.
    void play_on_modeless(const dialog_script& script);
    bool modeless_open() const { return modeless_ != nullptr && !modeless_->ended(); }
    scripted_controls* modeless() { return modeless_.get(); }
    const std::string& modeless_name() const { return modeless_name_; }

    const std::vector<dialog_run>& runs() const { return runs_; }
    const dialog_run& last_run() const { return runs_.back(); }
    int unscripted() const { return unscripted_; }
    int pending_scripts() const { return static_cast<int>(scripts_.size()); }

    // Plays one step on any controls and handler; returns false when it was refused.
    static bool play(scripted_controls& controls, dialog_handler& handler, const dialog_step& step,
                     std::vector<std::string>& refused);

private:
    void fail_unused_scripts() const;

    struct queued {
        std::string name;
        dialog_script script;
    };
    std::deque<queued> scripts_;
    std::vector<dialog_run> runs_;
    int unscripted_ = 0;
    std::unique_ptr<scripted_controls> modeless_;
    dialog_handler* modeless_handler_ = nullptr;
    std::string modeless_name_;
};

}  // namespace tessaly
