// The window program: Qt's application object, the Qt platform over the resource tables,
// and the main window's logic run on it. Everything else lives in the libraries.
#include <QApplication>
#include <QIcon>
#include <QScreen>

#include "config/write_all.h"
#include "platform/qt/qt_platform.h"
#include "resources/menus.h"
#include "shell/main_window.h"

int main(int argc, char** argv) {
    tessaly::ignore_file_size_signal();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessaly"));
    // The exit sequence decides when the program ends, not the last window closing.
    QApplication::setQuitOnLastWindowClosed(false);

    // Loaded by file name from the working directory, the run directory.
    QIcon icon;
    icon.addFile(QStringLiteral("tsylarge.ico"));
    icon.addFile(QStringLiteral("tsysmall.ico"));
    QApplication::setWindowIcon(icon);

    tessaly::qt_platform platform(tessaly::main_menu(), tessaly::popup_menu(), tessaly::main_accelerators());
    platform.window().setWindowTitle(QStringLiteral("Tessaly"));
    platform.window().move(0, 0);
    platform.window().resize(1024, 768);

    tessaly::platform_services services = platform.services();
    return tessaly::run_main_window(
        services, [&](tessaly::window_events& events) { platform.window().set_events(&events); },
        [&] {
            // Without a window manager (a bare X server) maximising does nothing, so the
            // window is first given the screen's available area itself.
            if (QScreen* screen = platform.window().screen())
                platform.window().setGeometry(screen->availableGeometry());
            platform.window().showMaximized();
            platform.window().activateWindow();
            return QApplication::exec();
        });
}
