// The two editable combo boxes of the Qt dialogs, as the loudspeaker dialogs use them for
// their name box: typing, the typed text's limit, choosing and selecting entries, the text a
// handler reads, and the list that drops down or stays shown.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "platform/qt/qt_combo_box.h"
#include "platform/qt/qt_dialog_host.h"
#include "qt_test_application.h"

namespace tessaly {
namespace {

constexpr int drop_down_box = 340;
constexpr int listed_box = 341;
constexpr int button_next = 136;
constexpr int cancel = 2;
constexpr int name_limit = 25;

const char* const entries[] = {"Unnamed", "Left front", "Right front", "Center", "Left surround", "Right surround"};

dialog_template sample_template() {
    dialog_template t;
    t.name = "Names";
    t.caption = "Names";
    t.cx = 260;
    t.cy = 120;
    t.controls = {
        {-1, dialog_control::static_text, "name :", 10, 12, 30, 9},
        {drop_down_box, dialog_control::combo_box, "", 44, 10, 90, 80},
        {-1, dialog_control::static_text, "Name", 140, 12, 20, 9},
        {listed_box, dialog_control::combo_box_listed, "", 164, 10, 90, 70},
        {button_next, dialog_control::default_push_button, "&Next", 105, 98, 50, 14},
    };
    return t;
}

// Fills both boxes as the name box is filled, and on Next reads what a handler reads.
struct name_handler : dialog_handler {
    std::vector<int> commands;
    std::string drop_down_text, listed_text;
    int drop_down_selected = -2, listed_selected = -2;
    void on_init(dialog_controls& d) override {
        for (int box : {drop_down_box, listed_box}) {
            d.clear_items(box);
            for (const char* e : entries) d.add_item(box, e);
            d.set_text_limit(box, name_limit);
        }
    }
    void on_command(dialog_controls& d, int control) override {
        commands.push_back(control);
        if (control == button_next) {
            drop_down_text = d.text(drop_down_box);
            listed_text = d.text(listed_box);
            drop_down_selected = d.selected_item(drop_down_box);
            listed_selected = d.selected_item(listed_box);
            d.end_dialog(0);
        } else if (control == cancel) {
            d.end_dialog(cancel);
        }
    }
};

struct qt_name_box_test : ::testing::Test {
    void SetUp() override { qt_test_application(); }

    // Runs the sample dialog and acts on it once it is shown; a dialog left open is cancelled.
    int run(const std::function<void(qt_dialog*)>& act) {
        modal_answerer answer([&] {
            qt_dialog* d = host.current_modal();
            if (!d || !d->isVisible()) return false;
            act(d);
            if (!d->ended()) d->end_dialog(cancel);
            return true;
        });
        const int result = host.run_modal(sample_template(), handler);
        EXPECT_TRUE(answer.done());
        return result;
    }

    static dialog_combo_box* box(qt_dialog* d, int control) {
        return qobject_cast<dialog_combo_box*>(d->control_widget(control));
    }

    qt_dialog_host host{nullptr};
    name_handler handler;
};

const std::string typed_name = "Rear height channel, left side";  // 30 characters

// In both kinds, typing after a selection leaves nothing selected and the typed text is read,
// stopped at the 25 characters the box takes.
TEST_F(qt_name_box_test, typing_clears_the_selection_and_stops_at_the_limit) {
    ASSERT_EQ(typed_name.size(), 30u);
    run([&](qt_dialog* d) {
        for (int id : {drop_down_box, listed_box}) {
            d->select_item(id, 2);
            QLineEdit* line = box(d, id)->line();
            line->setFocus();
            line->selectAll();
            QTest::keyClicks(line, QString::fromStdString(typed_name));
        }
        QTest::keyClick(box(d, listed_box)->line(), Qt::Key_Return);
    });
    const std::string expected = typed_name.substr(0, name_limit);
    EXPECT_EQ(handler.drop_down_text, expected);
    EXPECT_EQ(handler.listed_text, expected);
    EXPECT_EQ(handler.drop_down_selected, -1);
    EXPECT_EQ(handler.listed_selected, -1);
}

// A name typed exactly as an entry reads stays typed text, in both kinds, when the line is
// left and when Enter is pressed: only a choice from the list selects an entry.
TEST_F(qt_name_box_test, typed_text_like_an_entry_selects_nothing) {
    run([&](qt_dialog* d) {
        QTest::keyClicks(box(d, drop_down_box)->drop_down(), "Center");
        QTest::keyClick(box(d, drop_down_box)->drop_down(), Qt::Key_Tab);
        QTest::keyClicks(box(d, listed_box)->line(), "Center");
        QTest::keyClick(box(d, listed_box)->line(), Qt::Key_Return);
    });
    EXPECT_EQ(handler.drop_down_selected, -1);
    EXPECT_EQ(handler.listed_selected, -1);
    EXPECT_EQ(handler.drop_down_text, "Center");
    EXPECT_EQ(handler.listed_text, "Center");
    EXPECT_EQ(handler.commands, (std::vector<int>{button_next}));
}

// A handler's selection shows in the line and is what text() gives; selecting nothing, or
// clearing the entries, empties the line; set_text is typed text; adding selects nothing.
TEST_F(qt_name_box_test, handler_selection_and_text) {
    struct seen {
        int after_fill = -2;
        std::string selected_text, line_after_select, after_none, after_set, after_clear;
        int selected_after_set = -2;
    };
    seen got[2];
    run([&](qt_dialog* d) {
        const int ids[] = {drop_down_box, listed_box};
        for (int k = 0; k < 2; ++k) {
            const int id = ids[k];
            seen& s = got[k];
            s.after_fill = d->selected_item(id);
            d->select_item(id, 3);
            s.selected_text = d->text(id);
            s.line_after_select = box(d, id)->line()->text().toStdString();
            d->select_item(id, 99);
            s.after_none = box(d, id)->line()->text().toStdString() + "|" + std::to_string(d->selected_item(id));
            d->select_item(id, 1);
            d->set_text(id, "Front height");
            s.after_set = d->text(id);
            s.selected_after_set = d->selected_item(id);
            d->clear_items(id);
            s.after_clear = d->text(id) + "|" + std::to_string(box(d, id)->count());
        }
    });
    for (const seen& s : got) {
        EXPECT_EQ(s.after_fill, -1);
        EXPECT_EQ(s.selected_text, "Center");
        EXPECT_EQ(s.line_after_select, "Center");
        EXPECT_EQ(s.after_none, "|-1");
        EXPECT_EQ(s.after_set, "Front height");
        EXPECT_EQ(s.selected_after_set, -1);
        EXPECT_EQ(s.after_clear, "|0");
    }
}

// A click on an entry of the listed box selects it, fills the line and reports the box; the
// arrow keys in the line move the selection through the list.
TEST_F(qt_name_box_test, listed_box_chosen_by_click_and_arrows) {
    std::string after_click, after_down;
    int selected_after_up = -2;
    run([&](qt_dialog* d) {
        QListWidget* list = box(d, listed_box)->list();
        QLineEdit* line = box(d, listed_box)->line();
        const QRect entry = list->visualItemRect(list->item(4));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, entry.center());
        after_click = line->text().toStdString() + "|" + d->text(listed_box);
        QTest::keyClick(line, Qt::Key_Down);
        after_down = line->text().toStdString() + "|" + d->text(listed_box);
        QTest::keyClick(line, Qt::Key_Up);
        QTest::keyClick(line, Qt::Key_Up);
        selected_after_up = d->selected_item(listed_box);
        QTest::keyClick(line, Qt::Key_Return);
    });
    EXPECT_EQ(after_click, "Left surround|Left surround");
    EXPECT_EQ(after_down, "Right surround|Right surround");
    EXPECT_EQ(selected_after_up, 3);
    EXPECT_EQ(handler.listed_selected, 3);
    EXPECT_EQ(handler.listed_text, "Center");
    EXPECT_EQ(handler.commands, (std::vector<int>{listed_box, listed_box, listed_box, listed_box, button_next}));
}

// An entry chosen from the dropped-down list, or stepped to with the arrow keys, is selected
// and reported; Enter in the box's line then presses the default button.
TEST_F(qt_name_box_test, drop_down_box_chosen_from_its_list_and_keys) {
    std::string after_popup;
    bool popup_shown = false;
    run([&](qt_dialog* d) {
        QComboBox* combo = box(d, drop_down_box)->drop_down();
        combo->setFocus();
        combo->showPopup();
        popup_shown = combo->view()->isVisible();
        const QRect entry = combo->view()->visualRect(combo->model()->index(5, 0));
        QTest::mouseClick(combo->view()->viewport(), Qt::LeftButton, Qt::NoModifier, entry.center());
        after_popup = d->text(drop_down_box) + "|" + std::to_string(d->selected_item(drop_down_box));
        QTest::keyClick(combo, Qt::Key_Up);
        QTest::keyClick(combo, Qt::Key_Return);
    });
    EXPECT_TRUE(popup_shown);
    EXPECT_EQ(after_popup, "Right surround|5");
    EXPECT_EQ(handler.drop_down_text, "Left surround");
    EXPECT_EQ(handler.drop_down_selected, 4);
    EXPECT_EQ(handler.commands, (std::vector<int>{drop_down_box, drop_down_box, button_next}));
}

// The listed box's list is on show under its line from the start and stays there while the
// user types; the drop-down box shows only its line until it is opened.
TEST_F(qt_name_box_test, list_shown_permanently_or_on_demand) {
    bool listed_before = false, listed_after_typing = false, dropped = true;
    QRect line, list;
    int drop_down_height = 0, drop_down_line = 0;
    run([&](qt_dialog* d) {
        dialog_combo_box* listed = box(d, listed_box);
        listed_before = listed->list()->isVisible();
        QTest::keyClicks(listed->line(), "Sub");
        listed_after_typing = listed->list()->isVisible();
        line = listed->line()->geometry();
        list = listed->list()->geometry();
        dialog_combo_box* drop_down = box(d, drop_down_box);
        dropped = drop_down->drop_down()->view()->isVisible();
        drop_down_height = drop_down->height();
        drop_down_line = drop_down->drop_down()->sizeHint().height();
    });
    EXPECT_TRUE(listed_before);
    EXPECT_TRUE(listed_after_typing);
    EXPECT_GE(list.top(), line.bottom());
    EXPECT_EQ(list.left(), line.left());
    EXPECT_FALSE(dropped);
    EXPECT_EQ(drop_down_height, drop_down_line);
}

// Escape in a box's line cancels the dialog, as it does anywhere in it.
TEST_F(qt_name_box_test, escape_in_the_line_cancels) {
    const int result = run([&](qt_dialog* d) {
        QLineEdit* line = box(d, listed_box)->line();
        QTest::keyClicks(line, "Left");
        QTest::keyClick(line, Qt::Key_Escape);
    });
    EXPECT_EQ(result, cancel);
    EXPECT_EQ(handler.commands, (std::vector<int>{cancel}));
}

}  // namespace
}  // namespace tessaly
