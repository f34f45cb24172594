// The cost function of the search: one arrangement from vector to error parameter, recorded
// in the shared results.
#pragma once

#include "optimizer/engine.h"

namespace tessaly {

// Settles and evaluates `vector` (length n, at most max_vector) in place. Returns 0 and writes
// `error`, or returns the negative failure code it stored in run_state (error then unwritten).
int evaluate_arrangement(engine& e, float& error, float vector[], int n);

// Value the minimiser compares for a trial point whose evaluation failed: above every real
// error, so it never becomes a vertex the search prefers.
constexpr float failed_evaluation_error = 1.0e30f;

// Appends one error to the history (compacting it first when full), as each successful
// evaluation does.
void record_error_history(optimization_results& r, float error);

// Halves a full history, keeping its extremes visible: at most half the entries remain,
// spread evenly over the evaluation numbers, among them the first (evaluation 0), the latest
// and the ones holding history_min and history_max. Every entry kept is an entry of the
// history, with the evaluation number it had; history_min and history_max are unchanged.
// A history of fewer than 8 entries is left as it is.
void compact_error_history(optimization_results& r);

// Moves the listener 1 mm off the room's centre line across its width when it lies on it.
constexpr float centre_line_clearance_m = 0.001f;

}  // namespace tessaly
