// The screens that show a run's results (Data, Room, Spectra, reflection points, error graph) and
// the two reports of the configuration, registered in a screen table from what they read. The window and the batch tool's picture
// export use the same registrations, so both draw the same screens the same way.
#pragma once

#include <cstdint>

#include "config/configuration.h"
#include "optimizer/optimization_results.h"
#include "shell/screen_table.h"

namespace tessaly {

// Where the views read from; every pointer must outlive the table. Painting holds both
// locks, so the results stand still while a view reads them.
struct result_view_inputs {
    const optimization_results* results = nullptr;
    const int32_t* solutions_found = nullptr;
    const room_configuration* record = nullptr;
    const speaker_name_list* names = nullptr;
    const run_settings* settings = nullptr;  // frequency_high of the Spectra view
    const int32_t* only_best = nullptr;      // 1 while printing only the best arrangement
    // The wizard the wizard-information report tells of; that screen stays empty while it is
    // 0 or not given (a wizard's use is not stored with a configuration).
    const int32_t* wizard_used = nullptr;
    // A run is going: the error graph waits for its first results instead of saying that
    // none were found. Not given: no run is going.
    const bool* run_in_progress = nullptr;
};

void install_result_views(screen_table& screens, const result_view_inputs& in);

}  // namespace tessaly
