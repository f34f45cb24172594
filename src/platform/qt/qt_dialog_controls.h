// A QDialog built from a dialog_template, with its controls reachable by number. The controls
// behave as the dialog handlers expect: clicking a button, check box or radio button reports
// the control's number; scroll bars report scroll actions and only move when the handler moves
// them; Escape and the close button report control 2, the cancel number, and the dialog stays
// open until the handler ends it (a dialog with nothing to cancel simply ignores it).
//
// Keyboard: the template's control order is the tab order. Texts, frames and icons take no
// focus; a run of neighbouring radio buttons is one stop (its selected button), and the arrow
// keys select within the run. The first control that takes input (not a push button) has the
// focus when the dialog opens, unless the handler gave it elsewhere. Enter presses the
// template's default push button, or the push button that has the focus. Combo boxes are
// editable (qt_combo_box.h); a combo box with its list and edit line is one tab stop.
#pragma once

#include <QDialog>
#include <functional>
#include <map>
#include <vector>

#include "platform/dialog_host.h"
#include "platform/dialog_types.h"

namespace tessaly {

class qt_dialog : public QDialog, public dialog_controls {
public:
    qt_dialog(const dialog_template& t, dialog_handler& handler, QWidget* parent);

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

    bool ended() const { return ended_; }
    int end_result() const { return result_; }
    // Called once the dialog has been ended (the modeless host forgets it then).
    void set_on_end(std::function<void()> on_end) { on_end_ = std::move(on_end); }

    QWidget* control_widget(int control) const;
    // Dialog units to pixels in this dialog's font.
    QRect to_pixels(int x, int y, int cx, int cy) const;

    // Gives the focus to the first input control unless the handler has chosen one; the host
    // calls it once the handler has set the dialog up, so a radio run offers its selection.
    void focus_first_input();

    void reject() override;

protected:
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build(const dialog_template& t);
    QWidget* make_control(const dialog_control& c);
    void click_radio(int control);
    void report(int control);
    // The widget that takes the focus for a tab stop (null when none of it can).
    QWidget* stop_widget(const std::vector<QWidget*>& stop) const;
    int stop_of(const QWidget* w) const;
    bool select_in_run(QWidget* radio, bool forward);

    dialog_handler& handler_;
    std::map<int, QWidget*> controls_;
    // Radio buttons in template order, split into runs of neighbours: clicking one clears
    // the others of its run.
    std::map<int, int> radio_group_;
    std::vector<int> radio_order_;
    // Tab stops in template order; a radio run is one stop of several widgets.
    std::vector<std::vector<QWidget*>> stops_;
    QWidget* initial_focus_ = nullptr;
    int base_x_ = 6;
    int base_y_ = 13;
    bool ended_ = false;
    int result_ = 0;
    std::function<void()> on_end_;
};

}  // namespace tessaly
