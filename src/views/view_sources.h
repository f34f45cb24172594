// What the views read, as one copy: the results, the configuration record and its names, the
// engine's settings and the few switches of the window. The window's paint and a print job
// copy it while they hold the shared-state locks and draw from the copy with the locks
// released, so the engine waits for a copy rather than for a drawing, and no view sees
// results half written. The batch tool fills it once its run has returned.
#pragma once

#include <cstdint>

#include "config/configuration.h"
#include "optimizer/optimization_results.h"

namespace tessaly {

// How the user chose the graphs to read (the program's settings.ini, or the batch tool's
// options). Classic views draw exactly as the views drew before the graphs carried levels,
// band marks and labels, for a user who wants the old pictures.
struct view_options {
    bool log_frequency = false;  // Spectra view: logarithmic frequency axis from 20 Hz
    bool classic_views = false;
    bool operator==(const view_options&) const = default;
};

struct view_sources {
    optimization_results results{};
    int32_t solutions_found = 0;
    room_configuration record{};
    speaker_name_list names{};
    run_settings settings{};  // frequency_high of the Spectra view
    int32_t only_best = 0;    // 1: the Room and Spectra views show only the best arrangement
    // The wizard the wizard-information report tells of; that view stays empty while it is 0
    // (a wizard's use is not stored with a configuration).
    int32_t wizard_used = 0;
    // A run is going: the error graph waits for its first results instead of saying that
    // none were found.
    bool run_in_progress = false;
    view_options options{};
};

}  // namespace tessaly
