// The Room view: the room to scale in side elevation, plan and front elevation, with the
// listener and every loudspeaker of the worst, current and best arrangements, the best
// arrangement's geometric reflection points marked on the walls in the pen of the treatment
// suggested for each surface, axis arrows and a legend.
#pragma once

#include <cstdint>

#include "config/configuration.h"
#include "display/view_context.h"
#include "optimizer/optimization_results.h"
#include "platform/canvas.h"
#include "views/view_sources.h"

namespace tessaly {

// What the Room view reads: a copy (view_sources) taken under the shared-state locks, so the
// engine's results cannot change under it.
struct room_view_source {
    const optimization_results* results = nullptr;
    const room_configuration* configuration = nullptr;  // the configuration record
    // 1 while printing only the best solution: the worst and current arrangements and their
    // legend lines are left out. Always 0 on the screen.
    int32_t only_best = 0;
    const speaker_name_list* names = nullptr;  // the record's names; none leaves the labels bare
    view_options options{};
    // While placing by hand: `results` is placing->shown, and the view draws the last run's
    // best and the placed arrangement only, the limit the last move met and the line at its
    // foot. Null otherwise.
    const placing_view* placing = nullptr;
};

// Draws into the view's rectangle. `font_set_index` says whose fonts the view holds
// (font_set_screen or font_set_printer): on paper the drawing reaches the rectangle's bottom,
// on the screen it stops short of it. A room that gives no finite, positive scale in the
// space available (a zero dimension, or a rectangle too small) gets its title only. While the
// last run has scored no arrangement the title is followed only by the line saying that no
// solution was found.
// While placing by hand the room is drawn before any run too; the limit the last move met is
// drawn as a dashed line across each projection that shows its axis, and the foot of the view
// names it, or the constraint that failed, in up to two lines.
// Unless options.classic_views, every marker of the best arrangement is labelled, the room's
// length and width stand along the plan and its height along the side elevation, and every text
// and axis arrow keeps clear of the markers, the frame lines and the other texts; the
// configuration's listening seats stand beside the best arrangement's listener (the placed
// one's while placing) as smaller listener symbols in its pen, labelled "seat N".
void draw_room_view(const view_context& view, int font_set_index, const room_view_source& source);

}  // namespace tessaly
