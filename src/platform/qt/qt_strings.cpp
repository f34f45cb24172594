/*
 * Converts text between UTF-8 byte strings and QString, with a Latin-1 fallback.
 */
#include "platform/qt/qt_strings.h"

#include "platform/control_text.h"

namespace tessaly {

QString to_qstring(std::string_view text) {
    const auto size = static_cast<qsizetype>(text.size());
    // The whole text is judged at once: a lone byte 0xE9 is invalid UTF-8 and becomes é.
    if (is_valid_utf8(text)) return QString::fromUtf8(text.data(), size);
    return QString::fromLatin1(text.data(), size);
}

std::string to_std_string(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace tessaly
