// The configuration wizards: from the staged room dimensions (and, for several woofers per
// cabinet, their number and spacing) each fills in the listener's box, the loudspeakers'
// boxes and rules, their names and the constraints, and commits the result.
#pragma once

#include <cstdint>
#include <string>

#include "config/configuration.h"

namespace tessaly {

// Where a wizard writes: the staging, and on committing the record (its names and
// constraints are written there directly) and the engine's working copy.
struct wizard_target {
    configuration_staging& staging;
    room_configuration& record;
    room_configuration& engine_copy;
};

// Staged counts and blocks into the record, then the record into the engine's copy.
void commit_staging(const wizard_target& t);

// Each operation changes the staging (and the record's names and constraints) and commits.
void stereo_base(const wizard_target& t, int32_t choice);
void woofer_arrays(const wizard_target& t, int32_t woofers_per_cabinet, float woofer_spacing_m);
void centre_speaker(const wizard_target& t);
void five_matched(const wizard_target& t);
void dipole_surrounds(const wizard_target& t);
void subwoofer(const wizard_target& t);

// The operations of wizard `choice` (100 to 105) in their order: stereo_base, then
// woofer_arrays (101) or centre_speaker (102, 104, 105), then five_matched (104) or
// dipole_surrounds (105); subwoofer alone for 103.
void run_wizard(const wizard_target& t, int32_t choice, int32_t woofers_per_cabinet, float woofer_spacing_m);

// The largest spacing of `woofers_per_cabinet` woofers (2 to 5) that keeps the top woofer of
// a cabinet in a room `room_height_m` high wherever the lowest woofer moves in its box; 0 when
// even the lowest woofer's box does not fit under the ceiling.
float largest_woofer_spacing_m(float room_height_m, int32_t woofers_per_cabinet);

// Empty when every box in use holds at least one position (its minimum at or below its
// maximum on every axis); otherwise names the first that does not, as "Listener limits have
// their minimum above their maximum (x)" or "Independent loudspeaker 1 limits have their
// minimum above their maximum (y)". Only the independent loudspeakers within the count are
// looked at, and of their axes only those with neither end tied to the listener.
std::string empty_limits(const room_configuration& room);

}  // namespace tessaly
