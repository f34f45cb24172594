// The table of control behaviours, played on the Qt host's dialog off screen: the reference
// the other hosts are held to.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "dialog_control_cases.h"
#include "platform/qt/qt_combo_box.h"
#include "platform/qt/qt_dialog_controls.h"
#include "qt_test_application.h"

namespace tessaly {
namespace {

// The user's side as a user reaches the widgets: keys typed, buttons clicked, entries clicked
// or picked from the dropped-down list.
class qt_driver final : public control_driver, private dialog_handler {
public:
    qt_driver() : dialog_(control_sample(), *this, nullptr) { dialog_.show(); }

    dialog_controls& controls() override { return dialog_; }
    void type(int control, const std::string& text) override {
        QWidget* w = dialog_.control_widget(control);
        QLineEdit* line = qobject_cast<QLineEdit*>(w);
        if (auto* box = qobject_cast<dialog_combo_box*>(w)) line = box->line();
        ASSERT_NE(line, nullptr) << "no line to type in: " << control;
        line->selectAll();
        QTest::keyClicks(line, QString::fromStdString(text));
    }
    void click(int control) override {
        auto* b = qobject_cast<QAbstractButton*>(dialog_.control_widget(control));
        ASSERT_NE(b, nullptr) << "no button: " << control;
        b->click();
    }
    void choose(int control, int index) override {
        QWidget* w = dialog_.control_widget(control);
        QListWidget* list = qobject_cast<QListWidget*>(w);
        if (auto* box = qobject_cast<dialog_combo_box*>(w)) {
            if (QComboBox* drop = box->drop_down()) {
                // What the dropped-down list does when an entry is picked from it.
                drop->setCurrentIndex(index);
                emit drop->activated(index);
                return;
            }
            list = box->list();
        }
        ASSERT_NE(list, nullptr) << "no list: " << control;
        ASSERT_NE(list->item(index), nullptr) << "no entry " << index << " in " << control;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(index)).center());
    }
    bool enabled(int control) override {
        QWidget* w = dialog_.control_widget(control);
        return w && w->isEnabled();
    }

private:
    void on_init(dialog_controls&) override {}
    void on_command(dialog_controls&, int control) override { reported.push_back(control); }

    qt_dialog dialog_;
};

class qt_control_table : public ::testing::TestWithParam<control_case> {
protected:
    void SetUp() override { qt_test_application(); }
};

// The Qt host's controls behave as the table states.
TEST_P(qt_control_table, behaves_as_the_program_dialog) {
    qt_driver driver;
    GetParam().check(driver);
}

INSTANTIATE_TEST_SUITE_P(controls, qt_control_table, ::testing::ValuesIn(control_cases()), control_case_name);

}  // namespace
}  // namespace tessaly
