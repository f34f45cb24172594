// Dialogs run from test scripts. Each run_modal takes the next queued script, builds an
// in-memory model of the template's controls, calls the handler's on_init and then plays the
// steps against the handler, as a user would:
//   "type TEXT in N"        replaces the text of edit or combo box N (cut to its length
//                           limit); in a combo box it leaves no entry selected
//   "press N"               clicks control N (reports N to the handler)
//   "check N", "uncheck N"  sets check box or radio button N, then reports N; a radio button
//                           clears the other radio buttons next to it in the template
//   "select I in N"         selects item I (0-based) of combo or list box N, then reports N
//   "scroll N ACTION [T]"   scroll bar N: line_up, line_down, page_up, page_down,
//                           thumb_track T, thumb_position T, end_scroll
//   "cancel"                Escape or the close button: reports control 2
// A step may also be a function, to look at or change the controls in the middle.
// Steps stop when the handler ends the dialog. A script that runs out first is followed by
// "cancel"; a dialog still open after that returns 2 and is marked as not ended.
// Both kinds of combo box behave alike: text() is the selected entry, else the typed text cut
// to the limit; set_text sets the typed text and, as typing does, leaves no entry selected;
// selecting an entry puts its text in the line, and selecting none or clearing the entries
// empties it; adding entries selects nothing.
// A step on a disabled control is refused (recorded, nothing reported); a malformed step or
// one naming a control the template lacks fails the running test.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/dialog_host.h"
#include "resources/dialog_types.h"

namespace tessaly {

inline constexpr int scripted_cancel_command = 2;
inline constexpr int default_edit_limit = 30000;

struct dialog_control_state {
    dialog_control::kind type = dialog_control::static_text;
    std::string text;
    int limit = default_edit_limit;
    bool checked = false;
    bool enabled = true;
    int low = 0, high = 0, position = 0;
    std::vector<std::string> items;
    int selected = -1;
    int group = 0;  // radio buttons: neighbours share a number
};

class scripted_controls : public dialog_controls {
public:
    explicit scripted_controls(const dialog_template& t);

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
    void set_focus(int control) override;
    void end_dialog(int result) override;

    bool has(int control) const { return controls_.count(control) != 0; }
    const dialog_control_state& state(int control) const;
    dialog_control_state& state(int control);
    const std::map<int, dialog_control_state>& all() const { return controls_; }
    bool enabled(int control) const { return has(control) && controls_.at(control).enabled; }
    const std::vector<std::string>& items(int control) const { return state(control).items; }
    int focus() const { return focus_; }
    const std::vector<int>& focus_history() const { return focus_history_; }
    bool ended() const { return ended_; }
    int result() const { return result_; }
    // Controls the handler touched that the template does not have.
    const std::vector<int>& unknown_controls() const { return unknown_; }

private:
    dialog_control_state& touch(int control);
    std::map<int, dialog_control_state> controls_;
    std::vector<int> unknown_;
    int focus_ = 0;
    std::vector<int> focus_history_;
    bool ended_ = false;
    int result_ = 0;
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
