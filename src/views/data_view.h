// The Data view: the best, worst and last error values, the number of solutions found and
// the coordinates of the listener and of every loudspeaker in the best arrangement so far,
// and, when the configuration has listening seats, each seat's own error parameter there.
#pragma once

#include <cstdint>
#include <string>

#include "config/configuration.h"
#include "display/view_context.h"
#include "optimizer/optimization_results.h"
#include "platform/canvas.h"
#include "views/view_sources.h"

namespace tessaly {

// What the Data view reads: a copy (view_sources) taken under the shared-state locks, so the
// engine's results cannot change under it.
struct data_view_source {
    const optimization_results* results = nullptr;
    int32_t solutions_found = 0;
    const room_configuration* configuration = nullptr;  // the configuration record
    const speaker_name_list* names = nullptr;
    // While placing by hand: the placed arrangement's error parameter comes first, before any
    // run too. Null otherwise.
    const placing_view* placing = nullptr;
};

// The label in front of loudspeaker `number` (from 1 within its kind): its name with
// " (ILS%d): ( " or " (DLS%d): ( ", or the generic wording when it has none.
std::string loudspeaker_label(bool dependent, int number, int32_t name_index, const speaker_name_list& names);

// Draws into the view's rectangle with its fonts, the scheme's text pen and the units of its
// preferences. While the results hold no recorded evaluation (before the first run, or a run
// that has not evaluated an arrangement) only the title and a line saying that no solution
// was found are written.
void draw_data_view(const view_context& view, const data_view_source& source);

}  // namespace tessaly
