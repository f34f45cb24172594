/*
 * Runs the main window on the real Qt platform layer and checks what Qt then holds: menu texts,
 * shortcuts and painted pixels. Each test gets its own platform, services and window, built in
 * that order over a private copy of the ini files and torn down in reverse. The QApplication is
 * the one object the tests share.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QShortcut>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/qt/qt_platform.h"
#include "resources/drawmenu.h"
#include "resources/menus.h"
#include "shell/main_window.h"
#include "support/temp_directory.h"

namespace tessaly {
namespace {

QApplication& application() {
    // Never destroyed: after main returns Qt's own statics are gone and its destructor crashes.
    static QApplication* app = [] {
        // Qt reads this variable while QApplication is constructed, so it has to be set first. A
        // value already in the environment wins, which lets the tests run on a visible display.
        if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // QApplication keeps a reference to argc and the argv pointers, so all three must live as
        // long as it does.
        static int argc = 1;
        static char name[] = "test_shell_qt";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return *app;
}

// Counts the pixels whose red, green and blue each lie within the tolerance of the colour. QRect's
// bottom() and right() are the last row and column inside, hence <=: QRect(0, 0, 40, 10) visits
// 400 pixels. The area must lie within the image.
int pixels_near(const QImage& image, const QRect& area, colour c, int tolerance) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - red_of(c)) <= tolerance && std::abs(qGreen(p) - green_of(c)) <= tolerance &&
                std::abs(qBlue(p) - blue_of(c)) <= tolerance) {
                ++count;
            }
        }
    }
    return count;
}

class shell_on_qt : public ::testing::Test {
protected:
    void SetUp() override {
        application();
        for (const char* name : {"ls_room.ini", "colors.ini", "names.ini"}) {
            std::filesystem::copy_file(std::string(TESSALY_RUN_DIR) + "/" + name, dir.file(name));
        }
        platform = std::make_unique<qt_platform>(main_menu(), popup_menu(), main_accelerators());
        services = std::make_unique<platform_services>(platform->services());
        startup_services s = default_startup_services();
        const std::string app = dir.app_directory();
        // Drops the last character of the directory, its closing slash: "/tmp/x/" is handed over
        // as "/tmp/x".
        s.current_directory = [app] { return app.substr(0, app.size() - 1); };
        s.create_locks = [](message_boxes&) { return make_in_process_locks(); };
        window = std::make_unique<main_window>(*services, s);
        platform->window().set_events(window.get());
        ASSERT_EQ(window->create(), 0);
        window->show_start_screen();
        platform->window().resize(1024, 768);
        platform->window().show();
        platform->window().activateWindow();
        // Showing a window is asynchronous; without this wait a test could look at it before it is
        // on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&platform->window()));
        QApplication::processEvents();
    }
    void TearDown() override {
        // SetUp may stop early, for instance when a copy throws, and TearDown still runs, so the
        // platform can be null here. The event target is cleared before the window it points to is
        // destroyed.
        if (platform) platform->window().set_events(nullptr);
        window.reset();
        services.reset();
        platform.reset();
    }

    test::temp_directory dir;
    std::unique_ptr<qt_platform> platform;
    std::unique_ptr<platform_services> services;
    std::unique_ptr<main_window> window;
};

// The real window carries the menu bar's exact titles and items.
TEST_F(shell_on_qt, menu_bar_texts) {
    const QList<QAction*> titles = platform->window().menuBar()->actions();
    const char* expected_titles[] = {"&File", "&Edit", "&Define", "&Actions", "&View", "&Help"};
    ASSERT_EQ(titles.size(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(titles[i]->text().toStdString(), expected_titles[i]);
    const QList<QAction*> file = platform->window().bar_menu(menu_file)->actions();
    ASSERT_EQ(file.size(), 9);
    // Qt menus show the part after the tab as the shortcut column.
    EXPECT_EQ(file[0]->text().toStdString(), "&Save Results...\tCTRL+S");
    EXPECT_EQ(file[2]->text().toStdString(), "&Load Configuration...");
    EXPECT_EQ(file[8]->text().toStdString(), "E&xit\tALT+F4");
    EXPECT_FALSE(platform->window().item_enabled(menu_actions, cmd_stop));
    EXPECT_TRUE(platform->window().item_checked(menu_define, cmd_extreme_starts));
}

// Every accelerator of the table is a shortcut of the real window.
TEST_F(shell_on_qt, accelerators_are_shortcuts) {
    QStringList keys;
    for (const QShortcut* s : platform->window().findChildren<QShortcut*>()) keys << s->key().toString();
    for (const char* expected :
         {"Alt+F4", "Ctrl+W", "Ctrl+N", "Ctrl+P", "Ctrl+S", "F1", "Ctrl+Shift+C", "Ctrl+Shift+D", "Ctrl+Shift+R",
          "Ctrl+Shift+A", "Ctrl+Shift+W", "Ctrl+Shift+G", "Ctrl+Shift+E", "Ctrl+Shift+S", "Ctrl+Shift+P"}) {
        EXPECT_TRUE(keys.contains(QString::fromLatin1(expected))) << expected;
    }
}

// After start-up the back buffer shows the wallpaper in the logo colour and the welcome
// heading in the text colour above it.
TEST_F(shell_on_qt, back_buffer_shows_the_welcome_over_the_wallpaper) {
    window->redraw();
    QApplication::processEvents();
    const QImage& back = platform->window().back_buffer_image();
    const scheme_colours& c = window->state().display.stored.colours;
    const rectangle client = window->state().client;
    ASSERT_GT(client.width(), 0);
    // The second tenth of the height: a client 700 high gives rows 70 to 139.
    const QRect first_row(0, client.height() / 10, client.width(), client.height() / 10);
    EXPECT_GT(pixels_near(back, first_row, c.logo, 2), 1000);
    const QRect heading(client.width() / 4, 0, client.width() / 2, client.height() / 20);
    // The wide tolerance lets glyph edge pixels blended with the background count too.
    EXPECT_GT(pixels_near(back, heading, c.text, 40), 50);
    // The corner has 400 pixels, so over three quarters must be plain background.
    EXPECT_GT(pixels_near(back, QRect(0, 0, 40, 10), c.background, 2), 300);
}

}  // namespace
}  // namespace tessaly
