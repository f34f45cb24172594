// A QDialog built from a dialog_template, with its controls reachable by number. The controls
// behave as the dialog handlers expect: clicking a button, check box or radio button reports
// the control's number; scroll bars only move when the handler moves them (except while the
// thumb is dragged); Escape and the close button report control 2, the cancel number, and the
// dialog stays open until the handler ends it.
#pragma once

#include <QDialog>
#include <functional>
#include <map>
#include <vector>

#include "platform/dialog_host.h"
#include "resources/dialog_types.h"

namespace tessaly {

// The number Escape and the close button report.
inline constexpr int dialog_cancel_command = 2;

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

    void reject() override;

private:
    void build(const dialog_template& t);
    QWidget* make_control(const dialog_control& c);
    void click_radio(int control);
    void report(int control);

    dialog_handler& handler_;
    std::map<int, QWidget*> controls_;
    // Radio buttons in template order, split into runs of neighbours: clicking one clears
    // the others of its run.
    std::map<int, int> radio_group_;
    std::vector<int> radio_order_;
    int base_x_ = 6;
    int base_y_ = 13;
    bool ended_ = false;
    int result_ = 0;
    std::function<void()> on_end_;
};

}  // namespace tessaly
