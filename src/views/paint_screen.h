// A screen as the window shows it, for the window's back buffer and the batch tool's
// pictures alike.
#pragma once

#include <cstdint>
#include <functional>

#include "display/display_state.h"
#include "display/view_context.h"
#include "views/view_sources.h"

namespace tessaly {

// Space kept free between the window's edges and a view on the screen, pixels: without it the
// views' text would touch the window frame. Printed pages have margins of their own.
constexpr int screen_view_margin_px = 8;

// What draws a screen's view in place of draw_view; empty: draw_view with the screen fonts.
using view_drawing = std::function<void(const view_context&)>;

// Paints screen `view_mode` into `target`: the update rectangle in the scheme's background,
// the scheme's text colour, the wallpaper over the client rectangle where the screen's rule
// asks for it, then the view in the screen fonts over the client area less `margin` pixels on
// every side. A number that is no screen gets the background only.
void paint_screen(int32_t view_mode, const view_sources& sources, canvas& target, const rectangle& update,
                  const rectangle& client, display_state& display, int margin = screen_view_margin_px,
                  const view_drawing& stand_in = {});

}  // namespace tessaly
