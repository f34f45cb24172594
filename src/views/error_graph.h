// The error-progress graph: the error parameter of every recorded evaluation against the
// evaluation number, with its axes, labels and the curve in the best-spectrum pen.
#pragma once

#include "display/view_context.h"
#include "optimizer/optimization_results.h"
#include "platform/canvas.h"
#include "views/view_sources.h"

namespace tessaly {

// Fewer history entries than this leave too short an x span to scale the graph by. The x
// axis runs from evaluation 0 to the latest entry's evaluation number; a history whose latest
// entry is not past 0 is waited on as well.
constexpr int error_graph_min_entries = 4;

// Draws into the view's rectangle. `font_set_index` says whose fonts the view holds
// (font_set_screen or font_set_printer): on paper the frame reaches the rectangle's bottom,
// on the screen it stops short of it. Too short a history is waited on while a run is in
// progress or has scored something; when no run is going and the last one scored nothing
// (or none has been made), the graph says that no solution was found. The "Worst" and "Best"
// captions stand a gap left of the scale numbers; options.classic_views draws them against the
// numbers and titles the axis "Iterations", as the graph did before.
void draw_error_graph(const view_context& view, int font_set_index, const optimization_results& results,
                      bool run_in_progress = false, const view_options& options = {});

}  // namespace tessaly
