// The window program: Qt's application object, the Qt platform over the resource tables,
// and the main window's logic run on it. Everything else lives in the libraries.
#include <QApplication>
#include <QIcon>
#include <QScreen>

#include <cstdio>
#include <string>

#include "app/program_text.h"
#include "app/terminal_text.h"
#include "config/data_files.h"
#include "config/write_all.h"
#include "platform/qt/qt_platform.h"
#include "resources/menus.h"
#include "shell/main_window.h"
#include "shell/window_options.h"

int main(int argc, char** argv) {
    tessaly::ignore_file_size_signal();
    // --version and --help need no display: they answer before Qt looks for one.
    if (const std::optional<int> status = tessaly::answer_information_option(argc, argv, stdout)) return *status;
    tessaly::window_options options;
    if (std::string error; !tessaly::parse_window_options(argc, argv, options, error)) {
        std::fprintf(stderr, "tessaly: %s (tessaly --help lists the options)\n", tessaly::terminal_text(error).c_str());
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessaly"));
    // The exit sequence decides when the program ends, not the last window closing.
    QApplication::setQuitOnLastWindowClosed(false);

    // Each icon looked for on its own, as every data file is; one not found is left out.
    QIcon icon;
    const tessaly::data_folders folders = tessaly::data_folders_for(options.data_dir);
    for (const char* name : {"tsylarge.ico", "tsysmall.ico"})
        if (const tessaly::data_file_lookup found = tessaly::find_data_file(name, folders); found.found())
            icon.addFile(QString::fromStdString(found.path));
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
        },
        tessaly::default_startup_services(options.data_dir));
}
