// The Spectra view: the speaker-boundary interference response above and the modal response
// at the listener below, each for the worst, the best and the current arrangement, against
// frequency, with a level axis, frequency ticks, an optional frequency grid and a legend.
#pragma once

#include <cstdint>

#include "display/view_context.h"
#include "optimizer/optimization_results.h"
#include "views/view_sources.h"

namespace tessaly {

// What the view plots besides the view's own context: the engine's spectra, the top of the
// optimisation range (the frequency axis reaches at least this far), whether only the best
// arrangement is drawn (a print choice; 0 on the screen), the bottom of the optimisation range
// (with the top, the band marked on the frequency axis) and the user's choice of axis and of
// the classic drawing.
struct spectra_view_source {
    const optimization_results& results;
    float frequency_high;  // Hz
    int32_t only_best = 0;
    float frequency_low = 0.0f;  // Hz
    view_options options{};
    // While placing by hand: `results` is placing->shown, whose slots are the kept, the run's
    // best and the placed arrangement; only those it shows are drawn, each named in the legend
    // with its error parameter. Null otherwise.
    const placing_view* placing = nullptr;
    // The configuration's listening seats: each seat's curves of the best arrangement are drawn
    // dashed in the best pen (not in the classic views, nor while placing by hand). Null or no
    // seats: nothing of seats.
    const listening_seats* seats = nullptr;
};

// Draws into the view's rectangle. `font_set_index` says whose fonts the view holds
// (font_set_screen or font_set_printer): on paper the graphs reach the rectangle's bottom,
// on the screen they stop short of it. The frequency grid follows the view's
// frequency_grid preference.
//
// While the last run has scored no arrangement (before the first run too) the spectra are
// not a result: the title is followed only by the line saying that no solution was found.
// When every level of a graph's plotted bins is the same, or the results hold no bins, the
// graph has no level range to scale by: its axes, captions, level label, frequency ticks and
// the legend are drawn, but no curves and no level ticks.
//
// The level axis is labelled at round levels, the frequency axis at a round step whose labels
// stand a space apart, and the band is marked; options.log_frequency draws the frequency axis
// logarithmically from 20 Hz. options.classic_views draws as the view did before it carried
// these labels: level ticks at the range's divisions, frequency ticks by the spectra's reach,
// a linear axis and no band.
void draw_spectra_view(const view_context& view, int font_set_index, const spectra_view_source& source);

}  // namespace tessaly
