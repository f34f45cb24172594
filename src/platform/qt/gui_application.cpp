#include "platform/qt/gui_application.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstdlib>
#include <string>

namespace tessaly {

namespace {

// Qt wants a runtime directory of mode 0700; one of our own when the session has none.
void ensure_runtime_directory() {
    if (std::getenv("XDG_RUNTIME_DIR")) return;
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/tessaly-runtime-" + std::to_string(getuid());
    mkdir(dir.c_str(), 0700);
    struct stat st {};
    if (stat(dir.c_str(), &st) == 0 && st.st_uid == getuid() && S_ISDIR(st.st_mode)) {
        chmod(dir.c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 0);
    }
}

}  // namespace

QGuiApplication* ensure_gui_application() {
    if (QCoreApplication* existing = QCoreApplication::instance()) return qobject_cast<QGuiApplication*>(existing);
    // Drawing into images and PDF files needs no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ensure_runtime_directory();
    static int argc = 1;
    static char name[] = "tessaly";
    static char* argv[] = {name, nullptr};
    // Kept to the end of the process: destroying it after main returns would run after Qt's
    // own statics are gone.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return app;
}

}  // namespace tessaly
