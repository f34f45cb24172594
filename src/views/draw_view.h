// Which function draws view N, and from what: the one choice the window's paint, the printed
// pages and the batch tool's pictures all make here, so that a screen, its page and its
// picture cannot drift apart.
#pragma once

#include <cstdint>

#include "display/view_context.h"
#include "views/view_sources.h"

namespace tessaly {

enum class wallpaper_rule {
    never,
    always,
    with_more_wallpaper,  // only when the "More Wallpaper" preference is on
};

// Whether `view_mode` is one of the program's screens: a number that is none paints only
// the background.
bool is_screen(int32_t view_mode);

// Whether the wallpaper goes under screen `view_mode` (never for a number that is no screen).
wallpaper_rule wallpaper_of(int32_t view_mode);

// Draws view `view_mode` into the context from `sources`, in the font set `font_set_index`
// (font_set_screen or font_set_printer) that the context holds. The start-up screen and
// the screen shown while a configuration is defined draw nothing of the sources; the wizard
// report draws nothing while no wizard has been used; a number that is no view draws nothing.
void draw_view(int32_t view_mode, int font_set_index, const view_sources& sources, const view_context& v);

}  // namespace tessaly
