// Constraints on a trial vector: the minimum listener-to-loudspeaker distance and the stereo
// distance ratio, enforced by randomised nudges; and the check of every placed source.
#pragma once

#include <cstdint>

#include "config/configuration.h"
#include "optimizer/source_failure.h"

namespace tessaly {

// Results: 0 nothing moved, 1 moved, -1 cannot be met.
int enforce_minimum_distance(room_configuration& work, float vector[], int32_t& random_seed);
int enforce_stereo_ratio(room_configuration& work, float vector[], int32_t& random_seed);

// The settle loop never runs more passes than this: two constraints can push each other
// back and forth for ever.
constexpr int max_settle_passes = 1000;

// 0 settled, or the failure code for run_state: -3 minimum distance, -2 stereo ratio.
int settle_constraints(room_configuration& work, float vector[], int32_t& random_seed);

// 0, -4 outside the room (or within 1 mm of a boundary), -5 within 1 mm of the listener.
int check_source(const room_configuration& work, const float source[3], const float listener[3]);
// The same check of source k (0-based, independent loudspeakers first); a failure is also
// recorded in `failure`, which is left as it was on 0.
int check_source(const room_configuration& work, int k, const float source[3], const float listener[3],
                 source_check_failure& failure);

// Source k within 1 mm of seat `seat` (numbered from 1) at `position` is handled as a
// source on the listener: -5, recorded in `failure` with the seat. 0 otherwise.
int check_source_at_seat(int k, const float source[3], int seat, const float position[3],
                         source_check_failure& failure);

constexpr float boundary_clearance_m = 0.001f;
constexpr float listener_clearance_m = 0.001f;

}  // namespace tessaly
