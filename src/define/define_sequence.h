// Defining a configuration through the chain of dialogs: "&New Configuration..." (with or
// without a wizard) and "&Whole Configuration...". The dialogs edit the staging; the record
// and the engine's working copy change only when a definition is completed.
#pragma once

#include <cstdint>
#include <functional>

#include "config/configuration.h"
#include "define/define_state.h"
#include "platform/dialog_host.h"
#include "platform/message_box.h"

namespace tessaly {

// Everything a definition reads and writes; the window owns it all.
struct define_context {
    dialog_host& dialogs;
    message_boxes& boxes;
    room_configuration& record;
    room_configuration& engine_copy;  // the engine's working copy (its constraints too)
    run_settings& settings;           // the frequency range
    speaker_name_list& names;
    define_state& state;
    // The units lengths are shown and typed in: 1 metres, 0 feet and inches.
    std::function<int32_t()> metric_units;
    // "Meters" or "Feet and inches" clicked in the room dialog: the "&Metric Units" menu
    // toggle (which asks before it switches); returns the new metric_units.
    std::function<int32_t()> toggle_metric_units;
};

// 0 when the definition was completed (record and engine copy updated), -1 when cancelled.
// mode: define_mode_whole, define_mode_new, define_mode_wizard or wizard_subwoofer; the
// wizard run is state.wizard_choice.
int define_sequence(define_context& c, int mode);

struct new_configuration_outcome {
    // False when the user cancelled at the question or in the choice dialog: nothing was
    // changed and the window goes back to the view it showed before.
    bool went_on = false;
    // The wizard whose report the wizard-information view shows; 0 when none was used (or
    // the definition was cancelled), in which case the configuration view is shown.
    int32_t wizard_used = 0;
};

// Command 601: asks, offers the wizards, resets the frequency range (20 to 300 Hz, or 20 to
// 80 Hz after the subwoofer wizard with the frequency-range dialog shown) and runs the chain.
new_configuration_outcome new_configuration(define_context& c);

}  // namespace tessaly
