// The five dialog templates of "&Define" > "&Advanced": the weighting of the error parameter,
// the frequency range, the number of solutions, the simplex termination criteria and the
// stereo and minimum-distance constraints.
#pragma once

#include "platform/dialog_types.h"

namespace tessaly {

const dialog_template& error_parameter_template();
const dialog_template& frequency_range_template();
const dialog_template& number_of_solutions_template();
const dialog_template& termination_criteria_template();
const dialog_template& stereo_constraints_template();

}  // namespace tessaly
