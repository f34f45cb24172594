// One arrangement evaluated on its own, outside a search: the batch tool's --evaluate and the
// window's placing by hand settle and score an arrangement the same way, so that the same
// positions give the same error parameter in both.
#pragma once

#include "config/configuration.h"
#include "optimizer/engine.h"

namespace tessaly {

// Prepares the results and the run state as a run's start does (fresh results, bands
// published into `record`, a running state, no source failure) and evaluates `vector` (length
// n) in place. The constraints' nudges start from the repeatable seed every time, so that the
// same arrangement settles the same way on every call, whatever the search's starts are.
// Returns evaluate_arrangement's code. The engine's tables must have been prepared.
int evaluate_single_arrangement(engine& e, room_configuration& record, float& error, float vector[], int n);

}  // namespace tessaly
