// The logo wallpaper: three rows of seven quadratic-residue diffusers, each with the letters
// of the logo word cut into it in the background colour.
#pragma once

#include "display/colour_set.h"
#include "platform/canvas.h"

namespace tessaly {

constexpr int wallpaper_rows = 3;
constexpr int wallpaper_columns = 7;
// A diffuser of prime N has N + 1 wells here: k runs from 0 to N, so the first and last
// wells are both of depth 0.
constexpr int wallpaper_prime = 11;
constexpr int32_t font_out_tt_only_precision = 7;
constexpr uint8_t font_family_swiss = 0x20;

// Draws the wallpaper over `client` with the logo pen and brush of `colours`; leaves the
// text colour at the scheme's text colour.
void draw_wallpaper(canvas& c, const rectangle& client, const colour_set& colours);

}  // namespace tessaly
