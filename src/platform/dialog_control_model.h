// The controls of a template-built dialog without a window: what each one holds and how it
// answers its handler and its user, as the Qt host's widgets do. The hosts that play dialogs
// from a test script or from fuzz input keep their dialogs in this model, so that what they
// play is the dialog the program shows.
//
// Control numbers: 0 and -1 name no control (the template's unnamed texts and frames), and of
// two controls with one number only the first can be reached. A number the dialog lacks
// reads as an empty, unchecked, unselected control and takes nothing; setting it is noted.
//
// Per kind:
//   edit             text cut to its limit as it is set or typed; lowering the limit cuts the
//                    text held, raising it brings nothing back.
//   combo boxes      a line (none in the drop-down list) and entries. text() is the selected
//                    entry, else the line. set_text and typing leave nothing selected; choosing
//                    or selecting an entry puts it in the line; selecting no entry, or clearing
//                    the entries, empties the line; adding entries selects nothing.
//   list box         entries and a selection; no text.
//   check box, radio button  checked or not. A user's click on a radio button checks it and
//                    clears the other radio buttons next to it in the template (its run).
//   push button      a text; never checked.
//   static texts     the text without its "&" marks.
//   scroll bar       range low..high (a high below low is low) and a position kept inside it;
//                    the position moves only when the handler sets it. Starts at 0..0.
//   any control      enabled or not.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/dialog_host.h"
#include "platform/dialog_types.h"

namespace tessaly {

// Whether a template's control number names a control the handler can reach.
constexpr bool addressable_control(int id) { return id != 0 && id != -1; }

// The radio buttons of `t`, each with the number of its run of neighbours (from 1).
std::map<int, int> radio_runs(const dialog_template& t);

struct dialog_control_state {
    dialog_control::kind type = dialog_control::static_text;
    std::string text;
    int limit = default_text_limit;
    bool checked = false;
    bool enabled = true;
    int low = 0, high = 0, position = 0;
    std::vector<std::string> items;
    int selected = -1;
    int group = 0;  // radio buttons: neighbours share a number
};

bool has_line(dialog_control::kind k);   // edit boxes and combo boxes one can type in
bool has_items(dialog_control::kind k);  // list boxes and every combo box
bool is_scroll_bar(dialog_control::kind k);
bool is_push_button(dialog_control::kind k);

class dialog_control_model : public dialog_controls {
public:
    explicit dialog_control_model(const dialog_template& t);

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

    // What a user does. Each returns whether the control reports itself to the handler; the
    // host checks first that the control exists and is enabled.
    // Replaces the text of an edit box or a combo box's line, as typing over it does.
    bool type_text(int control, const std::string& text);
    // A click: a check box toggles, a radio button takes its run's selection.
    bool click(int control);
    // Sets a check box, or checks a radio button as a click does; a user cannot uncheck a
    // radio button, so that is refused.
    bool set_check(int control, bool on);
    // Chooses entry `index` of a list or combo box; there is no choosing an entry it lacks.
    bool choose_item(int control, int index);

    bool has(int control) const { return controls_.count(control) != 0; }
    bool enabled(int control) const;
    const dialog_control_state* find(int control) const;
    dialog_control_state* find(int control);
    const std::map<int, dialog_control_state>& all() const { return controls_; }
    int focus() const { return focus_; }
    const std::vector<int>& focus_history() const { return focus_history_; }
    bool ended() const { return ended_; }
    int result() const { return result_; }
    // Controls the handler set that the template does not have.
    const std::vector<int>& unknown_controls() const { return unknown_; }

private:
    dialog_control_state* touch(int control);

    std::map<int, dialog_control_state> controls_;
    std::vector<int> unknown_;
    int focus_ = 0;
    std::vector<int> focus_history_;
    bool ended_ = false;
    int result_ = 0;
};

}  // namespace tessaly
