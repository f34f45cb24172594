// The configuration wizards by number: the radio buttons of "Define new configuration", which
// the wizards run by and the wizard-information report names.
#pragma once

#include <cstdint>

namespace tessaly {

constexpr int32_t wizard_stereo = 100;          // stereo pair, one woofer per cabinet
constexpr int32_t wizard_stereo_woofers = 101;  // stereo pair, several woofers per cabinet
constexpr int32_t wizard_stereo_centre = 102;   // stereo pair with a centre loudspeaker
constexpr int32_t wizard_subwoofer = 103;
constexpr int32_t wizard_five_matched = 104;      // five matching front-firing loudspeakers
constexpr int32_t wizard_dipole_surrounds = 105;  // L/C/R with dipole surrounds
constexpr int32_t wizard_none = 106;              // "Don't use wizards"

}  // namespace tessaly
