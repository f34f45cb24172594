// What a definition of the configuration keeps between one definition and the next: the
// staged configuration, the wizard chosen, the woofer dialog's values, and where the chain
// of dialogs stands.
#pragma once

#include <cstdint>

#include "config/configuration.h"
#include "views/wizard_choices.h"

namespace tessaly {

// define_sequence modes besides the wizard numbers.
constexpr int define_mode_wizard = 0;   // a new configuration by a wizard other than 103
constexpr int define_mode_new = 601;    // a new configuration without wizards
constexpr int define_mode_whole = 602;  // edit the whole current configuration

// How every dialog of the chain ends.
constexpr int define_next = 0;
constexpr int define_back = 98;
constexpr int define_cancel = 99;

struct define_state {
    // Persists between definitions; all zero at program start.
    configuration_staging staging{};
    int32_t wizard_choice = wizard_none;
    int32_t woofers_per_cabinet = 0;
    float woofer_spacing = 0.0f;  // m
    bool room_dialog_visited = false;
    // The loudspeaker, from 1, whose dialog is open (0 none).
    int32_t open_loudspeaker = 0;
};

}  // namespace tessaly
