/*
 * Runs real modal dialogs and message boxes and answers them from inside their own event loops.
 * Because run_modal and show block until the box ends, a test that needs input first sets up a
 * modal_answerer, whose lambda returns false until the box is visible and true once it has acted
 * on it. The lambdas copy what they see into locals of the test, which are checked after the
 * blocking call returns. The dialog tests share one template and a handler that records what
 * reaches it.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <atomic>
#include <thread>

#include "platform/qt/qt_dialog_host.h"
#include "platform/qt/qt_message_boxes.h"
#include "qt_test_application.h"

namespace tessaly {
namespace {

constexpr int edit_value = 140;
constexpr int button_ok = 136;
constexpr int radio_a1 = 150, radio_a2 = 151, radio_b1 = 160;
constexpr int scroll_count = 180;

dialog_template sample_template() {
    dialog_template t;
    t.name = "SampleBox";
    t.caption = "Sample";
    t.cx = 200;
    t.cy = 100;
    // Order matters here: the static text between A2 and B1 parts the radio buttons into two
    // groups, which the radio test relies on. The numbers after each text are x, y, width and
    // height in dialog units, not pixels.
    t.controls = {
        {edit_value, dialog_control::edit, "", 10, 10, 40, 12},
        {button_ok, dialog_control::default_push_button, "OK", 10, 80, 40, 14},
        {radio_a1, dialog_control::radio_button, "A1", 10, 30, 40, 10},
        {radio_a2, dialog_control::radio_button, "A2", 10, 40, 40, 10},
        {-1, dialog_control::static_text, "&Between", 60, 30, 40, 10},
        {radio_b1, dialog_control::radio_button, "B1", 110, 30, 40, 10},
        {scroll_count, dialog_control::scroll_bar_horizontal, "", 60, 55, 60, 10},
    };
    return t;
}

// Records what the dialog reports and ends it only for OK (result 1) and for command 2 (result 0).
// Other commands, such as radio clicks, are just noted, so a test using them must end the dialog
// itself.
struct sample_handler : dialog_handler {
    std::vector<int> commands;
    std::vector<scroll_action> scrolls;
    std::string entered;
    bool end_at_init = false;
    void on_init(dialog_controls& d) override {
        d.set_text(edit_value, "5.0");
        d.set_text_limit(edit_value, 6);
        d.set_scroll_range(scroll_count, 0, 10);
        d.set_scroll_position(scroll_count, 4);
        // 7 differs from the 0 and 1 that on_command gives, so a result of 7 can only come from
        // here.
        if (end_at_init) d.end_dialog(7);
    }
    void on_command(dialog_controls& d, int control) override {
        commands.push_back(control);
        if (control == button_ok) {
            // The text is read before end_dialog, while the dialog is still running.
            entered = d.text(edit_value);
            d.end_dialog(1);
        } else if (control == 2) {
            d.end_dialog(0);
        }
    }
    // Leaves the position alone on purpose: the radio and scroll test expects it to stay at the 4
    // set in on_init.
    void on_scroll(dialog_controls&, int, scroll_action action, int) override { scrolls.push_back(action); }
};

struct qt_dialog_test : ::testing::Test {
    // Qt widgets need an application object, so this comes before the test body opens a dialog.
    void SetUp() override { qt_test_application(); }
    qt_dialog_host host{nullptr};
};

// Typing into the edit box is cut at its limit, and the OK button reports its number.
TEST_F(qt_dialog_test, typed_text_and_button_reach_the_handler) {
    sample_handler handler;
    modal_answerer answer([&] {
        qt_dialog* d = host.current_modal();
        if (!d || !d->isVisible()) return false;
        auto* edit = qobject_cast<QLineEdit*>(d->control_widget(edit_value));
        // on_init put "5.0" in the box; left there, it could use up three of the six characters
        // allowed.
        edit->clear();
        QTest::keyClicks(edit, "12345678");
        qobject_cast<QPushButton*>(d->control_widget(button_ok))->click();
        return true;
    });
    EXPECT_EQ(host.run_modal(sample_template(), handler), 1);
    EXPECT_TRUE(answer.done());
    EXPECT_EQ(handler.entered, "123456");
}

// Escape reports the cancel number; the dialog ends because the handler ends it.
TEST_F(qt_dialog_test, escape_reports_cancel) {
    sample_handler handler;
    modal_answerer answer([&] {
        qt_dialog* d = host.current_modal();
        if (!d || !d->isVisible()) return false;
        QTest::keyClick(d, Qt::Key_Escape);
        return true;
    });
    EXPECT_EQ(host.run_modal(sample_template(), handler), 0);
    EXPECT_EQ(handler.commands, (std::vector<int>{2}));
}

// Clicked radio buttons clear their neighbours only; scroll bars wait for the handler to move.
TEST_F(qt_dialog_test, radio_groups_and_scroll_bars) {
    sample_handler handler;
    // Each starting value is the opposite of the one expected, so the checks fail if the lambda
    // never gets to read the buttons.
    bool a1 = true, a2 = false, b1 = false;
    int position = -1;
    QString label;
    modal_answerer answer([&] {
        qt_dialog* d = host.current_modal();
        if (!d || !d->isVisible()) return false;
        qobject_cast<QRadioButton*>(d->control_widget(radio_a1))->click();
        qobject_cast<QRadioButton*>(d->control_widget(radio_b1))->click();
        // A2 comes last, after B1, so that this click has to clear A1 in its own group while
        // leaving B1 set.
        qobject_cast<QRadioButton*>(d->control_widget(radio_a2))->click();
        a1 = d->checked(radio_a1);
        a2 = d->checked(radio_a2);
        b1 = d->checked(radio_b1);
        auto* bar = qobject_cast<QScrollBar*>(d->control_widget(scroll_count));
        // A plain QScrollBar with a step of 1 would go from 4 to 5 here; this one must only report
        // line_down.
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        position = d->scroll_position(scroll_count);
        d->end_dialog(3);
        return true;
    });
    EXPECT_EQ(host.run_modal(sample_template(), handler), 3);
    EXPECT_FALSE(a1);
    EXPECT_TRUE(a2);
    EXPECT_TRUE(b1);
    EXPECT_EQ(handler.scrolls, (std::vector<scroll_action>{scroll_action::line_down}));
    EXPECT_EQ(position, 4);
    EXPECT_EQ(handler.commands, (std::vector<int>{radio_a1, radio_b1, radio_a2}));
}

// Dialog units scale with the font: the template's proportions hold in pixels.
TEST_F(qt_dialog_test, dialog_units_become_pixels) {
    sample_handler handler;
    QRect ok, edit;
    QSize size;
    modal_answerer answer([&] {
        qt_dialog* d = host.current_modal();
        if (!d || !d->isVisible()) return false;
        ok = d->control_widget(button_ok)->geometry();
        edit = d->control_widget(edit_value)->geometry();
        size = d->size();
        d->end_dialog(1);
        return true;
    });
    host.run_modal(sample_template(), handler);
    EXPECT_EQ(ok.width(), edit.width());
    EXPECT_EQ(edit.left(), ok.left());
    // In the template the tops are 80 and 10 units, a ratio of 8; asking for more than 6 leaves
    // room for rounding to pixels.
    EXPECT_GT(ok.top(), 6 * edit.top());
    // 200 units against 40 gives the factor 5, which also multiplies any rounding of the edit
    // box's width, hence the tolerance of 5 pixels.
    EXPECT_NEAR(size.width(), 5 * edit.width(), 5);
    EXPECT_GT(size.height(), ok.bottom());
}

// A dialog its handler ends while setting up is never shown and returns that result.
TEST_F(qt_dialog_test, ended_during_init_is_not_shown) {
    sample_handler handler;
    handler.end_at_init = true;
    // No modal_answerer is set up: if the dialog were shown, nothing would end it and the test
    // would hang.
    EXPECT_EQ(host.run_modal(sample_template(), handler), 7);
}

// A message box asked for from a worker thread is shown on the window's thread and the
// worker gets the button pressed.
TEST_F(qt_dialog_test, message_box_from_worker_thread) {
    qt_message_boxes boxes(nullptr);
    std::atomic<bool> finished{false};
    box_answer answer = box_answer::ok;
    QString text, caption;
    bool default_is_no = false;
    modal_answerer press([&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible()) continue;
            text = box->text();
            caption = box->windowTitle();
            // Yes is pressed although No is the default, so the answer cannot have come from the
            // default button. The default is read before the click closes the box.
            default_is_no = box->defaultButton() == box->button(QMessageBox::No);
            box->button(QMessageBox::Yes)->click();
            return true;
        }
        return false;
    });
    // The worker blocks in show while this thread keeps processing events to display the box.
    // Joining at once, without the event loop below, would leave each thread waiting for the
    // other.
    std::thread worker([&] {
        answer = boxes.show({"Your results have not been saved, exit program?", "Exiting program", box_icon::question,
                             box_buttons::yes_no, box_answer::no});
        // Set only after answer is written, so the loop below keeps running until the worker has
        // its result.
        finished = true;
    });
    while (!finished) QApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    EXPECT_EQ(answer, box_answer::yes);
    EXPECT_EQ(text, QString("Your results have not been saved, exit program?"));
    EXPECT_EQ(caption, QString("Exiting program"));
    EXPECT_TRUE(default_is_no);
}

// Enter on a box takes its default button.
TEST_F(qt_dialog_test, message_box_default_button) {
    qt_message_boxes boxes(nullptr);
    modal_answerer press([&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible()) continue;
            QTest::keyClick(box, Qt::Key_Return);
            return true;
        }
        return false;
    });
    EXPECT_EQ(boxes.show({"Terminate optimization?", "Optimization still running", box_icon::question,
                          box_buttons::ok_cancel, box_answer::cancel}),
              box_answer::cancel);
}

}  // namespace
}  // namespace tessaly
