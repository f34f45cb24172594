// The colour and font pickers of the preferences menu. Both act on the "Color" scheme and
// the screen fonts; a cancelled dialog changes nothing.
#pragma once

#include "display/display_state.h"
#include "platform/common_dialogs.h"

namespace tessaly {

enum class colour_item { background, text, best, worst, current, logo, grid };

// Starts at the item's stored colour with the program's custom colours; on OK stores the
// colour and remakes what is drawn with it. true when a colour was chosen.
bool pick_colour(common_dialogs& dialogs, display_state& display, colour_item item);

// Screen fonts only, starting at the stored screen description; on OK the screen font set
// is remade. true when a font was chosen.
bool pick_screen_font(common_dialogs& dialogs, display_state& display);

}  // namespace tessaly
