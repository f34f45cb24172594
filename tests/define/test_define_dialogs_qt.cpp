// The room dimensions and dependent loudspeaker dialogs on the real Qt dialog host, off
// screen: what the user types and clicks reaches the handlers, check boxes enable and
// disable the boxes they govern, and the name box takes a new name.
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include "define/define_dialogs.h"
#include "define_fixture.h"
#include "platform/qt/qt_combo_box.h"
#include "platform/qt/qt_dialog_host.h"
#include "qt_test_application.h"

namespace tessaly::testing {
namespace {

class define_qt_test : public define_test {
protected:
    void SetUp() override {
        define_test::SetUp();
        qt_test_application();
        // As a definition starts: the loudspeakers' names are the record's.
        chain.chosen_names = record;
    }

    // Runs `open` and, once its dialog is shown, `act` on it; a dialog left open is
    // cancelled so that the test always ends.
    int run(const std::function<int()>& open, const std::function<void(qt_dialog*)>& act) {
        modal_answerer answer([&] {
            qt_dialog* d = host.current_modal();
            if (!d || !d->isVisible()) return false;
            act(d);
            if (!d->ended()) d->end_dialog(define_cancel);
            return true;
        });
        const int result = open();
        EXPECT_TRUE(answer.done());
        return result;
    }

    static void type_into_focus(qt_dialog* d, const char* text) { QTest::keyClicks(d->focusWidget(), text); }

    qt_dialog_host host{nullptr};
    define_context qt_context{
        host, boxes, record, engine, settings, names, state, [this] { return metric; }, [this] { return metric; }};
    define_chain chain{qt_context, define_mode_new, {}};
};

// Typed from the keyboard, Tab from box to box and Enter for Next: the room is staged.
TEST_F(define_qt_test, room_dimensions_from_the_keyboard) {
    const int result = run([this] { return room_dimensions_dialog(chain); },
                           [](qt_dialog* d) {
                               EXPECT_EQ(d->focusWidget(), d->control_widget(ctl_room_length));
                               type_into_focus(d, "6");
                               QTest::keyClick(d->focusWidget(), Qt::Key_Tab);
                               type_into_focus(d, "4.5");
                               QTest::keyClick(d->focusWidget(), Qt::Key_Tab);
                               type_into_focus(d, "2.7");
                               QTest::keyClick(d->focusWidget(), Qt::Key_Return);
                           });
    EXPECT_EQ(result, define_next);
    EXPECT_FLOAT_EQ(state.staging.room_dimensions[0], 6.0f);
    EXPECT_FLOAT_EQ(state.staging.room_dimensions[1], 4.5f);
    EXPECT_FLOAT_EQ(state.staging.room_dimensions[2], 2.7f);
    EXPECT_TRUE(boxes.shown().empty());
}

// A refused dimension keeps the dialog open with its message; Escape then cancels.
TEST_F(define_qt_test, room_dimensions_refused_then_cancelled) {
    boxes.expect("Can not read dimensions ... length too large?");
    const int result =
        run([this] { return room_dimensions_dialog(chain); },
            [this](qt_dialog* d) {
                type_into_focus(d, "50");
                QTest::keyClick(d->focusWidget(), Qt::Key_Return);
                EXPECT_FALSE(d->ended());
                EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Can not read dimensions ... length too large?"});
                QTest::keyClick(d->focusWidget(), Qt::Key_Escape);
            });
    EXPECT_EQ(result, define_cancel);
}

// "Center front loudspeaker" disables the x and y boxes and enables them again; a name typed
// into the drop-down name box becomes a new entry chosen for the loudspeaker.
TEST_F(define_qt_test, dependent_dialog_check_boxes_and_name_box) {
    stage_configuration(record, state.staging);
    const int result = run([this] { return dependent_position_dialog(chain, 1); },
                           [](qt_dialog* d) {
                               auto* centre = qobject_cast<QCheckBox*>(d->control_widget(ctl_dependent_centre_front));
                               ASSERT_NE(centre, nullptr);
                               QWidget* x = d->control_widget(ctl_dependent_first_displacement);
                               QWidget* y = d->control_widget(ctl_dependent_first_displacement + 1);
                               QWidget* z = d->control_widget(ctl_dependent_first_displacement + 2);
                               QTest::mouseClick(centre, Qt::LeftButton);
                               EXPECT_FALSE(x->isEnabled());
                               EXPECT_FALSE(y->isEnabled());
                               EXPECT_TRUE(z->isEnabled());
                               QTest::mouseClick(centre, Qt::LeftButton);
                               EXPECT_TRUE(x->isEnabled());
                               EXPECT_TRUE(y->isEnabled());

                               auto* box = qobject_cast<dialog_combo_box*>(d->control_widget(ctl_name_box));
                               ASSERT_NE(box, nullptr);
                               EXPECT_EQ(box->selected_item(), 2);  // "Right main"
                               box->line()->selectAll();
                               QTest::keyClicks(box->line(), "Bass left");
                               EXPECT_EQ(box->selected_item(), -1);
                               QTest::keyClick(box->line(), Qt::Key_Return);
                           });
    EXPECT_EQ(result, define_next);
    ASSERT_EQ(names.speaker_name_count, reserved_names + 1);
    EXPECT_STREQ(names.speaker_names[reserved_names], "Bass left");
    EXPECT_EQ(chain.chosen_names.dependent[0].name_index, reserved_names);
    EXPECT_EQ(state.staging.dependent[0].mode_flags & centre_front, 0);
}

}  // namespace
}  // namespace tessaly::testing
