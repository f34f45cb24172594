// Drawing text through Qt needs a GUI application object (fonts come from it). The batch tool
// and the icon generator have none of their own and no display: this makes one that draws
// off screen.
#pragma once

#include <QGuiApplication>

namespace tessaly {

// The running application if there is one, else a new off-screen one that lives until exit.
QGuiApplication* ensure_gui_application();

}  // namespace tessaly
