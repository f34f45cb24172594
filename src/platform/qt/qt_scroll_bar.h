// The scroll bar control of a dialog. It turns what the user does into scroll actions for the
// dialog's handler and leaves the position to the handler: the bar never moves by itself. Keys
// (with the focus on the bar): Up and Left are line up, Down and Right line down, Page Up and
// Page Down the page actions; the end of each key stroke, click or drag is reported as
// end_scroll. Mouse: the arrows are line actions, a click in the trough a page action towards
// the click (repeated while the button is held and the thumb has not reached the pointer), and
// dragging the thumb reports thumb_track while it moves and thumb_position where it is let go.
// The wheel gives a line action per notch. The focus shows as a frame around the thumb.
#pragma once

#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <functional>

#include "platform/dialog_host.h"

namespace tessaly {

class dialog_scroll_bar : public QScrollBar {
    Q_OBJECT

public:
    // Called with the action and, for the thumb actions, the thumb's position.
    using report_function = std::function<void(scroll_action, int)>;

    dialog_scroll_bar(Qt::Orientation orientation, QWidget* parent, report_function on_action);

    // The handler's range and position. While the thumb is dragged they place the thumb
    // without counting as a movement of the drag.
    void set_range(int low, int high);
    void set_position(int position);
    // Where a part of the bar (an arrow, a half of the trough, the thumb) is, in the bar's
    // own coordinates, as the style lays it out.
    QRect part_rect(QStyle::SubControl part) const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    QStyle::SubControl part_at(const QPoint& p) const;
    void report(scroll_action action, int thumb);
    void end_gesture();
    void repeat_page();

    report_function report_;
    // The trough half being held down (SC_None when none), and where the pointer is.
    QStyle::SubControl paging_ = QStyle::SC_None;
    QPoint pointer_;
    QTimer page_timer_;
    // The thumb position the drag last reported: the handler may have put the thumb elsewhere.
    int drag_position_ = 0;
    // Some action was reported since the key or button went down; its end is still owed.
    bool in_gesture_ = false;
    int wheel_delta_ = 0;
};

}  // namespace tessaly
