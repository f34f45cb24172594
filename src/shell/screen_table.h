// Which screen each view_mode paints: whether the wallpaper goes under it and the view that
// draws it. The views register themselves here as they are built.
#pragma once

#include <functional>
#include <map>

#include "display/display_state.h"
#include "display/view_context.h"

namespace tessaly {

enum class wallpaper_rule {
    never,
    always,
    with_more_wallpaper,  // only when the "More Wallpaper" preference is on
};

struct screen_entry {
    wallpaper_rule wallpaper = wallpaper_rule::never;
    std::function<void(const view_context&)> draw;  // empty: wallpaper (if any) only
};

class screen_table {
public:
    // Every screen of the program, with its wallpaper rule; views not yet built draw nothing.
    screen_table();

    void set_view(int view_mode, std::function<void(const view_context&)> draw);
    void set_entry(int view_mode, screen_entry entry);
    // nullptr for a view_mode that is not a screen: only the background is painted.
    const screen_entry* find(int view_mode) const;

private:
    std::map<int, screen_entry> entries_;
};

// Space kept free between the window's edges and a view on the screen, pixels: without it the
// views' text would touch the window frame. Printed pages have margins of their own.
constexpr int screen_view_margin_px = 8;

// Paints the screen of `view_mode` into `target` as the window shows it: the update rectangle
// in the scheme's background, the scheme's text colour, the wallpaper over the client
// rectangle where the screen's rule asks for it, then the view with the screen fonts over the
// client area less `margin` pixels on every side. The views read what the caller hands them
// and nothing else may change it meanwhile.
void paint_screen(const screen_table& screens, int view_mode, canvas& target, const rectangle& update,
                  const rectangle& client, display_state& display, int margin = screen_view_margin_px);

}  // namespace tessaly
