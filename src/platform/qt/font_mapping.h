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

// Keeps the fields Qt has no notion of (character set, precisions, quality, family) from
// `base`; the height comes back as a negative character height in screen pixels.
font_description from_qfont(const QFont& font, const font_description& base);

}  // namespace tessaly
