// Run-start state of the shared results. Worst starts below and best above every real error,
// so the first successful evaluation becomes both.
#include "optimizer/optimization_results.h"

namespace tessaly {

namespace {
constexpr float worst_at_run_start = -1.0f;
constexpr float best_at_run_start = 9999.0f;
}  // namespace

void reset_run_results(optimization_results& r) {
    r.errors[result_worst] = worst_at_run_start;
    r.errors[result_best] = best_at_run_start;
    r.errors[result_current] = 0.0f;
    r.history_count = 0;
    r.evaluations_recorded = 0;
}

}  // namespace tessaly
