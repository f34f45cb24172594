#include "platform/qt/font_mapping.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/qt/qt_strings.h"

namespace tessaly {

namespace {

// Cell heights are converted through the metrics at this reference size, where rounding of
// the font's own ascent and descent does not matter.
constexpr int reference_pixel_size = 200;
// Far beyond any text the views draw, on screen or on a printer page, and within what the
// font engines render.
constexpr int largest_pixel_size = 16384;
// What a stored weight of 0 ("don't care") is drawn in, and the heaviest weight Qt takes
// (both on the record's own scale).
constexpr int regular_weight = 400;
constexpr int heaviest_weight = 1000;
// Qt's stretch factor, in per cent of the face's own width.
constexpr int smallest_stretch = 1;
constexpr int largest_stretch = 4000;
// The record holds at most this many bytes of the face name before its terminator.
constexpr std::size_t face_name_limit = 31;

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
        case family_roman:
            return QFont::Serif;
        case family_swiss:
            return QFont::SansSerif;
        case family_modern:
            return QFont::TypeWriter;
        default:
            return QFont::AnyStyle;
    }
}

QFontMetricsF metrics_on(const QFont& font, QPaintDevice* device) {
    return device ? QFontMetricsF(font, device) : QFontMetricsF(font);
}

int qt_weight(int32_t weight) { return weight <= 0 ? regular_weight : std::clamp(weight, 1, heaviest_weight); }

// The pixel size a stored height asks for, measured in the face and style of `font`.
int pixel_size_for(int32_t height, const QFont& font, QPaintDevice* device) {
    if (height == 0) return default_character_height_px;
    if (height < 0) return static_cast<int>(std::min<int64_t>(-static_cast<int64_t>(height), largest_pixel_size));
    QFont probe = font;
    probe.setPixelSize(reference_pixel_size);
    const double cell = metrics_on(probe, device).height();
    if (!(cell > 0)) return default_character_height_px;
    const double pixels = std::round(static_cast<double>(height) * reference_pixel_size / cell);
    return static_cast<int>(std::clamp(pixels, 1.0, static_cast<double>(largest_pixel_size)));
}

// The record's width is the average character width; Qt stretches the face in per cent.
// `font` is sized and not yet stretched.
int stretch_for(int32_t width, const QFont& font, QPaintDevice* device) {
    const double natural = metrics_on(font, device).averageCharWidth();
    if (!(natural > 0)) return QFont::Unstretched;
    const double stretch = std::round(100.0 * width / natural);
    return static_cast<int>(std::clamp(stretch, double{smallest_stretch}, double{largest_stretch}));
}

// Qt leaves an unstretched font at "any stretch" (0); both draw the face at its own width.
int effective_stretch(const QFont& font) {
    return font.stretch() == QFont::AnyStretch ? int{QFont::Unstretched} : font.stretch();
}

std::string record_face_name(const QString& family) {
    std::string face = to_std_string(family);
    if (face.size() > face_name_limit) {
        std::size_t cut = face_name_limit;
        // Never end the name inside a UTF-8 sequence.
        while (cut > 0 && (static_cast<unsigned char>(face[cut]) & 0xc0) == 0x80) --cut;
        face.resize(cut);
    }
    return face;
}

bool same_face(const QFont& a, const QFont& b) {
    return a.family() == b.family() && a.styleName() == b.styleName() && a.weight() == b.weight() &&
           a.style() == b.style();
}

bool same_size(const QFont& a, const QFont& b) {
    return a.pointSizeF() == b.pointSizeF() && a.pixelSize() == b.pixelSize();
}

}  // namespace

QFont to_qfont(const font_description& f, QPaintDevice* device) {
    QFont font(installed_face(f.face_name));
    font.setStyleHint(style_hint(f.pitch_and_family));
    font.setWeight(static_cast<QFont::Weight>(qt_weight(f.weight)));
    font.setItalic(f.italic != 0);
    font.setUnderline(f.underline != 0);
    font.setStrikeOut(f.strike_out != 0);
    font.setPixelSize(pixel_size_for(f.height, font, device));
    if (f.width > 0) font.setStretch(stretch_for(f.width, font, device));
    return font;
}

font_description from_qfont(const QFont& font, const font_description& base) {
    font_description f = base;
    const QString family = font.family();
    // A stored face this machine lacks is kept while the font is drawn in the fallback for it;
    // an empty one ("any face") comes back as the face the font is.
    if (base.face_name.empty() || installed_face(base.face_name).compare(family, Qt::CaseInsensitive) != 0) {
        f.face_name = record_face_name(family);
    }

    int weight = font.weight();
    bool italic = font.italic();
    if (!font.styleName().isEmpty() && QFontDatabase::styles(family).contains(font.styleName())) {
        const QFont face = QFontDatabase::font(family, font.styleName(), reference_pixel_size);
        weight = face.weight();
        italic = face.italic();
    }
    if (qt_weight(base.weight) != weight) f.weight = weight;
    if ((base.italic != 0) != italic) f.italic = italic ? 1 : 0;
    if ((base.underline != 0) != font.underline()) f.underline = font.underline() ? 1 : 0;
    if ((base.strike_out != 0) != font.strikeOut()) f.strike_out = font.strikeOut() ? 1 : 0;

    // A font from the font dialog is sized in points; QFontInfo gives its size on the screen.
    int pixels = font.pixelSize();
    if (pixels <= 0) pixels = QFontInfo(font).pixelSize();
    pixels = std::clamp(pixels, 1, largest_pixel_size);
    // Heights and widths are measured as to_qfont measures them: in the face the record names
    // by family, weight and slant, at its own width.
    QFont plain(family);
    plain.setStyleHint(style_hint(base.pitch_and_family));
    plain.setWeight(static_cast<QFont::Weight>(weight));
    plain.setItalic(italic);
    if (pixel_size_for(base.height, plain, nullptr) != pixels) f.height = -pixels;

    plain.setPixelSize(pixels);
    const int stretch = effective_stretch(font);
    const int stored_stretch = base.width > 0 ? stretch_for(base.width, plain, nullptr) : int{QFont::Unstretched};
    if (stored_stretch != stretch) {
        if (stretch == QFont::Unstretched) {
            f.width = 0;
        } else {
            const double natural = QFontMetricsF(plain).averageCharWidth();
            f.width = static_cast<int32_t>(
                std::clamp(std::round(natural * stretch / 100.0), 1.0, static_cast<double>(largest_pixel_size)));
        }
    }
    return f;
}

QFont to_dialog_qfont(const font_description& f) {
    QFont font = to_qfont(f);
    const QString style = QFontInfo(font).styleName();
    if (!style.isEmpty()) font.setStyleName(style);
    return font;
}

font_description from_dialog_qfont(const QFont& chosen, const QFont& opened, const font_description& initial) {
    const QFont in_use = to_qfont(initial);
    QFont answer = chosen;
    if (same_face(chosen, opened)) {
        answer.setFamily(in_use.family());
        answer.setStyleName(in_use.styleName());
        answer.setWeight(in_use.weight());
        answer.setStyle(in_use.style());
        answer.setStretch(in_use.stretch());
    }
    if (same_size(chosen, opened)) answer.setPixelSize(in_use.pixelSize());
    font_description f = from_qfont(answer, initial);
    if (same_face(chosen, opened)) f.face_name = initial.face_name;
    return f;
}

}  // namespace tessaly
