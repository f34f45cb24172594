/*
 * Converts byte strings to QString and back, choosing the decoder for the whole text: one
 * malformed sequence makes all of it Latin-1.
 */
#include "platform/qt/qt_strings.h"

namespace tessaly {

namespace {

bool is_valid_utf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        if (lead < 0x80) {
            extra = 0;
        } else if ((lead & 0xe0) == 0xc0 && lead >= 0xc2) {
            extra = 1;
        } else if ((lead & 0xf0) == 0xe0) {
            extra = 2;
        } else if ((lead & 0xf8) == 0xf0 && lead <= 0xf4) {
            extra = 3;
        } else {
            return false;
        }
        // The sequence is cut short: a final lone 0xe9 needs two more bytes, so the text is read
        // as Latin-1.
        if (i + extra >= text.size()) return false;
        for (size_t k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) return false;
        }
        i += extra + 1;
    }
    return true;
}

}  // namespace

QString to_qstring(std::string_view text) {
    const auto size = static_cast<qsizetype>(text.size());
    if (is_valid_utf8(text)) return QString::fromUtf8(text.data(), size);
    return QString::fromLatin1(text.data(), size);
}

std::string to_std_string(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace tessaly
