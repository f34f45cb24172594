/*
 * Keeps one index, selected_, in step with an edit line and with either a QComboBox or a
 * QListWidget. What the user picks goes through choose(), which stores the index, shows it and
 * then calls on_choice_; what the user types goes through typed(), which drops the index but keeps
 * the text. Calls from the dialog's handler change the same state without calling on_choice_. Both
 * paths display through show_selection(), which blocks the widget's signals so that a change made
 * here does not come back as a choice.
 */
#include "platform/qt/qt_combo_box.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <algorithm>

#include "platform/dialog_host.h"

namespace tessaly {

// The drop-down list returns early and leaves line_ null, so methods that touch the line test it
// first. The other two kinds go on to the shared set-up of the line at the end.
dialog_combo_box::dialog_combo_box(list_kind kind, QWidget* parent, std::function<void()> on_choice)
    : QWidget(parent), kind_(kind), on_choice_(std::move(on_choice)) {
    if (kind_ == list_kind::drop_down_list) {
        combo_ = new QComboBox(this);
        setFocusProxy(combo_);
        // QComboBox sends activated only for a choice by the user, even of the entry already
        // current, and not for setCurrentIndex.
        connect(combo_, &QComboBox::activated, this, [this](int index) { choose(index); });
        return;
    }
    if (kind_ == list_kind::drop_down) {
        combo_ = new QComboBox(this);
        combo_->setEditable(true);
        // A typed name stays what was typed: nothing is completed from the entries or added
        // to them behind the handler's back.
        combo_->setCompleter(nullptr);
        combo_->setInsertPolicy(QComboBox::NoInsert);
        line_ = combo_->lineEdit();
        // Nor does leaving the line select an entry that happens to read like the typed text:
        // what was typed stays typed until an entry is chosen.
        QObject::disconnect(line_, &QLineEdit::editingFinished, combo_, nullptr);
        setFocusProxy(combo_);
        connect(combo_, &QComboBox::activated, this, [this](int index) { choose(index); });
    } else {
        line_ = new QLineEdit(this);
        list_ = new QListWidget(this);
        list_->setSelectionMode(QAbstractItemView::SingleSelection);
        // The line keeps the focus and steers the list, so the pair is one tab stop.
        list_->setFocusPolicy(Qt::NoFocus);
        line_->installEventFilter(this);
        setFocusProxy(line_);
        connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
            if (row >= 0) choose(row);
        });
    }
    line_->setMaxLength(default_text_limit);
    // textEdited fires for the user's typing but not for setText, so putting an entry's text in
    // the line does not unselect that entry.
    connect(line_, &QLineEdit::textEdited, this, [this] { typed(); });
}

// A drop-down is only as tall as its line; the rest of the area just sets how many entries it
// opens with. With an area 100 high, a line of 24 and a font height of 16, that is (100 - 24) / 20
// = 3 entries, and never less than 1.
void dialog_combo_box::place(const QRect& area) {
    const int line_height = combo_ ? combo_->sizeHint().height() : line_->sizeHint().height();
    if (combo_) {
        setGeometry(area.x(), area.y(), area.width(), line_height);
        combo_->setGeometry(0, 0, area.width(), line_height);
        const int row = fontMetrics().height() + 4;
        combo_->setMaxVisibleItems(std::max(1, (area.height() - line_height) / row));
    } else {
        setGeometry(area);
        line_->setGeometry(0, 0, area.width(), line_height);
        list_->setGeometry(0, line_height, area.width(), std::max(0, area.height() - line_height));
    }
}

int dialog_combo_box::count() const { return combo_ ? combo_->count() : list_->count(); }

// A selected entry is read from the list itself, since the line cuts its copy at the length limit.
QString dialog_combo_box::text() const {
    if (selected_ >= 0 && selected_ < count()) {
        return combo_ ? combo_->itemText(selected_) : list_->item(selected_)->text();
    }
    if (!line_) return {};
    return line_->text().left(line_->maxLength());
}

void dialog_combo_box::set_text(const QString& text) {
    if (!line_) return;  // a drop-down list shows only its entries
    line_->setText(text);
    // setText sends no textEdited, so the selection is dropped by hand, after the new text is in
    // place for typed() to keep.
    typed();
}

void dialog_combo_box::set_text_limit(int characters) {
    if (line_) line_->setMaxLength(characters > 0 ? characters : default_text_limit);
}

void dialog_combo_box::clear_items() {
    selected_ = -1;
    if (combo_) {
        const QSignalBlocker quiet(combo_);
        combo_->clear();
    } else {
        const QSignalBlocker quiet(list_);
        list_->clear();
    }
    if (line_) line_->clear();
}

void dialog_combo_box::add_item(const QString& item) {
    if (list_) {
        list_->addItem(item);
        return;
    }
    // A combo box makes its first entry the current one; here adding selects nothing.
    const QSignalBlocker quiet(combo_);
    // The first entry added overwrites the line, and going back to index -1 empties it. With "abc"
    // typed, adding "Oak" shows "Oak", then nothing, and then "abc" is put back.
    const QString kept = line_ ? line_->text() : QString();
    combo_->addItem(item);
    if (selected_ < 0 && combo_->currentIndex() >= 0) {
        combo_->setCurrentIndex(-1);
        if (line_) line_->setText(kept);
    }
}

void dialog_combo_box::select_item(int index) {
    selected_ = index >= 0 && index < count() ? index : -1;
    show_selection(selected_);
    // Needed for the listed kind, where show_selection(-1) leaves the line as it is.
    if (selected_ < 0 && line_) line_->clear();
}

int dialog_combo_box::selected_item() const { return selected_; }

// An editable combo box writes the entry's text into its line by itself; for the listed kind it is
// done here. Without the blocker on the list, setCurrentRow would reach choose() and report a
// selection that the handler made.
void dialog_combo_box::show_selection(int index) {
    if (combo_) {
        const QSignalBlocker quiet(combo_);
        combo_->setCurrentIndex(index);
    } else {
        const QSignalBlocker quiet(list_);
        list_->setCurrentRow(index);
        if (index < 0) {
            list_->clearSelection();
        } else {
            list_->scrollToItem(list_->item(index));
            line_->setText(list_->item(index)->text());
        }
    }
}

void dialog_combo_box::choose(int index) {
    if (index < 0 || index >= count()) return;
    selected_ = index;
    show_selection(index);
    // Called last, so that text() and selected_item() already answer for the new entry.
    on_choice_();
}

void dialog_combo_box::typed() {
    if (selected_ < 0 && (!combo_ || combo_->currentIndex() < 0)) return;
    selected_ = -1;
    // Leaving the entry unselected must not take away what is in the line.
    const QString kept = line_->text();
    // Unselecting empties an editable combo box's line, and setText moves the cursor to its end.
    // If "Oak" was chosen and an "s" typed in front, "sOak" is restored with the cursor at 1, not
    // 4.
    const int cursor = line_->cursorPosition();
    show_selection(-1);
    if (line_->text() != kept) {
        line_->setText(kept);
        line_->setCursorPosition(cursor);
    }
}

// Installed on the line of the listed kind only. Keys other than the four handled here go on, so
// the line can still be edited and Enter reaches the dialog.
bool dialog_combo_box::eventFilter(QObject* watched, QEvent* event) {
    if (watched != line_ || event->type() != QEvent::KeyPress || !list_) return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const int n = count();
    // One row less than fits, so a row stays in view as a landmark: 100 pixels at 18 a row hold 5,
    // giving a page of 4. An empty list has a row hint of -1, which the inner max turns into a
    // usable divisor.
    const int page = std::max(1, list_->viewport()->height() / std::max(1, list_->sizeHintForRow(0)) - 1);
    int step = 0;
    if (key == Qt::Key_Down)
        step = 1;
    else if (key == Qt::Key_Up)
        step = -1;
    else if (key == Qt::Key_PageDown)
        step = page;
    else if (key == Qt::Key_PageUp)
        step = -page;
    else
        return QWidget::eventFilter(watched, event);
    if (n > 0) {
        // With nothing selected, whichever of the four keys is pressed starts at the first entry.
        // Otherwise the step stops at the ends: from entry 8 of 10, a page of 4 gives 12, cut to
        // 9. At an end the index does not change and nothing is reported.
        const int to = selected_ < 0 ? 0 : std::clamp(selected_ + step, 0, n - 1);
        if (to != selected_) choose(to);
    }
    return true;
}

}  // namespace tessaly
