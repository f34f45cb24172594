#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>
#include <QThread>
#include <thread>

#include "platform/qt/qt_main_window.h"
#include "platform/qt/qt_menus.h"
#include "qt_test_application.h"
#include "sample_menus.h"

namespace tessaly {
namespace {

using namespace sample;

struct recording_events : input_recording_events {
    std::vector<int> commands;
    std::vector<std::string> order;
    Qt::HANDLE command_thread = nullptr;
    bool close_requested = false;
    void on_command(int command) override {
        commands.push_back(command);
        command_thread = QThread::currentThreadId();
    }
    void on_erase(canvas& c, const rectangle& r) override {
        order.push_back("erase");
        c.fill_rectangle(r, brush{rgb(255, 255, 255)});
    }
    void on_paint(canvas& c, const rectangle&) override {
        order.push_back("paint");
        c.fill_rectangle({10, 10, 60, 40}, brush{rgb(255, 0, 0)});
        font_description f;
        f.height = -16;
        c.select_font(f);
        c.set_text_colour(rgb(0, 0, 0));
        c.text_out(10, 50, "Welcome");
    }
    void on_resize(const rectangle&) override { order.push_back("resize"); }
    void on_close_requested() override { close_requested = true; }
    void on_right_click(int, int) override {}
};

struct qt_main_window_test : ::testing::Test {
    void SetUp() override {
        qt_test_application();
        window = std::make_unique<qt_main_window>(bar(), right_click(), keys());
        window->set_events(&events);
        window->resize(400, 300);
    }
    void TearDown() override {
        window->set_events(nullptr);
        window.reset();
    }
    void show() {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QApplication::processEvents();
    }
    recording_events events;
    std::unique_ptr<qt_main_window> window;
};

// The menu bar is the template's: titles, item texts with their shortcut texts, separators.
TEST_F(qt_main_window_test, menus_have_the_template_texts) {
    EXPECT_FALSE(window->menuBar()->isNativeMenuBar());
    const QList<QAction*> titles = window->menuBar()->actions();
    ASSERT_EQ(titles.size(), 4);
    EXPECT_EQ(titles[0]->text(), QString("&File"));
    EXPECT_EQ(titles[3]->text(), QString("&Actions"));
    const QList<QAction*> file = window->bar_menu(0)->actions();
    ASSERT_EQ(file.size(), 3);
    EXPECT_EQ(file[0]->text(), QString("&Print...\tCTRL+P"));
    EXPECT_TRUE(file[1]->isSeparator());
    EXPECT_EQ(file[2]->text(), QString("E&xit\tALT+F4"));
    EXPECT_FALSE(window->item_enabled(3, cmd_stop));
    EXPECT_TRUE(window->item_checked(1, cmd_colour));
}

// States and checks are set by submenu position and command, nested submenus included.
TEST_F(qt_main_window_test, item_states_and_checks) {
    window->set_item_state(3, cmd_stop, menu_enabled);
    window->set_item_state(3, cmd_start, menu_grayed);
    EXPECT_TRUE(window->item_enabled(3, cmd_stop));
    EXPECT_FALSE(window->item_enabled(3, cmd_start));
    window->set_item_checked(1, cmd_metric, true);
    window->set_item_checked(1, cmd_colour, false);
    EXPECT_TRUE(window->item_checked(1, cmd_metric));
    EXPECT_FALSE(window->item_checked(1, cmd_colour));
    // The command is looked for only under the position given.
    window->set_item_checked(0, cmd_metric, false);
    EXPECT_TRUE(window->item_checked(1, cmd_metric));
}

// Choosing a checked item reports its command and leaves the check to the program.
TEST_F(qt_main_window_test, triggering_does_not_toggle_the_check) {
    window->set_item_checked(1, cmd_metric, true);
    QAction* metric = find_command_action(window->bar_menu(1), cmd_metric);
    ASSERT_NE(metric, nullptr);
    metric->trigger();
    EXPECT_EQ(events.commands, (std::vector<int>{cmd_metric}));
    EXPECT_TRUE(window->item_checked(1, cmd_metric));
    EXPECT_TRUE(metric->isChecked());
}

// The right-click menu's checks are its own, apart from the menu bar's.
TEST_F(qt_main_window_test, popup_checks_are_separate) {
    window->set_popup_item_checked(cmd_metric, true);
    QAction* popup_metric = find_command_action(window->popup_menu(), cmd_metric);
    ASSERT_NE(popup_metric, nullptr);
    EXPECT_TRUE(action_checked(popup_metric));
    EXPECT_FALSE(window->item_checked(1, cmd_metric));
}

// Keys pressed on the window run their accelerator's command unless its item is grayed,
// directly or through its menu.
TEST_F(qt_main_window_test, accelerators_follow_their_menu_items) {
    show();
    QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier);
    QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);  // Stop: grayed
    window->set_submenu_enabled(2, false);
    QTest::keyClick(window.get(), Qt::Key_E, Qt::ControlModifier);
    window->set_submenu_enabled(2, true);
    window->set_item_state(3, cmd_stop, menu_enabled);
    QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(events.commands, (std::vector<int>{cmd_print, cmd_stop}));
}

// Invalidating erases, then paints the back buffer, whose pixels reach the window.
TEST_F(qt_main_window_test, paint_draws_through_the_back_buffer) {
    show();
    events.order.clear();
    window->invalidate();
    QApplication::processEvents();
    ASSERT_GE(events.order.size(), 2u);
    EXPECT_EQ(events.order[0], "erase");
    EXPECT_EQ(events.order[1], "paint");
    const QImage& back = window->back_buffer_image();
    EXPECT_EQ(back.pixel(20, 20) & 0xffffff, 0xff0000u);
    EXPECT_GT(count_ink(back, QRect(10, 50, 100, 20)), 10);
    const QImage shown = window->client_area()->grab().toImage();
    EXPECT_EQ(shown.pixel(20, 20) & 0xffffff, 0xff0000u);
}

// Repaints and commands asked for from another thread arrive later, on the window's thread.
TEST_F(qt_main_window_test, worker_requests_are_queued_to_the_window_thread) {
    show();
    events.order.clear();
    std::thread worker([this] {
        window->request_repaint();
        window->post_command(cmd_print);
    });
    worker.join();
    EXPECT_TRUE(events.order.empty());
    EXPECT_TRUE(events.commands.empty());
    // Repaints come at most about 30 times a second: the first may wait for the rest of an
    // interval since the paint that showed the window.
    for (int i = 0; i < 200 && events.order.empty(); ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    EXPECT_EQ(events.commands, (std::vector<int>{cmd_print}));
    EXPECT_EQ(events.command_thread, QThread::currentThreadId());
    ASSERT_FALSE(events.order.empty());
    EXPECT_EQ(events.order[0], "erase");
}

// A worker's flood of repaint requests becomes a few paints, not one per request, and the
// last request is always followed by a paint (it shows the latest results).
TEST_F(qt_main_window_test, repaint_requests_are_gathered) {
    show();
    events.order.clear();
    std::thread worker([this] {
        for (int i = 0; i < 20000; ++i) window->request_repaint();
    });
    worker.join();
    QTest::qWait(200);
    const auto paints = std::count(events.order.begin(), events.order.end(), "paint");
    EXPECT_GE(paints, 1);
    EXPECT_LE(paints, 3);

    // A request made after that paint, however soon, gets a paint of its own.
    events.order.clear();
    std::thread late([this] { window->request_repaint(); });
    late.join();
    QTest::qWait(200);
    EXPECT_EQ(std::count(events.order.begin(), events.order.end(), "paint"), 1);
}

// invalidate_later paints once after the delay, however often it is asked meanwhile.
TEST_F(qt_main_window_test, late_invalidation_paints_once) {
    show();
    events.order.clear();
    for (int i = 0; i < 5; ++i) window->invalidate_later(20);
    QTest::qWait(200);
    EXPECT_EQ(std::count(events.order.begin(), events.order.end(), "paint"), 1);
}

// The close button asks the program and leaves the window; destroy ends it.
TEST_F(qt_main_window_test, close_asks_and_destroy_ends) {
    show();
    window->close();
    EXPECT_TRUE(events.close_requested);
    EXPECT_TRUE(window->isVisible());
    window->destroy();
    EXPECT_TRUE(window->is_destroyed());
    EXPECT_FALSE(window->isVisible());
    // The queued end of the event loop is not for this test.
    QApplication::removePostedEvents(nullptr);
}

// Title, client rectangle and full-screen size come from the window and the screen.
TEST_F(qt_main_window_test, title_and_sizes) {
    show();
    window->set_title("Tessaly: room.roi");
    EXPECT_EQ(window->windowTitle(), QString("Tessaly: room.roi"));
    const rectangle client = window->client_rectangle();
    EXPECT_EQ(client.width(), window->client_area()->width());
    EXPECT_GT(client.height(), 0);
    const text_size full = window->full_screen_size();
    EXPECT_GE(full.width, client.width());
    EXPECT_GT(full.height, 0);
}

// The left button's press, moves while held and release reach the window's logic in client
// coordinates; the keys arrive with their program codes, Tab and Shift+Tab included, and do
// not move the focus away from the client area.
TEST_F(qt_main_window_test, mouse_and_keys_reach_the_window_logic) {
    show();
    QWidget* client = window->client_area();
    client->setFocus();
    QTest::mousePress(client, Qt::LeftButton, Qt::NoModifier, QPoint(20, 30));
    QMouseEvent drag(QEvent::MouseMove, QPointF(25, 35), client->mapToGlobal(QPointF(25, 35)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(client, &drag);
    QTest::mouseRelease(client, Qt::LeftButton, Qt::NoModifier, QPoint(25, 35));
    QTest::keyClick(client, Qt::Key_Tab);
    QTest::keyClick(client, Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(client, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(client, Qt::Key_PageUp);
    QTest::keyClick(client, Qt::Key_Escape);
    const auto key = [](int code, const char* shift) { return "key " + std::to_string(code) + shift; };
    const std::vector<std::string> expected = {"press 20,30",
                                               "move 25,35",
                                               "release 25,35",
                                               key(virtual_key::tab, ""),
                                               key(virtual_key::tab, " shift"),
                                               key(virtual_key::left, " shift"),
                                               key(virtual_key::page_up, ""),
                                               key(virtual_key::escape, "")};
    EXPECT_EQ(events.input, expected);
    EXPECT_TRUE(client->hasFocus());
}

}  // namespace
}  // namespace tessaly
