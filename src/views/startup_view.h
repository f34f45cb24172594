// The start-up screen: the welcome heading, the program's description and its notice lines,
// drawn over the wallpaper until a configuration is defined or loaded or a view is chosen.
#pragma once

#include "display/view_context.h"

namespace tessaly {

extern const char* const startup_heading;
extern const char* const startup_description;
constexpr int startup_notice_count = 3;
extern const char* const startup_notices[startup_notice_count];

// Drawn on the screen only (the screen font set); the wallpaper is painted before it.
void draw_startup_view(const view_context& v);

}  // namespace tessaly
