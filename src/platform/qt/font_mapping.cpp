#include "platform/qt/font_mapping.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

#include "platform/qt/qt_strings.h"

namespace tessaly {

namespace {

// Cell heights are converted through the metrics at this reference size, where rounding of
// the font's own ascent and descent does not matter.
constexpr int reference_pixel_size = 200;

// The pitch-and-family byte keeps the family in its upper nibble.
constexpr int family_roman = 0x10;
constexpr int family_swiss = 0x20;
constexpr int family_modern = 0x30;

QString installed_face(const std::string& face) {
    if (!face.empty()) {
        const QString wanted = to_qstring(face);
        if (QFontDatabase::hasFamily(wanted)) return wanted;
    }
    return QString::fromLatin1(fallback_face);
}

QFont::StyleHint style_hint(uint8_t pitch_and_family) {
    switch (pitch_and_family & 0xf0) {
        case family_roman: return QFont::Serif;
        case family_swiss: return QFont::SansSerif;
        case family_modern: return QFont::TypeWriter;
        default: return QFont::AnyStyle;
    }
}

QFontMetricsF metrics_on(const QFont& font, QPaintDevice* device) {
    return device ? QFontMetricsF(font, device) : QFontMetricsF(font);
}

}  // namespace

QFont to_qfont(const font_description& f, QPaintDevice* device) {
    QFont font(installed_face(f.face_name));
    font.setStyleHint(style_hint(f.pitch_and_family));
    const int weight = f.weight <= 0 ? 400 : std::clamp(f.weight, 1, 1000);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(f.italic != 0);
    font.setUnderline(f.underline != 0);
    font.setStrikeOut(f.strike_out != 0);

    int pixel_size = default_character_height_px;
    if (f.height < 0) {
        pixel_size = -f.height;
    } else if (f.height > 0) {
        QFont probe = font;
        probe.setPixelSize(reference_pixel_size);
        const double cell = metrics_on(probe, device).height();
        pixel_size = std::max(1, static_cast<int>(std::lround(f.height * reference_pixel_size / cell)));
    }
    font.setPixelSize(pixel_size);

    if (f.width > 0) {
        // The record's width is the average character width; Qt stretches in per cent.
        const double natural = metrics_on(font, device).averageCharWidth();
        if (natural > 0) {
            font.setStretch(std::clamp(static_cast<int>(std::lround(100.0 * f.width / natural)), 1, 4000));
        }
    }
    return font;
}

font_description from_qfont(const QFont& font, const font_description& base) {
    font_description f = base;
    // A font from the font dialog is sized in points; QFontInfo gives its size on the screen.
    int pixels = font.pixelSize();
    if (pixels <= 0) pixels = QFontInfo(font).pixelSize();
    f.height = -std::max(1, pixels);
    f.width = 0;
    f.weight = font.weight();
    f.italic = font.italic() ? 1 : 0;
    f.underline = font.underline() ? 1 : 0;
    f.strike_out = font.strikeOut() ? 1 : 0;
    std::string face = to_std_string(font.family());
    if (face.size() > 31) face.resize(31);
    f.face_name = face;
    return f;
}

}  // namespace tessaly
