// The stored logical-font record as a Qt font, and back. Heights are in device pixels:
// negative = character (em) height, positive = cell height (ascent + descent), 0 = default.
#pragma once

#include <QFont>
#include <QPaintDevice>

#include "platform/canvas.h"

namespace tessaly {

// Used when the stored face is empty or not installed.
inline constexpr const char* fallback_face = "DejaVu Sans";
// What a height of 0 asks for: the size of an ordinary screen font.
inline constexpr int default_character_height_px = 16;

// `device` decides the metrics a positive (cell) height is measured in; null = the screen.
QFont to_qfont(const font_description& f, QPaintDevice* device = nullptr);

// The font back as a record. Fields Qt has no notion of (escapement, orientation, character
// set, precisions, quality, pitch and family) come from `base`, and so does every field whose
// stored value asks for what the font already is (a face not installed here for the fallback,
// a cell height or a height of 0 for the font's pixel size, weight 0 for regular), so that
// from_qfont(to_qfont(f), f) gives f back for every f with a face name. An empty face name
// comes back as the font's family. A height that has to change comes back as a negative
// character height in screen pixels. A font that names its style is taken as the face of
// that name, whatever its weight and italic flags say.
font_description from_qfont(const QFont& font, const font_description& base);

// The font the font dialog opens on: to_qfont, with the style named after the installed face
// it is drawn in. The dialog finds its style by name only and falls back on the first style
// of the family when the name is missing ("Normal" for an upright regular font, which a
// family calling that face "Book" does not have, so the dialog opened on "Oblique").
QFont to_dialog_qfont(const font_description& f);

// The record the font dialog's answer stands for. The dialog knows faces by name and sizes in
// whole points only, so what the user left as the dialog showed it on opening (`opened`, the
// dialog's font before any change) keeps the value of `initial` exactly: OK without a change
// gives `initial` back.
font_description from_dialog_qfont(const QFont& chosen, const QFont& opened, const font_description& initial);

}  // namespace tessaly
