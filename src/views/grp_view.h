// The geometric-reflection-point view: for the best arrangement so far, where each
// loudspeaker's first-order reflection towards the listener strikes every surface of the
// room, in three columns (side elevation, plan, front elevation), each surface with the
// treatment suggested for it.
#pragma once

#include "config/configuration.h"
#include "display/view_context.h"
#include "optimizer/optimization_results.h"

namespace tessaly {

// What the view reads: a copy (view_sources) taken under the shared-state locks, so the
// engine's results cannot change under it.
struct grp_view_source {
    const optimization_results* results = nullptr;
    const room_configuration* configuration = nullptr;  // the configuration record
};

// Draws into the view's rectangle with its fonts, the scheme's text pen and the units of its
// preferences: the points of loudspeakers 1 to independent_count + dependent_count, each
// column wrapping its texts inside its own width. A point lying within half a millimetre of
// one already listed for the same surface is not listed again. The cursor is left at the
// rectangle's left, on the line below the longest column. While the last run has scored no
// arrangement the table holds no reflection points of a solution: the title is followed only
// by the line saying that no solution was found.
void draw_grp_view(const view_context& view, const grp_view_source& source);

}  // namespace tessaly
