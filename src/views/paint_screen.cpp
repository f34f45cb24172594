/*
 * Paints in layers, each over the one before: background, wallpaper, view. The first two use
 * window coordinates, while the view gets its own origin through an offset canvas, so a view's
 * code need not know of the margin.
 */
#include "views/paint_screen.h"

#include "display/offset_canvas.h"
#include "display/wallpaper.h"
#include "views/draw_view.h"

namespace tessaly {

void paint_screen(int32_t view_mode, const view_sources& sources, canvas& target, const rectangle& update,
                  const rectangle& client, display_state& display, int margin, const view_drawing& stand_in) {
    const colour_set& colours = display.current();
    target.fill_rectangle(update, colours.background_brush);
    target.set_text_colour(colours.text_colour);
    target.set_text_align(text_align_vertical::top, text_align_horizontal::left);
    if (!is_screen(view_mode)) return;

    const preference_flags& preferences = display.stored.flags;
    const wallpaper_rule rule = wallpaper_of(view_mode);
    const bool wallpaper = rule == wallpaper_rule::always ||
                           (rule == wallpaper_rule::with_more_wallpaper && preferences.more_wallpaper == 1);
    if (wallpaper) draw_wallpaper(target, client, colours);

    // A window too small for the margin gets none, rather than a view of negative size.
    if (2 * margin >= client.width() || 2 * margin >= client.height()) margin = 0;
    offset_canvas inset(target, margin, margin);
    // With a margin of 8, an 800 by 600 client leaves the view 784 by 584.
    const rectangle area{0, 0, client.width() - 2 * margin, client.height() - 2 * margin};
    // The view moves display.cursor itself, so the position where it stops outlasts this call.
    const view_context v{inset, area, colours, display.font_sets[font_set_screen], display.cursor, preferences};
    if (stand_in)
        stand_in(v);
    else
        draw_view(view_mode, font_set_screen, sources, v);
}

}  // namespace tessaly
