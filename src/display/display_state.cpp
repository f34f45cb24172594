/*
 * Rebuilds schemes and screen fonts from `stored`; printer fonts stay untouched.
 */
#include "display/display_state.h"

namespace tessaly {

void display_state::rebuild() {
    schemes.build(stored.colours);
    font_sets[font_set_screen] = make_font_set(stored.screen_font);
}

}  // namespace tessaly
