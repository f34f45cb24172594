// The two dialog templates behind "&Save Results...": the question after a run ("File save
// after") and the choice of results file for the next run ("Save results").
#pragma once

#include "platform/dialog_types.h"

namespace tessaly {

const dialog_template& file_save_after_template();
const dialog_template& save_results_template();

}  // namespace tessaly
