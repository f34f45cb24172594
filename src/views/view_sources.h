// What the views read, as one copy: the results, the configuration record and its names, the
// engine's settings and the few switches of the window. The window's paint and a print job
// copy it while they hold the shared-state locks and draw from the copy with the locks
// released, so the engine waits for a copy rather than for a drawing, and no view sees
// results half written. The batch tool fills it once its run has returned.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "config/configuration.h"
#include "optimizer/optimization_results.h"
#include "optimizer/placing.h"
#include "optimizer/sensitivity.h"
#include "platform/canvas.h"

namespace tessaly {

// How the user chose the graphs to read (the program's settings.ini, or the batch tool's
// options). Classic views draw exactly as the views drew before the graphs carried levels,
// band marks and labels, for a user who wants the old pictures.
struct view_options {
    bool log_frequency = false;  // Spectra view: logarithmic frequency axis from 20 Hz
    bool classic_views = false;
    bool operator==(const view_options&) const = default;
};

// Where the Room view drew its three projections, in the view's own pixels, so that a press
// can be found on the element drawn under it.
struct room_projection {
    rectangle box;  // the room's outline
    int horizontal_axis;
    int vertical_axis;
};
struct room_projections {
    bool drawn = false;
    double scale = 0.0;  // pixels per metre
    int symbol = 0;      // half-size of a marker, pixels
    room_projection frames[3]{};
};

// The arrangement being placed by hand, as the Room, Spectra and Data views show it. The
// three arrangements sit in the results' slots: worst the one kept for comparison, best the
// last run's best, current the placed one; `shows` says which of them are there.
struct placing_view {
    bool active = false;
    bool shows[3] = {false, false, false};  // [result_worst], [result_best], [result_current]
    optimization_results shown{};
    // The placed arrangement's reflection points; the best's are in `shown`.
    reflection_point_table placed_reflection_points{};
    // The element the keys move (0 the listener, then ILS1, ...), ringed in the Room view.
    int selected = 0;
    // The limit the last move met, drawn as a line and named at the foot of the Room view.
    placing_limit limit{};
    // The failed constraint's message and its second line, instead of the limit's line.
    std::string failure[2];
    // Filled by the Room view on the screen; null for a printed page.
    room_projections* drawn = nullptr;
};

// The sensitivity of the last run's best arrangement, made on demand on a thread of its own.
struct sensitivity_outcome {
    int32_t code = 0;  // 0, or why the table could not be made (then it has no rows)
    // The configuration's independent loudspeakers when the table was made: the rows after
    // them are the listener's.
    int32_t independent_count = 0;
    sensitivity_table table{};
};
struct sensitivity_sources {
    bool computing = false;
    // Null until the table has been made for the last run; the next run drops it.
    std::shared_ptr<const sensitivity_outcome> outcome;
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
    placing_view placing{};
    sensitivity_sources sensitivity{};
};

}  // namespace tessaly
