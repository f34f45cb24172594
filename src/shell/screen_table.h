// Which screen each view_mode paints: whether the wallpaper goes under it and the view that
// draws it. The views register themselves here as they are built.
#pragma once

#include <functional>
#include <map>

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

}  // namespace tessaly
