/*
 * Builds a dialog's widgets from a template and connects them to a handler that knows them by
 * number. User actions reach the handler through report(), or through on_scroll for scroll bars,
 * until end_dialog() sets ended_. Keyboard focus moves over stops_, in template order, where
 * neighbouring radio buttons share one stop: Tab goes from stop to stop, the arrow keys move
 * inside one. The handler reads and changes controls by id; each such call finds the widget, acts
 * according to its type, and has no effect or gives an empty answer when the id or type does not
 * fit.
 */
#include "platform/qt/qt_dialog_controls.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <algorithm>
#include <cmath>

#include "platform/control_text.h"
#include "platform/dialog_control_model.h"
#include "platform/qt/qt_combo_box.h"
#include "platform/qt/qt_scroll_bar.h"
#include "platform/qt/qt_strings.h"

namespace tessaly {

namespace {

// Gives null for a null widget as well as for another type, so the result of control_widget() can
// be passed in unchecked.
template <typename T>
T* as(QWidget* w) {
    return qobject_cast<T*>(w);
}

// Controls that only show something never take the focus.
bool takes_focus(dialog_control::kind kind) {
    switch (kind) {
        case dialog_control::static_text:
        case dialog_control::static_text_centred:
        case dialog_control::group_box:
        case dialog_control::icon:
            return false;
        default:
            return true;
    }
}

// isVisibleTo, unlike isVisible, is already true for a control whose dialog has not been shown
// yet, which lets the first focus be chosen before the window appears.
bool can_take_focus(const QWidget* w, const QWidget* dialog) { return w->isEnabled() && w->isVisibleTo(dialog); }

}  // namespace

qt_dialog::qt_dialog(const dialog_template& t, dialog_handler& handler, QWidget* parent)
    : QDialog(parent), handler_(handler) {
    build(t);
}

QRect qt_dialog::to_pixels(int x, int y, int cx, int cy) const {
    // A dialog unit is a quarter of the average character width across and an eighth of the
    // character height down.
    auto px = [](int units, int base, int per) { return static_cast<int>(std::lround(units * base / double(per))); };
    // With bases of 7 and 16, a button of 50 by 14 units becomes 50 * 7 / 4 = 87.5, rounded to 88,
    // by 14 * 16 / 8 = 28 pixels.
    return QRect(px(x, base_x_, 4), px(y, base_y_, 8), px(cx, base_x_, 4), px(cy, base_y_, 8));
}

void qt_dialog::build(const dialog_template& t) {
    setWindowTitle(to_qstring(t.caption));
    setObjectName(to_qstring(t.name));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    const QFontMetrics fm(font());
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The alphabet has 52 letters, so dividing by 26 gives twice the average width, and adding 1
    // before halving rounds it to the nearest pixel: 390 / 26 = 15, then 16 / 2 = 8. Both bases
    // must be set before the first to_pixels call, and are kept at 1 or more so that nothing
    // shrinks to zero.
    base_x_ = std::max(1, (fm.horizontalAdvance(alphabet) / 26 + 1) / 2);
    base_y_ = std::max(1, fm.height());
    const QRect size = to_pixels(0, 0, t.cx, t.cy);
    setFixedSize(size.width(), size.height());

    radio_group_ = radio_runs(t);
    bool previous_was_radio = false;
    std::vector<QWidget*> group_boxes;
    for (const dialog_control& c : t.controls) {
        QWidget* w = make_control(c);
        if (!w) continue;
        if (c.type == dialog_control::group_box) group_boxes.push_back(w);
        const bool radio = c.type == dialog_control::radio_button;
        if (radio) {
            radio_order_.push_back(c.id);
            // The dialog sees a radio button's arrow keys before the button does; see eventFilter.
            w->installEventFilter(this);
        }
        // A radio button right after another joins its stop, and other focusable controls open a
        // new one: edit, radio, radio, button gives three stops. A label between two radio buttons
        // splits them, because it resets previous_was_radio.
        if (!takes_focus(c.type)) {
            w->setFocusPolicy(Qt::NoFocus);
        } else if (radio && previous_was_radio && !stops_.empty()) {
            stops_.back().push_back(w);
        } else {
            stops_.push_back({w});
        }
        previous_was_radio = radio;
        // Where two controls have the same id, emplace keeps the first. A control left out of the
        // map is still shown and can still take the focus, but calls by id do not find it.
        if (addressable_control(c.id)) controls_.emplace(c.id, w);
    }
    // Frames sit behind the controls they surround.
    for (QWidget* g : group_boxes) g->lower();
}

// Makes the widget as a child of the dialog, which therefore deletes it. Most kinds get their
// rectangle at the end; combo boxes and icons return early because they set a geometry of their
// own that must not be overwritten.
QWidget* qt_dialog::make_control(const dialog_control& c) {
    const QRect r = to_pixels(c.x, c.y, c.cx, c.cy);
    const QString text = to_qstring(c.text);
    const int id = c.id;
    QWidget* w = nullptr;
    switch (c.type) {
        case dialog_control::push_button:
        case dialog_control::default_push_button: {
            auto* b = new QPushButton(text, this);
            // Enter presses the push button that has the focus, else the default one.
            b->setAutoDefault(true);
            b->setDefault(c.type == dialog_control::default_push_button);
            connect(b, &QPushButton::clicked, this, [this, id] { report(id); });
            w = b;
            break;
        }
        case dialog_control::edit: {
            auto* e = new QLineEdit(text, this);
            e->setMaxLength(default_text_limit);
            w = e;
            break;
        }
        case dialog_control::static_text:
        case dialog_control::static_text_centred: {
            auto* l = new QLabel(to_qstring(without_mnemonics(c.text)), this);
            l->setWordWrap(true);
            const Qt::Alignment across =
                c.type == dialog_control::static_text_centred ? Qt::AlignHCenter : Qt::AlignLeft;
            l->setAlignment(across | Qt::AlignTop);
            w = l;
            break;
        }
        case dialog_control::check_box: {
            auto* b = new QCheckBox(text, this);
            // clicked comes after the box has changed, so the handler reads the new state.
            // setChecked does not send it, so set_checked() causes no report.
            connect(b, &QCheckBox::clicked, this, [this, id] { report(id); });
            w = b;
            break;
        }
        case dialog_control::radio_button: {
            auto* b = new QRadioButton(text, this);
            // Qt would otherwise treat all radio buttons of this dialog as one group, while a
            // template can hold several runs. With this off, clicking a selected button switches
            // it off, and click_radio() switches it back on as part of its run.
            b->setAutoExclusive(false);
            connect(b, &QRadioButton::clicked, this, [this, id] { click_radio(id); });
            w = b;
            break;
        }
        case dialog_control::group_box:
            w = new QGroupBox(text, this);
            break;
        case dialog_control::list_box: {
            auto* l = new QListWidget(this);
            connect(l, &QListWidget::itemClicked, this, [this, id] { report(id); });
            w = l;
            break;
        }
        case dialog_control::combo_box:
        case dialog_control::combo_box_listed:
        case dialog_control::drop_down_list: {
            const auto kind = c.type == dialog_control::combo_box        ? dialog_combo_box::list_kind::drop_down
                              : c.type == dialog_control::drop_down_list ? dialog_combo_box::list_kind::drop_down_list
                                                                         : dialog_combo_box::list_kind::always_shown;
            auto* b = new dialog_combo_box(kind, this, [this, id] { report(id); });
            // The template's height includes the list, dropped down or shown below.
            b->place(r);
            return b;
        }
        case dialog_control::scroll_bar_horizontal:
        case dialog_control::scroll_bar_vertical: {
            const Qt::Orientation across =
                c.type == dialog_control::scroll_bar_horizontal ? Qt::Horizontal : Qt::Vertical;
            w = new dialog_scroll_bar(across, this, [this, id](scroll_action action, int thumb) {
                if (!ended_) handler_.on_scroll(*this, id, action, thumb);
            });
            break;
        }
        case dialog_control::icon: {
            auto* l = new QLabel(this);
            // A square on the shorter side, but at least 32 pixels: 48 by 40 gives 40, and 20 by
            // 24 gives 32, which then reaches beyond the template's rectangle.
            const int side = std::max(32, std::min(r.width(), r.height()));
            l->setPixmap(QApplication::windowIcon().pixmap(side, side));
            w = l;
            l->setGeometry(r.x(), r.y(), side, side);
            return w;
        }
    }
    if (w) w->setGeometry(r);
    return w;
}

// Signals that still arrive once the dialog has ended, while it closes for instance, are dropped
// here.
void qt_dialog::report(int control) {
    if (ended_) return;
    handler_.on_command(*this, control);
}

// Selects the clicked button and clears the others of its run, leaving other runs alone. The
// report comes after, so the handler finds the run settled.
void qt_dialog::click_radio(int control) {
    auto group = radio_group_.find(control);
    for (int other : radio_order_) {
        auto run = radio_group_.find(other);
        if (group != radio_group_.end() && run != radio_group_.end() && run->second == group->second) {
            set_checked(other, other == control);
        }
    }
    report(control);
}

// Qt calls this for Escape and for closing the window. It only tells the handler, and the dialog
// stays open unless the handler calls end_dialog().
void qt_dialog::reject() { report(dialog_cancel_command); }

// Picks the widget that takes the focus when a stop is entered, or null when every widget in it is
// disabled or hidden.
QWidget* qt_dialog::stop_widget(const std::vector<QWidget*>& stop) const {
    QWidget* first = nullptr;
    for (QWidget* w : stop) {
        if (!can_take_focus(w, this)) continue;
        if (!first) first = w;
        // A radio run is entered at its selected button.
        if (auto* b = as<QAbstractButton>(w); b && b->isCheckable() && b->isChecked()) return w;
    }
    return first;
}

// The focus may be on a widget inside a control, such as the line of a combo box, while stops_
// holds the control itself, so the search climbs through the parents. Gives -1 for null or for a
// widget in no stop.
int qt_dialog::stop_of(const QWidget* w) const {
    for (; w && w != this; w = w->parentWidget()) {
        for (std::size_t i = 0; i < stops_.size(); ++i) {
            if (std::find(stops_[i].begin(), stops_[i].end(), w) != stops_[i].end()) return static_cast<int>(i);
        }
    }
    return -1;
}

// Qt calls this for Tab and Shift+Tab. Stops where nothing can take the focus are passed over.
bool qt_dialog::focusNextPrevChild(bool next) {
    const int n = static_cast<int>(stops_.size());
    if (n == 0) return QDialog::focusNextPrevChild(next);
    const int at = stop_of(focusWidget());
    for (int step = 1; step <= n; ++step) {
        // The second remainder keeps the index positive when going back: from stop 0 of 3, -1 % 3
        // is -1, and (-1 + 3) % 3 is 2. The last step returns to the starting stop. With no
        // current stop, the search starts at the first one going forward and at the last one going
        // back.
        const int i = at < 0 ? (next ? step - 1 : n - step) : ((at + (next ? step : -step)) % n + n) % n;
        if (QWidget* w = stop_widget(stops_[i])) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

// Moves from one radio button to the next usable one in its stop, wrapping at the ends: forward
// from the last of three is the first. False means there is no run to move in, and the key is left
// to Qt.
bool qt_dialog::select_in_run(QWidget* radio, bool forward) {
    const int at = stop_of(radio);
    if (at < 0) return false;
    const std::vector<QWidget*>& run = stops_[at];
    const int n = static_cast<int>(run.size());
    if (n < 2) return false;
    const int here = static_cast<int>(std::find(run.begin(), run.end(), radio) - run.begin());
    for (int step = 1; step < n; ++step) {
        QWidget* w = run[((here + (forward ? step : -step)) % n + n) % n];
        if (!can_take_focus(w, this)) continue;
        w->setFocus(Qt::TabFocusReason);
        // Moving onto a radio button selects it, as a click would.
        if (auto* b = as<QAbstractButton>(w); b && !b->isChecked()) b->click();
        return true;
    }
    // The key is used up even when no other button can take it, so the arrows do not carry the
    // focus out of the run.
    return true;
}

bool qt_dialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool back = key == Qt::Key_Up || key == Qt::Key_Left;
        const bool forward = key == Qt::Key_Down || key == Qt::Key_Right;
        if ((back || forward) && select_in_run(static_cast<QWidget*>(watched), forward)) return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Tries the first usable stop that is not a push button, then the default button, then whatever
// stop is usable. A control the handler has already picked with set_focus() is left in place.
void qt_dialog::focus_first_input() {
    if (initial_focus_) return;
    QWidget* chosen = nullptr;
    for (const std::vector<QWidget*>& stop : stops_) {
        // Looking at the front is enough, since only radio buttons share a stop.
        if (as<QPushButton>(stop.front())) continue;
        if ((chosen = stop_widget(stop))) break;
    }
    if (!chosen) {
        for (const std::vector<QWidget*>& stop : stops_) {
            auto* b = as<QPushButton>(stop.front());
            if (b && b->isDefault() && can_take_focus(b, this)) chosen = b;
        }
    }
    for (std::size_t i = 0; !chosen && i < stops_.size(); ++i) chosen = stop_widget(stops_[i]);
    if (!chosen) return;
    initial_focus_ = chosen;
    chosen->setFocus(Qt::OtherFocusReason);
    if (auto* e = as<QLineEdit>(chosen)) e->selectAll();
}

// A spontaneous show comes from the window system, as when a minimised window is restored, and
// must not pull the focus back from where the user left it.
void qt_dialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The focus chosen before the dialog was shown is taken now that its control can have it.
    if (initial_focus_ && !event->spontaneous()) initial_focus_->setFocus(Qt::OtherFocusReason);
}

QWidget* qt_dialog::control_widget(int control) const {
    auto found = controls_.find(control);
    return found == controls_.end() ? nullptr : found->second;
}

// Push buttons, check boxes and radio buttons are all read as QAbstractButton. List boxes and
// scroll bars have no text here and give an empty string.
std::string qt_dialog::text(int control) const {
    QWidget* w = control_widget(control);
    if (auto* e = as<QLineEdit>(w)) return to_std_string(e->text().left(e->maxLength()));
    if (auto* l = as<QLabel>(w)) return to_std_string(l->text());
    if (auto* b = as<QAbstractButton>(w)) return to_std_string(b->text());
    if (auto* g = as<QGroupBox>(w)) return to_std_string(g->title());
    if (auto* c = as<dialog_combo_box>(w)) return to_std_string(c->text());
    return {};
}

void qt_dialog::set_text(int control, const std::string& text) {
    QWidget* w = control_widget(control);
    const QString s = to_qstring(text);
    if (auto* e = as<QLineEdit>(w))
        e->setText(s);
    else if (auto* l = as<QLabel>(w))
        l->setText(to_qstring(without_mnemonics(text)));
    else if (auto* b = as<QAbstractButton>(w))
        b->setText(s);
    else if (auto* g = as<QGroupBox>(w))
        g->setTitle(s);
    else if (auto* c = as<dialog_combo_box>(w))
        c->set_text(s);
}

void qt_dialog::set_text_limit(int control, int characters) {
    QWidget* w = control_widget(control);
    // A limit of zero or less brings back the default. Lowering the limit also cuts text already
    // in the field.
    if (auto* e = as<QLineEdit>(w))
        e->setMaxLength(characters > 0 ? characters : default_text_limit);
    else if (auto* c = as<dialog_combo_box>(w))
        c->set_text_limit(characters);
}

bool qt_dialog::checked(int control) const {
    auto* b = as<QAbstractButton>(control_widget(control));
    return b && b->isChecked();
}

void qt_dialog::set_checked(int control, bool on) {
    if (auto* b = as<QAbstractButton>(control_widget(control))) b->setChecked(on);
}

// Goes by the range of ids, both ends included, and not by the runs click_radio() uses. Ids
// without a button are passed over, a control outside the range leaves the whole range cleared,
// and nothing is reported.
void qt_dialog::select_radio(int first, int last, int control) {
    for (int id = first; id <= last; ++id) set_checked(id, id == control);
}

void qt_dialog::set_enabled(int control, bool on) {
    if (QWidget* w = control_widget(control)) w->setEnabled(on);
}

void qt_dialog::set_scroll_range(int control, int low, int high) {
    if (auto* s = as<dialog_scroll_bar>(control_widget(control))) s->set_range(low, high);
}

void qt_dialog::set_scroll_position(int control, int position) {
    if (auto* s = as<dialog_scroll_bar>(control_widget(control))) s->set_position(position);
}

int qt_dialog::scroll_position(int control) const {
    auto* s = as<QScrollBar>(control_widget(control));
    return s ? s->value() : 0;
}

void qt_dialog::clear_items(int control) {
    QWidget* w = control_widget(control);
    if (auto* c = as<dialog_combo_box>(w))
        c->clear_items();
    else if (auto* l = as<QListWidget>(w))
        l->clear();
}

void qt_dialog::add_item(int control, const std::string& item) {
    QWidget* w = control_widget(control);
    if (auto* c = as<dialog_combo_box>(w))
        c->add_item(to_qstring(item));
    else if (auto* l = as<QListWidget>(w))
        l->addItem(to_qstring(item));
}

// Neither branch reports to the handler: the combo box calls back only for the user's choices, and
// a list box reports itemClicked, which setCurrentRow does not send.
void qt_dialog::select_item(int control, int index) {
    QWidget* w = control_widget(control);
    if (auto* c = as<dialog_combo_box>(w))
        c->select_item(index);
    else if (auto* l = as<QListWidget>(w))
        l->setCurrentRow(index);
}

int qt_dialog::selected_item(int control) const {
    QWidget* w = control_widget(control);
    if (auto* c = as<dialog_combo_box>(w)) return c->selected_item();
    if (auto* l = as<QListWidget>(w)) return l->currentRow();
    return -1;
}

void qt_dialog::set_focus(int control) {
    QWidget* w = control_widget(control);
    if (!w) return;
    // Remembered because a dialog not yet shown cannot give the focus: showEvent() repeats the
    // request, and focus_first_input() then makes no choice of its own.
    initial_focus_ = w;
    w->setFocus(Qt::OtherFocusReason);
    // A field handed back to the user for correction has its text selected for retyping.
    if (auto* e = as<QLineEdit>(w))
        e->selectAll();
    else if (auto* c = as<dialog_combo_box>(w); c && c->line())
        c->line()->selectAll();
}

// The first result stands and later calls are ignored. ended_ is set before done(), so signals
// sent during closing do not reach the handler.
void qt_dialog::end_dialog(int result) {
    if (ended_) return;
    ended_ = true;
    result_ = result;
    // A dialog ended before it was shown, and not modal, has nothing to close: its result is only
    // stored, and on_end_ runs all the same.
    if (isModal() || isVisible()) done(result);
    if (on_end_) on_end_();
}

}  // namespace tessaly
