// Run-start state of the shared results. Worst starts below and best above every real error,
// so the first successful evaluation becomes both.
#include "optimizer/optimization_results.h"

#include <cstring>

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

void reset_search_extremes(search_extremes& x) {
    x.errors[result_worst] = worst_at_run_start;
    x.errors[result_best] = best_at_run_start;
}

namespace {

void take_extreme(optimization_results& merged, const search_extremes& x, int which) {
    merged.errors[which] = x.errors[which];
    std::memcpy(merged.seat_errors[which], x.seat_errors[which], sizeof(merged.seat_errors[which]));
    std::memcpy(merged.positions[which], x.positions[which], sizeof(merged.positions[which]));
    for (int type = 0; type < 2; ++type) {
        const int first = merged.first_bin[type];
        const int last = merged.last_bin[type];
        if (first < 1 || last > max_long_samples || last < first) continue;
        std::memcpy(&merged.spectra[which][type][first], &x.spectra[which][type][first],
                    sizeof(float) * static_cast<std::size_t>(last - first + 1));
    }
}

}  // namespace

void merge_search_extremes(optimization_results& merged, const search_extremes& x) {
    if (x.errors[result_best] < merged.errors[result_best]) {
        take_extreme(merged, x, result_best);
        std::memcpy(merged.best_reflection_points, x.best_reflection_points, sizeof(merged.best_reflection_points));
    }
    if (x.errors[result_worst] > merged.errors[result_worst]) take_extreme(merged, x, result_worst);
}

}  // namespace tessaly
