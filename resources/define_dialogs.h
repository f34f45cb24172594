// The dialog templates of defining a configuration: the choice of a wizard, and the chain
// of room dimensions, woofers, listener limits, number of loudspeakers, independent
// loudspeaker limits and dependent loudspeaker positions.
#pragma once

#include "platform/dialog_types.h"

namespace tessaly {

const dialog_template& new_configuration_template();       // "Define new configuration"
const dialog_template& room_dimensions_template();         // "Room dimensions"
const dialog_template& woofer_spacing_template();          // "Woofer spacing"
const dialog_template& listener_limits_template();         // "Listener limits"
const dialog_template& number_of_loudspeakers_template();  // "Number of loudspeakers"
const dialog_template& independent_limits_template();      // "Independent driver limits"
const dialog_template& dependent_position_template();      // "dependent driver position"

}  // namespace tessaly
