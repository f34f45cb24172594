// The dialogs of defining a configuration as the Qt host builds them: every control in the
// dialog, none on another, every text whole in the dialog's font, and Tab in reading order.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/qt/qt_combo_box.h"
#include "platform/qt/qt_dialog_host.h"
#include "qt_test_application.h"
#include "resources/define_dialogs.h"
#include "resources/drawmenu.h"

namespace tessaly {
namespace {

// The longest texts the handlers write into the title lines (loudspeaker 10).
constexpr const char* longest_independent_title = "Please enter limits for independent driver 10 ";
constexpr const char* longest_dependent_title = "Please enter configuration for dependent driver 10 ";

// Sets a dialog up as its handler would for the checks, and ends it with the button pressed.
struct setting_up_handler : dialog_handler {
    std::function<void(dialog_controls&)> init;
    void on_init(dialog_controls& d) override {
        if (init) init(d);
    }
    void on_command(dialog_controls& d, int control) override {
        if (control == 2 || control == ctl_define_cancel || control == ctl_define_next || control == ctl_new_ok) {
            d.end_dialog(control);
        }
    }
};

struct template_row {
    const char* name;
    const dialog_template& (*get)();
    std::function<void(dialog_controls&)> init;
};

const std::vector<template_row>& every_template() {
    static const std::vector<template_row> rows = {
        {"new_configuration", &new_configuration_template,
         [](dialog_controls& d) { d.select_radio(ctl_new_first_choice, ctl_new_last_choice, ctl_new_first_choice); }},
        {"room_dimensions", &room_dimensions_template,
         [](dialog_controls& d) { d.select_radio(ctl_room_metres, ctl_room_feet, ctl_room_metres); }},
        {"woofer_spacing", &woofer_spacing_template, nullptr},
        {"listener_limits", &listener_limits_template, nullptr},
        {"number_of_loudspeakers", &number_of_loudspeakers_template, nullptr},
        {"independent_limits", &independent_limits_template,
         [](dialog_controls& d) { d.set_text(ctl_define_title, longest_independent_title); }},
        {"dependent_position", &dependent_position_template,
         [](dialog_controls& d) {
             d.set_text(ctl_define_title, longest_dependent_title);
             d.select_radio(ctl_dependent_about_room_centre, ctl_dependent_about_listener,
                            ctl_dependent_about_listener);
         }},
    };
    return rows;
}

struct define_templates_test : ::testing::Test {
    void SetUp() override { qt_test_application(); }

    // Runs `t` modally and acts on it once it is shown; closes it if the actions leave it open.
    void run(const dialog_template& t, setting_up_handler& handler, const std::function<void(qt_dialog*)>& act) {
        modal_answerer answer([&] {
            qt_dialog* d = host.current_modal();
            if (!d || !d->isVisible()) return false;
            act(d);
            if (!d->ended()) d->end_dialog(2);
            return true;
        });
        host.run_modal(t, handler);
        EXPECT_TRUE(answer.done());
    }

    qt_dialog_host host{nullptr};
};

QString plain(const QString& text) {
    QString out = text;
    out.remove(QLatin1Char('&'));
    return out;
}

std::string describe(QWidget* w) {
    QString text;
    if (auto* l = qobject_cast<QLabel*>(w))
        text = l->text();
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        text = plain(b->text());
    const QRect r = w->geometry();
    return std::string(w->metaObject()->className()) + " \"" + text.toStdString() + "\" at " + std::to_string(r.x()) +
           "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" + std::to_string(r.height());
}

// What is wrong with one control's size for its text, or empty when it fits.
std::string misfit(QWidget* w) {
    const QFontMetrics fm(w->font());
    const QSize have = w->size();
    QSize need;
    if (auto* l = qobject_cast<QLabel*>(w)) {
        // A label may wrap onto further lines where its rectangle is tall enough for them.
        need = fm.boundingRect(QRect(0, 0, have.width(), 10000), Qt::TextWordWrap, l->text()).size();
    } else if (auto* b = qobject_cast<QPushButton*>(w)) {
        need = b->sizeHint();
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        // A check box or radio button is as tall as its text or its indicator; the style's
        // size hint adds a margin for the focus frame that the dialog's rows do not need.
        const bool radio = qobject_cast<QRadioButton*>(w) != nullptr;
        const int indicator = w->style()->pixelMetric(
            radio ? QStyle::PM_ExclusiveIndicatorHeight : QStyle::PM_IndicatorHeight, nullptr, w);
        need = QSize(button->sizeHint().width(), std::max(fm.height(), indicator));
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        need = QSize(0, e->minimumSizeHint().height());
    } else if (auto* c = qobject_cast<dialog_combo_box*>(w)) {
        need = QSize(0, c->line()->minimumSizeHint().height());
    } else {
        return {};
    }
    if (need.width() <= have.width() && need.height() <= have.height()) return {};
    return describe(w) + " needs " + std::to_string(need.width()) + "x" + std::to_string(need.height());
}

// Every control lies inside its dialog, no two overlap, and each text fits its control.
TEST_F(define_templates_test, controls_fit_and_do_not_overlap) {
    for (const template_row& row : every_template()) {
        SCOPED_TRACE(row.name);
        setting_up_handler handler;
        handler.init = row.init;
        std::vector<std::string> faults;
        int controls = 0;
        run(row.get(), handler, [&](qt_dialog* d) {
            QList<QWidget*> all = d->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            all.removeIf([](QWidget* w) { return w->isWindow(); });
            for (qsizetype i = 0; i < all.size(); ++i) {
                QWidget* w = all[i];
                ++controls;
                if (!d->rect().contains(w->geometry())) faults.push_back("outside the dialog: " + describe(w));
                if (std::string m = misfit(w); !m.empty()) faults.push_back(m);
                for (qsizetype j = 0; j < i; ++j) {
                    if (all[j]->geometry().intersects(w->geometry())) {
                        faults.push_back(describe(w) + " overlaps " + describe(all[j]));
                    }
                }
            }
        });
        EXPECT_EQ(controls, static_cast<int>(row.get().controls.size()));
        EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    }
}

// Each template has the name and caption the program asks for, its size, and every
// control number once.
TEST_F(define_templates_test, names_captions_and_numbers) {
    struct expected {
        const dialog_template& (*get)();
        const char* name;
        const char* caption;
        int cx, cy;
        std::set<int> numbers;
    };
    const expected rows[] = {
        {&new_configuration_template,
         "Define new configuration",
         "Define new configuration",
         301,
         184,
         {1, 2, 100, 101, 102, 103, 104, 105, 106, 110, 200}},
        {&room_dimensions_template,
         "Room dimensions",
         "Room dimensions",
         210,
         171,
         {100, 111, 112, 113, 136, 140, 141, 142}},
        {&woofer_spacing_template, "Woofer spacing", "Woofer configuration", 232, 93, {100, 102, 111, 136, 150}},
        {&listener_limits_template,
         "Listener limits",
         "Listener limits",
         255,
         141,
         {100, 111, 136, 140, 141, 142, 143, 144, 145, 150}},
        {&number_of_loudspeakers_template,
         "Number of loudspeakers",
         "Number of loudspeakers",
         156,
         123,
         {100, 111, 136, 140, 141, 150}},
        {&independent_limits_template,
         "Independent driver limits",
         "Independent driver limits",
         367,
         186,
         {100, 111, 136, 140, 141, 142, 143, 144, 145, 150, 240, 241, 242, 340, 999, 1240, 1241, 1242}},
        {&dependent_position_template,
         "dependent driver position",
         "Dependent driver positions",
         354,
         186,
         {100, 104, 111, 120, 121, 122, 125, 128, 130, 131, 132, 136, 140, 141, 142, 150, 340, 999}},
    };
    for (const expected& e : rows) {
        const dialog_template& t = e.get();
        SCOPED_TRACE(t.name);
        EXPECT_EQ(t.name, e.name);
        EXPECT_EQ(t.caption, e.caption);
        EXPECT_EQ(t.cx, e.cx);
        EXPECT_EQ(t.cy, e.cy);
        std::multiset<int> numbers;
        for (const dialog_control& c : t.controls) {
            if (c.id != -1) numbers.insert(c.id);
        }
        EXPECT_EQ(std::set<int>(numbers.begin(), numbers.end()), e.numbers);
        EXPECT_EQ(numbers.size(), e.numbers.size());
    }
}

// The number of the control that has the focus (its own widget, or one inside it).
int control_holding(qt_dialog* d, const dialog_template& t) {
    const QWidget* focus = d->focusWidget();
    for (const dialog_control& c : t.controls) {
        QWidget* w = c.id == -1 ? nullptr : d->control_widget(c.id);
        if (w && focus && (w == focus || w->isAncestorOf(focus))) return c.id;
    }
    return 0;
}

// Tab walks each dialog in reading order from the first entry, the radio runs as one stop
// at their selected button and the buttons last, whatever their numbers; the default button
// is Next (OK in the first dialog).
TEST_F(define_templates_test, tab_order_is_reading_order) {
    struct row {
        const char* name;
        const dialog_template& (*get)();
        std::function<void(dialog_controls&)> init;
        std::vector<int> order;
        int default_button;
    };
    const auto& rows_of = every_template();
    const row rows[] = {
        {"new_configuration", &new_configuration_template, rows_of[0].init, {100, 1, 2}, ctl_new_ok},
        {"room_dimensions",
         &room_dimensions_template,
         rows_of[1].init,
         {140, 141, 142, 112, 136, 111},
         ctl_define_next},
        {"woofer_spacing", &woofer_spacing_template, nullptr, {100, 102, 150, 136, 111}, ctl_define_next},
        {"listener_limits",
         &listener_limits_template,
         nullptr,
         {140, 143, 141, 144, 142, 145, 150, 136, 111},
         ctl_define_next},
        {"number_of_loudspeakers",
         &number_of_loudspeakers_template,
         nullptr,
         {140, 141, 150, 136, 111},
         ctl_define_next},
        {"independent_limits",
         &independent_limits_template,
         nullptr,
         {140, 240, 143, 1240, 141, 241, 144, 1241, 142, 242, 145, 1242, 340, 999, 150, 136, 111},
         ctl_define_next},
        {"dependent_position",
         &dependent_position_template,
         rows_of[6].init,
         {340, 999, 104, 140, 141, 142, 125, 120, 121, 122, 131, 128, 132, 150, 136, 111},
         ctl_define_next},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        setting_up_handler handler;
        handler.init = r.init;
        std::vector<int> forward, backward;
        int default_button = 0;
        run(r.get(), handler, [&](qt_dialog* d) {
            forward.push_back(control_holding(d, r.get()));
            for (std::size_t i = 0; i < r.order.size(); ++i) {
                QTest::keyClick(d->focusWidget(), Qt::Key_Tab);
                forward.push_back(control_holding(d, r.get()));
            }
            for (std::size_t i = 0; i < r.order.size(); ++i) {
                QTest::keyClick(d->focusWidget(), Qt::Key_Backtab);
                backward.push_back(control_holding(d, r.get()));
            }
            for (const dialog_control& c : r.get().controls) {
                auto* b = qobject_cast<QPushButton*>(c.id == -1 ? nullptr : d->control_widget(c.id));
                if (b && b->isDefault()) default_button = c.id;
            }
        });
        std::vector<int> round = r.order;
        round.push_back(r.order.front());
        EXPECT_EQ(forward, round);
        EXPECT_EQ(backward, std::vector<int>(r.order.rbegin(), r.order.rend()));
        EXPECT_EQ(default_button, r.default_button);
    }
}

// The independent dialog's name list is shown below its line with room for several names;
// the dependent dialog's drops down, taking no more room than its line.
TEST_F(define_templates_test, name_lists_shown_and_dropped_down) {
    const char* const names[] = {"Unnamed",        "Left front", "Right front", "Center",   "Left surround",
                                 "Right surround", "Left rear",  "Right rear",  "Subwoofer"};
    auto fill = [&](dialog_controls& d) {
        for (const char* n : names) d.add_item(ctl_name_box, n);
    };
    setting_up_handler independent;
    independent.init = fill;
    int rows_shown = 0;
    bool list_visible = false;
    run(independent_limits_template(), independent, [&](qt_dialog* d) {
        auto* box = qobject_cast<dialog_combo_box*>(d->control_widget(ctl_name_box));
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->list(), nullptr);
        list_visible = box->list()->isVisible();
        rows_shown = box->list()->viewport()->height() / box->list()->sizeHintForRow(0);
    });
    EXPECT_TRUE(list_visible);
    EXPECT_GE(rows_shown, 4);

    setting_up_handler dependent;
    dependent.init = fill;
    bool dropped = true;
    int box_height = 0, line_height = 0;
    run(dependent_position_template(), dependent, [&](qt_dialog* d) {
        auto* box = qobject_cast<dialog_combo_box*>(d->control_widget(ctl_name_box));
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->drop_down(), nullptr);
        dropped = box->drop_down()->view()->isVisible();
        box_height = box->height();
        line_height = box->drop_down()->sizeHint().height();
    });
    EXPECT_FALSE(dropped);
    EXPECT_EQ(box_height, line_height);
}

}  // namespace
}  // namespace tessaly
