// What --evaluate checks before it evaluates, and what it tells of the constraints' moves:
// the arrangement typed is either evaluated as typed, or every change to it is stated.
#pragma once

#include <string>
#include <vector>

#include "app/batch_report.h"
#include "config/configuration.h"

namespace tessaly {

// Empty when every typed point lies in the room and in its box as the clamp would hold it;
// otherwise the refusal of the first that does not (the listener first, whose coordinates tied
// limits read, then the loudspeakers in order), naming the point, the axis and the interval.
std::string arrangement_outside_limits(const room_configuration& work, const source_names& labels,
                                       const float vector[]);

// One line per point whose coordinates the constraints changed, in vector order: which point,
// from what to what. Empty when the vector is as typed.
std::vector<std::string> arrangement_moves(const room_configuration& work, const source_names& labels,
                                           const float typed[], const float settled[]);

}  // namespace tessaly
