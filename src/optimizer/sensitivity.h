// How robust an arrangement is: the error parameter when one element (an independent
// loudspeaker or the listener) is moved a few centimetres from where it stands, along each
// axis its box lets it move and over its whole 3-D neighbourhood. The perturbed arrangements
// are scored on an engine copy of their own, as an evaluation of one arrangement scores them,
// so that a run's results and its random generator are left as they were.
#pragma once

#include <array>
#include <cstdint>

#include "config/configuration.h"
#include "optimizer/engine.h"

namespace tessaly {

// The distances an element is moved by, metres.
constexpr int sensitivity_radius_count = 3;
constexpr std::array<float, sensitivity_radius_count> sensitivity_radii_m = {0.05f, 0.10f, 0.20f};

// The axis of a row that takes the worst over the 26 directions of the neighbourhood (the
// faces, edges and corners of a cube about the element).
constexpr int32_t sensitivity_any_axis = 3;
constexpr int sensitivity_direction_count = 26;

// Per element three axes and the neighbourhood, each at every radius.
constexpr int max_sensitivity_rows = (max_loudspeakers + 1) * 4 * sensitivity_radius_count;

struct sensitivity_row {
    int32_t point;  // 0-based independent loudspeaker, or independent_count for the listener
    int32_t axis;   // 0 x, 1 y, 2 z, or sensitivity_any_axis
    float radius_m;
    // 0, or the failure code of the first of the row's perturbed arrangements that could not
    // be scored; the error and the change are then not written.
    int32_t code;
    // The worst error of the row's perturbed arrangements: the plus and minus moves of an
    // axis, the directions of the neighbourhood.
    float error;
    float change_percent;  // 100 (error - optimum) / optimum
    // A constraint moved one of the row's perturbed arrangements away from where the
    // perturbation put it.
    bool adjusted;
};

struct sensitivity_table {
    float optimum_error;  // the arrangement itself, scored as its perturbations are
    int32_t count;
    std::array<sensitivity_row, max_sensitivity_rows> rows;
};

// The rows for `arrangement` (a settled vector of the configuration `from` holds): the
// loudspeakers in order, then the listener; per element the axes x, y, z its box lets it move
// along (minimum below maximum inside the room, a limit tied to the listener read from the
// listener's coordinate) and then the neighbourhood; per axis the radii in increasing order.
// A move is clamped to the element's box and the room; a listener move takes along every
// loudspeaker coordinate tied to it. In the neighbourhood the components along an axis the
// element cannot move are left out and a perturbed arrangement already scored for the same
// radius is not scored again. `from` is read only. Returns 0; the copy's preparation code
// when it cannot be prepared, or the failure code of the arrangement itself, with no rows.
int compute_sensitivity(const engine& from, const float arrangement[], sensitivity_table& table);

// Why a row could not be scored, for a failure code of the evaluation ("" for any other).
const char* sensitivity_failure_text(int32_t code);

}  // namespace tessaly
