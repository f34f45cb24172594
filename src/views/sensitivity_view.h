// The Sensitivity view: how much worse the last run's best arrangement gets when one element
// (an independent loudspeaker or the listener) moves a few centimetres, as a table of the
// rows the sensitivity computation made and, per element, a small chart of the error
// against the distance moved.
#pragma once

#include "display/view_context.h"
#include "optimizer/optimization_results.h"
#include "views/view_sources.h"

namespace tessaly {

constexpr const char* sensitivity_title = "Sensitivity of the best arrangement";
constexpr const char* sensitivity_computing_text = "Computing the sensitivity...";
// The table belongs to a run's best on the configuration the run had; after the
// configuration has changed it cannot be made any more.
constexpr const char* sensitivity_unavailable_text =
    "The sensitivity is made for the best arrangement of a run on the configuration as it is now: start a run";

struct sensitivity_view_source {
    const optimization_results* results;
    const sensitivity_sources* sensitivity;
};

// Draws the view into the context's rectangle: "No solution found so far" while the last run
// has scored nothing, the computing notice while the table is being made, else the table on
// the left and the charts on the right. Rows that do not fit above the rectangle's bottom
// are left out.
void draw_sensitivity_view(const view_context& view, const sensitivity_view_source& source);

}  // namespace tessaly
