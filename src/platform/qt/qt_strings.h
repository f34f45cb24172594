// Text between the program's byte strings and Qt. The program's texts are UTF-8; a text that
// is not (bytes typed into an old name list, say) is taken as Latin-1 rather than mangled.
#pragma once

#include <QColor>
#include <QString>
#include <string>
#include <string_view>

#include "platform/canvas.h"

namespace tessaly {

QString to_qstring(std::string_view text);
std::string to_std_string(const QString& text);

inline QColor to_qcolor(colour c) { return QColor(red_of(c), green_of(c), blue_of(c)); }
inline colour from_qcolor(const QColor& c) { return rgb(c.red(), c.green(), c.blue()); }

}  // namespace tessaly
