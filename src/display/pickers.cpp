/*
 * Lets the user change a colour or the screen font through a dialog. The answer first replaces the
 * stored preference; the scheme or font set is then made anew from that stored value, so the two
 * steps cannot be swapped. Nothing is written to disk here.
 */
#include "display/pickers.h"

namespace tessaly {
namespace {

// Gives a reference, so that pick_colour can both start the dialog at the colour and store the
// answer through it.
colour& stored_colour(scheme_colours& c, colour_item item) {
    switch (item) {
        case colour_item::background:
            return c.background;
        case colour_item::text:
            return c.text;
        case colour_item::best:
            return c.best;
        case colour_item::worst:
            return c.worst;
        case colour_item::current:
            return c.current;
        case colour_item::logo:
            return c.logo;
        case colour_item::grid:
            return c.grid;
    }
    // Reached only by a value that is none of the enumerators.
    return c.background;
}

}  // namespace

bool pick_colour(common_dialogs& dialogs, display_state& display, colour_item item) {
    colour& target = stored_colour(display.stored.colours, item);
    const auto chosen = dialogs.pick_colour(target, display.custom_colours);
    if (!chosen) return false;
    target = *chosen;
    // Only scheme 0 follows the user's colours; the monochrome schemes stay as they are.
    display.schemes.scheme[scheme_color] = make_color_scheme(display.stored.colours);
    return true;
}

bool pick_screen_font(common_dialogs& dialogs, display_state& display) {
    const auto chosen = dialogs.pick_font(display.stored.screen_font);
    if (!chosen) return false;
    display.stored.screen_font = *chosen;
    display.font_sets[font_set_screen] = make_font_set(display.stored.screen_font);
    return true;
}

}  // namespace tessaly
