#include "platform/qt/qt_scroll_bar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionSlider>
#include <QWheelEvent>

namespace tessaly {

namespace {

// A held trough pages again after the first delay, then at the repeat interval: the pace of
// the arrows' own repetition, so both feel alike.
constexpr int page_first_repeat_ms = 500;
constexpr int page_repeat_ms = 50;
// Wheel movement of one notch, in eighths of a degree.
constexpr int wheel_notch = 120;
// Width of the focus frame around the thumb, in pixels.
constexpr int focus_frame_px = 2;

bool is_scroll_key(int key) {
    switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Left:
        case Qt::Key_Down:
        case Qt::Key_Right:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            return true;
        default:
            return false;
    }
}

}  // namespace

dialog_scroll_bar::dialog_scroll_bar(Qt::Orientation orientation, QWidget* parent, report_function on_action)
    : QScrollBar(orientation, parent), report_(std::move(on_action)) {
    setRange(0, 0);
    setPageStep(1);
    // The value changes only when the handler sets it, never on the way through a drag.
    setTracking(false);
    setFocusPolicy(Qt::StrongFocus);
    // The standard menu would set positions behind the handler's back.
    setContextMenuPolicy(Qt::PreventContextMenu);
    connect(&page_timer_, &QTimer::timeout, this, [this] { repeat_page(); });

    // The arrows (and any triggerAction) arrive here before the bar takes its new position;
    // the position is put back so that only the handler moves the bar.
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) {
        setSliderPosition(value());
        switch (action) {
            case SliderSingleStepSub:
                report(scroll_action::line_up, value());
                break;
            case SliderSingleStepAdd:
                report(scroll_action::line_down, value());
                break;
            case SliderPageStepSub:
                report(scroll_action::page_up, value());
                break;
            case SliderPageStepAdd:
                report(scroll_action::page_down, value());
                break;
            default:
                break;
        }
    });
    connect(this, &QAbstractSlider::sliderPressed, this, [this] {
        drag_position_ = sliderPosition();
        in_gesture_ = true;
    });
    connect(this, &QAbstractSlider::sliderMoved, this, [this](int position) {
        drag_position_ = position;
        report(scroll_action::thumb_track, position);
    });
    connect(this, &QAbstractSlider::sliderReleased, this, [this] {
        report(scroll_action::thumb_position, drag_position_);
        end_gesture();
    });
}

void dialog_scroll_bar::set_range(int low, int high) {
    const QSignalBlocker quiet(isSliderDown() ? this : nullptr);
    setRange(low, high);
}

void dialog_scroll_bar::set_position(int position) {
    const QSignalBlocker quiet(isSliderDown() ? this : nullptr);
    setValue(position);
}

void dialog_scroll_bar::report(scroll_action action, int thumb) {
    in_gesture_ = true;
    report_(action, thumb);
}

void dialog_scroll_bar::end_gesture() {
    if (!in_gesture_) return;
    in_gesture_ = false;
    report_(scroll_action::end_scroll, value());
}

QRect dialog_scroll_bar::part_rect(QStyle::SubControl part) const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, part, this);
}

QStyle::SubControl dialog_scroll_bar::part_at(const QPoint& p) const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->hitTestComplexControl(QStyle::CC_ScrollBar, &option, p, this);
}

void dialog_scroll_bar::keyPressEvent(QKeyEvent* e) {
    if (!is_scroll_key(e->key())) {
        // Enter, Escape and Tab belong to the dialog.
        e->ignore();
        return;
    }
    e->accept();
    switch (e->key()) {
        case Qt::Key_Up:
        case Qt::Key_Left:
            report(scroll_action::line_up, value());
            break;
        case Qt::Key_Down:
        case Qt::Key_Right:
            report(scroll_action::line_down, value());
            break;
        case Qt::Key_PageUp:
            report(scroll_action::page_up, value());
            break;
        case Qt::Key_PageDown:
            report(scroll_action::page_down, value());
            break;
        // The handlers have no action for the ends of the range: Home and End do nothing.
        default:
            break;
    }
}

void dialog_scroll_bar::keyReleaseEvent(QKeyEvent* e) {
    if (!is_scroll_key(e->key())) {
        e->ignore();
        return;
    }
    e->accept();
    if (!e->isAutoRepeat()) end_gesture();
}

void dialog_scroll_bar::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        // Some styles jump the thumb to a middle click; the handlers know no such action.
        e->accept();
        return;
    }
    const QPoint at = e->position().toPoint();
    const QStyle::SubControl part = part_at(at);
    if (part == QStyle::SC_ScrollBarSubPage || part == QStyle::SC_ScrollBarAddPage) {
        // A click in the trough pages towards the click, whatever the style would do with it.
        e->accept();
        paging_ = part;
        pointer_ = at;
        report(part == QStyle::SC_ScrollBarSubPage ? scroll_action::page_up : scroll_action::page_down, value());
        page_timer_.start(page_first_repeat_ms);
        return;
    }
    QScrollBar::mousePressEvent(e);
}

void dialog_scroll_bar::repeat_page() {
    if (paging_ == QStyle::SC_None) {
        page_timer_.stop();
        return;
    }
    page_timer_.setInterval(page_repeat_ms);
    // Once the thumb has come under the pointer (or the pointer has left that half of the
    // trough) paging waits.
    if (part_at(pointer_) != paging_) return;
    report(paging_ == QStyle::SC_ScrollBarSubPage ? scroll_action::page_up : scroll_action::page_down, value());
}

void dialog_scroll_bar::mouseMoveEvent(QMouseEvent* e) {
    if (paging_ != QStyle::SC_None) {
        pointer_ = e->position().toPoint();
        e->accept();
        return;
    }
    QScrollBar::mouseMoveEvent(e);
}

void dialog_scroll_bar::mouseReleaseEvent(QMouseEvent* e) {
    if (paging_ != QStyle::SC_None) {
        if (e->button() == Qt::LeftButton) {
            paging_ = QStyle::SC_None;
            page_timer_.stop();
            end_gesture();
        }
        e->accept();
        return;
    }
    QScrollBar::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton) end_gesture();
}

void dialog_scroll_bar::wheelEvent(QWheelEvent* e) {
    e->accept();
    const QPoint delta = e->angleDelta();
    wheel_delta_ += delta.y() != 0 ? delta.y() : delta.x();
    for (; wheel_delta_ >= wheel_notch; wheel_delta_ -= wheel_notch) report(scroll_action::line_up, value());
    for (; wheel_delta_ <= -wheel_notch; wheel_delta_ += wheel_notch) report(scroll_action::line_down, value());
    end_gesture();
}

void dialog_scroll_bar::paintEvent(QPaintEvent* e) {
    QScrollBar::paintEvent(e);
    if (!hasFocus()) return;
    QRect thumb = part_rect(QStyle::SC_ScrollBarSlider);
    if (thumb.isEmpty()) thumb = rect();
    QPainter p(this);
    QPen pen(palette().color(QPalette::Highlight));
    pen.setWidth(focus_frame_px);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const int inset = focus_frame_px / 2;
    p.drawRect(thumb.adjusted(inset, inset, -inset, -inset));
}

void dialog_scroll_bar::focusInEvent(QFocusEvent* e) {
    QScrollBar::focusInEvent(e);
    update();
}

void dialog_scroll_bar::focusOutEvent(QFocusEvent* e) {
    QScrollBar::focusOutEvent(e);
    // A held trough stops paging when the focus goes elsewhere, as it would with the button.
    if (paging_ != QStyle::SC_None) {
        paging_ = QStyle::SC_None;
        page_timer_.stop();
        end_gesture();
    }
    update();
}

}  // namespace tessaly
