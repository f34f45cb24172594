// The real dialog host driven from the keyboard and the mouse, with the real handlers of the
// settings and save-results dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/startup_data.h"
#include "dialogs/save_results.h"
#include "dialogs/settings_dialogs.h"
#include "platform/qt/qt_dialog_host.h"
#include "platform/qt/qt_scroll_bar.h"
#include "qt_test_application.h"
#include "resources/about_box.h"
#include "resources/drawmenu.h"
#include "support/scripted_common_dialogs.h"
#include "support/scripted_message_boxes.h"

namespace tessaly {
namespace {

// The program's own defaults, as a window starts with them.
run_settings default_settings() {
    run_settings s{};
    constraint_settings constraints{};
    acoustic_constants constants{};
    set_builtin_defaults(s, constraints, constants);
    return s;
}

constraint_settings default_constraints() { return {1, 0.6096f, 1, 0.88f, 1.33f}; }

// Every control number the dialogs below use, to name the control that has the focus.
const int known_controls[] = {1, 2, 4, 6, 7, 101, 102, 107, 130, 131, 150, 200, 201, 202, 203, 204, 205, 206, 500};

int focused_control(qt_dialog* d) {
    const QWidget* w = d->focusWidget();
    for (int id : known_controls) {
        if (w && d->control_widget(id) == w) return id;
    }
    return 0;
}

// A key pressed where the user's keys go: the control that has the focus.
void press(qt_dialog* d, Qt::Key key) {
    QWidget* target = d->focusWidget() ? d->focusWidget() : d;
    QTest::keyClick(target, key);
}

void press(qt_dialog* d, std::initializer_list<Qt::Key> keys) {
    for (Qt::Key k : keys) press(d, k);
}

dialog_scroll_bar* bar(qt_dialog* d, int control) {
    return qobject_cast<dialog_scroll_bar*>(d->control_widget(control));
}

void send_mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Drags the thumb of `b` by `dy` pixels down (negative: up) and lets it go.
void drag_thumb(dialog_scroll_bar* b, int dy) {
    const QPoint from = b->part_rect(QStyle::SC_ScrollBarSlider).center();
    send_mouse(b, QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step) {
        send_mouse(b, QEvent::MouseMove, from + QPoint(0, dy * step / 4), Qt::LeftButton);
    }
    send_mouse(b, QEvent::MouseButtonRelease, from + QPoint(0, dy), Qt::NoButton);
}

void click_trough(dialog_scroll_bar* b, QStyle::SubControl half) {
    const QPoint at = b->part_rect(half).center();
    send_mouse(b, QEvent::MouseButtonPress, at, Qt::LeftButton);
    send_mouse(b, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

struct qt_dialog_keyboard_test : ::testing::Test {
    void SetUp() override { qt_test_application(); }

    // Opens a dialog with `open` and acts on it once it is shown; a dialog the actions leave
    // open is closed with Cancel so that the test always ends.
    void run(const std::function<void()>& open, const std::function<void(qt_dialog*)>& act) {
        modal_answerer answer([&] {
            qt_dialog* d = host.current_modal();
            if (!d || !d->isVisible()) return false;
            act(d);
            if (!d->ended()) d->end_dialog(ctl_cancel_number);
            return true;
        });
        open();
        EXPECT_TRUE(answer.done());
    }

    static constexpr int ctl_cancel_number = 2;
    qt_dialog_host host{nullptr};
    run_settings settings = default_settings();
    int32_t parallel = 1;
    constraint_settings record = default_constraints();
    constraint_settings engine_copy = default_constraints();
    scripted_message_boxes boxes;
    scripted_common_dialogs common;
    std::atomic<int32_t> unsaved{0};
    save_results saver{unsaved, boxes, host, common};
};

// Tab walks the controls in the template's order, texts left out and a radio run entered at
// its selected button, and comes round again; Shift+Tab walks back. The walk starts at the
// first input control, which has the focus when the dialog opens.
TEST_F(qt_dialog_keyboard_test, tab_order_is_template_order_from_the_first_input) {
    struct row {
        const char* name;
        std::function<void()> open;
        std::vector<int> order;
    };
    const row rows[] = {
        {"error_weighting", [&] { edit_error_weighting(host, settings); }, {130, 1, 2}},
        {"frequency_range", [&] { edit_frequency_range(host, settings); }, {130, 131, 150, 2, 1}},
        {"number_of_solutions", [&] { edit_number_of_solutions(host, settings, parallel, 4); }, {130, 107, 131, 1, 2}},
        {"termination", [&] { edit_termination_criteria(host, boxes, settings); }, {203, 205, 206, 2, 4, 1}},
        {"stereo",
         [&] { edit_stereo_constraints(host, boxes, record, engine_copy, length_units::metres); },
         {204, 200, 203, 201, 202, 4, 2, 1}},
        {"save_all", [&] { saver.save_results_command(); }, {7, 500, 1}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        std::vector<int> forward, backward;
        run(r.open, [&](qt_dialog* d) {
            forward.push_back(focused_control(d));
            for (std::size_t i = 0; i < r.order.size(); ++i) {
                press(d, Qt::Key_Tab);
                forward.push_back(focused_control(d));
            }
            for (std::size_t i = 0; i < r.order.size(); ++i) {
                press(d, Qt::Key_Backtab);
                backward.push_back(focused_control(d));
            }
        });
        std::vector<int> round = r.order;
        round.push_back(r.order.front());
        EXPECT_EQ(forward, round);
        std::vector<int> back(r.order.rbegin(), r.order.rend());
        EXPECT_EQ(backward, back);
    }
}

// On the frequency bars the arrows move a frequency by the handler's 1 Hz and the page keys by
// its 20 Hz, up meaning higher; Home and End change nothing; Enter then stores the range.
TEST_F(qt_dialog_keyboard_test, frequency_bars_take_line_and_page_keys) {
    std::string low_shown, high_shown;
    int low_position = 0;
    int result = 0;
    run([&] { result = edit_frequency_range(host, settings); },
        [&](qt_dialog* d) {
            press(d, {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Down});                      // 22
            press(d, {Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_PageDown});                      // 42
            press(d, {Qt::Key_Left, Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End});  // 43
            low_shown = d->text(ctl_frequency_low_value);
            low_position = d->scroll_position(ctl_frequency_low_scroll);
            press(d, Qt::Key_Tab);
            press(d, {Qt::Key_Down, Qt::Key_Down, Qt::Key_PageDown});  // 278
            high_shown = d->text(ctl_frequency_high_value);
            press(d, Qt::Key_Return);
        });
    EXPECT_EQ(low_shown, "43");
    EXPECT_EQ(low_position, 1000 - 43);
    EXPECT_EQ(high_shown, "278");
    EXPECT_EQ(result, ctl_frequency_ok);
    EXPECT_EQ(settings.frequency_low, 43.0f);
    EXPECT_EQ(settings.frequency_high, 278.0f);
}

// Where the handler knows only the arrows (error weighting, number of solutions), the page
// keys, Home, End, a click in the trough and a drag of the thumb change nothing, and an arrow
// still moves the value by one.
TEST_F(qt_dialog_keyboard_test, bars_without_page_actions_ignore_pages_and_drags) {
    struct row {
        const char* name;
        std::function<void()> open;
        int value_control;
        std::string before;
        std::string after_up;
    };
    const row rows[] = {
        {"error_weighting", [&] { edit_error_weighting(host, settings); }, ctl_weighting_short_value, "50", "51"},
        {"number_of_solutions", [&] { edit_number_of_solutions(host, settings, parallel, 4); }, ctl_solutions_value,
         "2", "3"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        std::string after_pages, after_mouse, after_up;
        int position_before = -1, position_after = -2;
        run(r.open, [&](qt_dialog* d) {
            dialog_scroll_bar* b = bar(d, 130);
            position_before = b->value();
            press(d, {Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End});
            after_pages = d->text(r.value_control);
            click_trough(b, QStyle::SC_ScrollBarAddPage);
            drag_thumb(b, -30);
            after_mouse = d->text(r.value_control);
            position_after = b->value();
            press(d, Qt::Key_Up);
            after_up = d->text(r.value_control);
        });
        EXPECT_EQ(after_pages, r.before);
        EXPECT_EQ(after_mouse, r.before);
        EXPECT_EQ(position_after, position_before);
        EXPECT_EQ(after_up, r.after_up);
    }
}

// The settings dialogs' scroll bars show a trough beside the thumb between their arrows, room
// for the thumb to travel.
TEST_F(qt_dialog_keyboard_test, settings_bars_have_a_trough) {
    struct row {
        const char* name;
        std::function<void()> open;
        std::vector<int> bars;
    };
    const row rows[] = {
        {"error_weighting", [&] { edit_error_weighting(host, settings); }, {ctl_weighting_scroll}},
        {"frequency_range",
         [&] { edit_frequency_range(host, settings); },
         {ctl_frequency_low_scroll, ctl_frequency_high_scroll}},
        {"number_of_solutions", [&] { edit_number_of_solutions(host, settings, parallel, 4); }, {ctl_solutions_scroll}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        std::vector<int> groove, thumb;
        run(r.open, [&](qt_dialog* d) {
            for (int id : r.bars) {
                groove.push_back(bar(d, id)->part_rect(QStyle::SC_ScrollBarGroove).height());
                thumb.push_back(bar(d, id)->part_rect(QStyle::SC_ScrollBarSlider).height());
            }
        });
        ASSERT_EQ(groove.size(), r.bars.size());
        for (std::size_t i = 0; i < groove.size(); ++i) {
            EXPECT_GT(thumb[i], 0);
            EXPECT_GE(groove[i], 2 * thumb[i]);
        }
    }
}

// With the mouse, a click in the trough pages the frequency by 20 Hz towards the click, and
// dragging the thumb sets the frequency the thumb shows, the bar staying where the handler
// put it.
TEST_F(qt_dialog_keyboard_test, frequency_bars_page_and_drag_with_the_mouse) {
    std::string high_after_click, low_after_drag;
    int low_position = 0;
    run([&] { edit_frequency_range(host, settings); },
        [&](qt_dialog* d) {
            // The highest frequency starts at the top of its bar: below the thumb is down.
            click_trough(bar(d, ctl_frequency_high_scroll), QStyle::SC_ScrollBarAddPage);
            high_after_click = d->text(ctl_frequency_high_value);
            // The lowest starts at the bottom of its bar; dragging up raises it.
            dialog_scroll_bar* low = bar(d, ctl_frequency_low_scroll);
            drag_thumb(low, -40);
            low_after_drag = d->text(ctl_frequency_low_value);
            low_position = low->value();
        });
    EXPECT_EQ(high_after_click, "280");
    const int low = std::stoi(low_after_drag);
    EXPECT_GT(low, 40);
    EXPECT_LE(low, 200);
    EXPECT_EQ(low_position, 1000 - low);
}

// The focus shows on a scroll bar: the bar looks different with it and without it.
TEST_F(qt_dialog_keyboard_test, focus_is_visible_on_a_scroll_bar) {
    QImage with_focus, without_focus;
    bool had_focus = false;
    run([&] { edit_frequency_range(host, settings); },
        [&](qt_dialog* d) {
            d->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(d));
            dialog_scroll_bar* low = bar(d, ctl_frequency_low_scroll);
            had_focus = low->hasFocus();
            with_focus = low->grab().toImage();
            press(d, Qt::Key_Tab);
            without_focus = low->grab().toImage();
        });
    EXPECT_TRUE(had_focus);
    ASSERT_EQ(with_focus.size(), without_focus.size());
    EXPECT_NE(with_focus, without_focus);
}

// Enter presses the default button from an input control, and the push button that has the
// focus when one has it.
TEST_F(qt_dialog_keyboard_test, enter_presses_the_default_or_focused_button) {
    struct row {
        const char* name;
        int tabs;
        int result;
    };
    const row rows[] = {{"from_the_bar", 0, ctl_frequency_ok}, {"on_cancel", 3, ctl_frequency_cancel}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        int result = 0;
        run([&] { result = edit_frequency_range(host, settings); },
            [&](qt_dialog* d) {
                for (int i = 0; i < r.tabs; ++i) press(d, Qt::Key_Tab);
                press(d, Qt::Key_Return);
            });
        EXPECT_EQ(result, r.result);
    }
}

// Escape cancels a dialog with a Cancel button, and the settings keep their values.
TEST_F(qt_dialog_keyboard_test, escape_cancels_where_there_is_cancel) {
    int result = 0;
    run([&] { result = edit_error_weighting(host, settings); },
        [&](qt_dialog* d) {
            press(d, {Qt::Key_Up, Qt::Key_Escape});
        });
    EXPECT_EQ(result, ctl_weighting_cancel);
    EXPECT_EQ(settings.weight_short_term, 50);
    EXPECT_EQ(settings.weight_long_term, 50);
}

// "Save all results and configuration" has nothing to cancel: Escape leaves it open, and
// Enter closes it with OK.
TEST_F(qt_dialog_keyboard_test, escape_does_nothing_without_cancel) {
    bool open_after_escape = false, closed_by_enter = false;
    run([&] { saver.save_results_command(); },
        [&](qt_dialog* d) {
            press(d, Qt::Key_Escape);
            open_after_escape = !d->ended() && d->isVisible();
            press(d, Qt::Key_Return);
            closed_by_enter = d->ended() && d->end_result() == ctl_save_results_ok;
        });
    EXPECT_TRUE(open_after_escape);
    EXPECT_TRUE(closed_by_enter);
    EXPECT_EQ(boxes.shown().size(), 0u);
}

// In a radio run the arrow keys select the neighbouring button: in the question after a run,
// Up selects "Save results from previous run" and Enter then asks for the file name.
TEST_F(qt_dialog_keyboard_test, arrows_select_within_a_radio_run) {
    unsaved = 1;
    common.answer_save(std::nullopt);
    int focused_first = 0, focused_after = 0;
    bool previous_run_selected = false;
    run([&] { saver.save_results_command(); },
        [&](qt_dialog* d) {
            focused_first = focused_control(d);
            press(d, Qt::Key_Up);
            focused_after = focused_control(d);
            previous_run_selected =
                d->checked(ctl_save_after_previous_run) && !d->checked(ctl_save_after_next_run_options);
            press(d, Qt::Key_Return);
        });
    EXPECT_EQ(focused_first, ctl_save_after_next_run_options);
    EXPECT_EQ(focused_after, ctl_save_after_previous_run);
    EXPECT_TRUE(previous_run_selected);
    EXPECT_EQ(common.save_requests().size(), 1u);
}

struct ending_handler : dialog_handler {
    void on_init(dialog_controls&) override {}
    void on_command(dialog_controls& d, int control) override { d.end_dialog(control); }
};

// The About box's text lines are centred in the dialog.
TEST_F(qt_dialog_keyboard_test, about_text_is_centred) {
    ending_handler handler;
    std::vector<int> offsets;
    int labels = 0;
    run([&] { host.run_modal(about_box_template(), handler); },
        [&](qt_dialog* d) {
            const QImage image = d->grab().toImage();
            const QRgb background = image.pixel(1, 1);
            for (QLabel* l : d->findChildren<QLabel*>()) {
                if (l->text().isEmpty()) continue;  // the icon
                ++labels;
                // The ink of the text within its rectangle, which reaches across the dialog.
                const QRect r = l->geometry();
                int left = image.width(), right = -1;
                for (int y = r.top(); y <= r.bottom(); ++y) {
                    for (int x = r.left(); x <= r.right(); ++x) {
                        if (image.pixel(x, y) == background) continue;
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
                }
                offsets.push_back((left + right) - image.width());
            }
        });
    EXPECT_EQ(labels, 2);
    for (int twice_offset : offsets) EXPECT_LE(std::abs(twice_offset), 4);
}

}  // namespace
}  // namespace tessaly
