/*
 * Shows a modal QMessageBox for a request and turns the button pressed back into a box_answer.
 * show picks the thread and show_here builds and runs the box, so show_here must run on the GUI
 * thread. The two mapping functions translate the request's icon and default answer into Qt's
 * values, and the switch after exec translates the result the other way.
 */
#include "platform/qt/qt_message_boxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

#include "platform/qt/qt_strings.h"

namespace tessaly {

namespace {

QMessageBox::Icon qt_icon(box_icon icon) {
    switch (icon) {
        case box_icon::none:
            return QMessageBox::NoIcon;
        case box_icon::information:
            return QMessageBox::Information;
        case box_icon::warning:
            return QMessageBox::Warning;
        case box_icon::question:
            return QMessageBox::Question;
        case box_icon::stop:
            return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton qt_button(box_answer answer) {
    switch (answer) {
        case box_answer::ok:
            return QMessageBox::Ok;
        case box_answer::cancel:
            return QMessageBox::Cancel;
        case box_answer::yes:
            return QMessageBox::Yes;
        case box_answer::no:
            return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

}  // namespace

box_answer qt_message_boxes::show(const message_box_request& request) {
    QObject* gui = owner_ ? static_cast<QObject*>(owner_) : static_cast<QObject*>(qApp);
    // A blocking queued call to the current thread would deadlock, so on the GUI thread the box is
    // shown directly.
    if (QThread::currentThread() == gui->thread()) return show_here(request);
    box_answer answer = box_answer::cancel;
    // The lambda may capture the request and answer by reference because the caller is blocked
    // until it has run; if the call cannot be delivered, answer stays cancel.
    QMetaObject::invokeMethod(
        gui, [this, &request, &answer] { answer = show_here(request); }, Qt::BlockingQueuedConnection);
    return answer;
}

box_answer qt_message_boxes::show_here(const message_box_request& request) {
    QMessageBox box(owner_);
    box.setIcon(qt_icon(request.icon));
    box.setWindowTitle(to_qstring(request.caption));
    box.setText(to_qstring(request.text));
    switch (request.buttons) {
        case box_buttons::ok:
            box.setStandardButtons(QMessageBox::Ok);
            // With a single button, Escape and the window's close button count as Ok.
            box.setEscapeButton(QMessageBox::Ok);
            break;
        case box_buttons::ok_cancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.setEscapeButton(QMessageBox::Cancel);
            break;
        case box_buttons::yes_no:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setEscapeButton(QMessageBox::No);
            break;
    }
    // The lookup gives null when the default answer is not among the buttons just set, for example
    // cancel in a yes_no box; Qt then chooses the default itself.
    if (QAbstractButton* b = box.button(qt_button(request.default_answer))) {
        box.setDefaultButton(qobject_cast<QPushButton*>(b));
    }
    switch (box.exec()) {
        case QMessageBox::Ok:
            return box_answer::ok;
        case QMessageBox::Cancel:
            return box_answer::cancel;
        case QMessageBox::Yes:
            return box_answer::yes;
        case QMessageBox::No:
            return box_answer::no;
        default:
            break;
    }
    // Closed some other way: the answer a box without that button would give.
    return request.buttons == box_buttons::ok          ? box_answer::ok
           : request.buttons == box_buttons::ok_cancel ? box_answer::cancel
                                                       : box_answer::no;
}

}  // namespace tessaly
