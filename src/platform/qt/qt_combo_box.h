// The combo box control of a dialog: an edit line to type in and a list of entries to choose
// from, the list either dropping down under the line or shown below it at all times.
//
// The selection and the typed text are one state, as the handlers read it: choosing an entry
// (a click, the arrow keys, the drop-down list) selects it, puts its text in the line and
// reports the control; typing in the line, or set_text, leaves nothing selected. text() is
// the selected entry's text, else the line's text cut to the limit. Adding entries selects
// nothing; clearing them, or selecting no entry, also empties the line.
//
// Keys: the line keeps the focus. In the drop-down kind Up and Down step through the entries
// and Alt+Down opens the list; in the listed kind Up, Down, Page Up and Page Down move the
// selection in the list below. Enter and Escape go on to the dialog (its default button, its
// cancel).
#pragma once

#include <QWidget>
#include <functional>

class QComboBox;
class QLineEdit;
class QListWidget;

namespace tessaly {

class dialog_combo_box : public QWidget {
    Q_OBJECT

public:
    // drop_down_list: a drop-down without a line to type in; text() is the chosen entry.
    enum class list_kind { drop_down, always_shown, drop_down_list };

    // `on_choice` is called when the user chooses an entry, not when the handler selects one.
    dialog_combo_box(list_kind kind, QWidget* parent, std::function<void()> on_choice);

    // Places the control in `area`, which holds the line and the list under it: the list
    // shown below takes what the line leaves, the dropped-down list as many entries as fit.
    void place(const QRect& area);

    QString text() const;
    void set_text(const QString& text);
    void set_text_limit(int characters);
    void clear_items();
    void add_item(const QString& item);
    // An index with no entry selects nothing.
    void select_item(int index);
    int selected_item() const;
    int count() const;

    list_kind kind() const { return kind_; }
    QLineEdit* line() const { return line_; }  // null for the drop-down list
    // The drop-down kind's combo box, or the listed kind's list (the other one is null).
    QComboBox* drop_down() const { return combo_; }
    QListWidget* list() const { return list_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose(int index);
    void typed();
    void show_selection(int index);

    list_kind kind_;
    std::function<void()> on_choice_;
    QComboBox* combo_ = nullptr;
    QListWidget* list_ = nullptr;
    QLineEdit* line_ = nullptr;
    int selected_ = -1;
};

}  // namespace tessaly
