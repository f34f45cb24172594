// The values of the shared run_state: run_running while a run goes on, and the negative codes
// that say why it stopped early. The engine writes them; the window and the batch tool read them.
#pragma once

#include <cstdint>

namespace tessaly {

constexpr int32_t run_running = 1;
constexpr int32_t run_stop_requested = -1;
constexpr int32_t run_stereo_failed = -2;
constexpr int32_t run_min_distance_failed = -3;
constexpr int32_t run_source_outside_room = -4;
constexpr int32_t run_source_on_listener = -5;
// An evaluation gave an error parameter that is not a finite number.
constexpr int32_t run_error_not_finite = -6;

}  // namespace tessaly
