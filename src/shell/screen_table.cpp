/*
 * Maps each view mode to a wallpaper rule and a drawing function, and paints a screen from that
 * entry. The constructor fixes the rules, set_view later fills in the drawing functions, and
 * paint_screen looks the mode up and draws background, wallpaper and view in that order, each over
 * the last.
 */
#include "shell/screen_table.h"

#include <utility>

#include "display/offset_canvas.h"
#include "display/wallpaper.h"
#include "resources/drawmenu.h"
#include "views/startup_view.h"

namespace tessaly {

screen_table::screen_table() {
    entries_[view_startup] = {wallpaper_rule::always, draw_startup_view};
    entries_[view_defining] = {wallpaper_rule::always, {}};
    entries_[cmd_view_data] = {wallpaper_rule::with_more_wallpaper, {}};
    entries_[cmd_view_room] = {wallpaper_rule::with_more_wallpaper, {}};
    // Spectra and the error graph fill the screen with curves: no wallpaper under them.
    entries_[cmd_view_spectra] = {wallpaper_rule::never, {}};
    entries_[cmd_view_configuration] = {wallpaper_rule::with_more_wallpaper, {}};
    entries_[cmd_view_wizard_info] = {wallpaper_rule::with_more_wallpaper, {}};
    entries_[cmd_view_grp] = {wallpaper_rule::with_more_wallpaper, {}};
    entries_[cmd_view_error] = {wallpaper_rule::never, {}};
}

void screen_table::set_view(int view_mode, std::function<void(const view_context&)> draw) {
    // Keeps the wallpaper rule already stored. A mode not yet in the table is added with the
    // default rule, never.
    entries_[view_mode].draw = std::move(draw);
}

void screen_table::set_entry(int view_mode, screen_entry entry) { entries_[view_mode] = std::move(entry); }

// The pointer stays valid when other entries are added, because std::map does not move its
// elements.
const screen_entry* screen_table::find(int view_mode) const {
    const auto it = entries_.find(view_mode);
    return it == entries_.end() ? nullptr : &it->second;
}

void paint_screen(const screen_table& screens, int view_mode, canvas& target, const rectangle& update,
                  const rectangle& client, display_state& display, int margin) {
    const colour_set& colours = display.current();
    target.fill_rectangle(update, colours.background_brush);
    target.set_text_colour(colours.text_colour);
    target.set_text_align(text_align_vertical::top, text_align_horizontal::left);

    const screen_entry* screen = screens.find(view_mode);
    if (!screen) return;
    const preference_flags& preferences = display.stored.flags;
    const bool wallpaper = screen->wallpaper == wallpaper_rule::always ||
                           (screen->wallpaper == wallpaper_rule::with_more_wallpaper &&
                            preferences.more_wallpaper == 1);
    // Drawn on the unshifted target over the whole client area, so it also fills the margin.
    if (wallpaper) draw_wallpaper(target, client, colours);
    if (screen->draw) {
        // A window too small for the margin gets none, rather than a view of negative size.
        if (2 * margin >= client.width() || 2 * margin >= client.height()) margin = 0;
        // Shifts the origin, so views draw from 0,0 without knowing about the margin.
        offset_canvas inset(target, margin, margin);
        const rectangle area{0, 0, client.width() - 2 * margin, client.height() - 2 * margin};
        screen->draw(view_context{inset, area, colours, display.font_sets[font_set_screen], display.cursor,
                                  preferences});
    }
}

}  // namespace tessaly
