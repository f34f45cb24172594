// The advanced settings of "&Define" > "&Advanced": the weighting of the error parameter, the
// frequency range, the number of solutions, the simplex termination criteria and the stereo
// and minimum-distance constraints. Each dialog edits a private copy taken as it opens and
// stores it only when it closes with OK; every operation returns the dialog's result.
#pragma once

#include "config/configuration.h"
#include "config/units.h"
#include "platform/dialog_host.h"
#include "platform/message_box.h"

namespace tessaly {

// weight_short_term and weight_long_term.
int edit_error_weighting(dialog_host& dialogs, run_settings& settings);

// frequency_low and frequency_high, in whole hertz.
int edit_frequency_range(dialog_host& dialogs, run_settings& settings);

// solutions and confirm_factor, and the searches in flight at once, chosen from 1 to
// `processors` (a stored number above that is shown as `processors`).
int edit_number_of_solutions(dialog_host& dialogs, run_settings& settings, int32_t& searches_in_parallel,
                             int32_t processors);

// termination_mode, max_iterations and error_tolerance; bad entries are reported in `boxes`.
int edit_termination_criteria(dialog_host& dialogs, message_boxes& boxes, run_settings& settings);

// The constraint settings exist in the configuration record and in the engine's working
// copy; the record's are edited, and afterwards, whatever the result, the engine's copy is
// made equal to them. The minimum distance is shown and read in `units`.
int edit_stereo_constraints(dialog_host& dialogs, message_boxes& boxes, constraint_settings& record,
                            constraint_settings& engine_copy, length_units units);

}  // namespace tessaly
