// Run-start state of the shared results. Worst starts below and best above every real error,
// so the first successful evaluation becomes both.
#include "optimizer/optimization_results.h"

#include <cstring>

namespace tessaly {

namespace {
constexpr float worst_at_run_start = -1.0f;
constexpr float best_at_run_start = 9999.0f;
}  // namespace

// The positions, spectra, history_min and history_max keep their old values; record_error_history
// sets the two history bounds when the count goes from 0 to 1.
void reset_run_results(optimization_results& r) {
    r.errors[result_worst] = worst_at_run_start;
    r.errors[result_best] = best_at_run_start;
    r.errors[result_current] = 0.0f;
    r.history_count = 0;
    r.evaluations_recorded = 0;
}

// A search that records nothing keeps these values, and merge_search_extremes then takes neither,
// since -1 > -1 and 9999 < 9999 are both false.
void reset_search_extremes(search_extremes& x) {
    x.errors[result_worst] = worst_at_run_start;
    x.errors[result_best] = best_at_run_start;
}

void copy_spectrum_bins(const int32_t first_bin[2], const int32_t last_bin[2], float (&to)[2][max_long_samples + 1],
                        const float (&from)[2][max_long_samples + 1]) {
    for (int type = 0; type < 2; ++type) {
        const int first = first_bin[type];
        const int last = last_bin[type];
        // Bins count from 1, so a range starting at 0, as in zeroed results, is skipped and the
        // target keeps its values. Bins 3 to 10 copy 8 floats.
        if (first < 1 || last > max_long_samples || last < first) continue;
        std::memcpy(&to[type][first], &from[type][first], sizeof(float) * static_cast<std::size_t>(last - first + 1));
    }
}

namespace {

// search_extremes and optimization_results name these members alike.
template <class extremes>
void take_arrangement_of(optimization_results& to, const extremes& from, int which) {
    to.errors[which] = from.errors[which];
    std::memcpy(to.seat_errors[which], from.seat_errors[which], sizeof(to.seat_errors[which]));
    std::memcpy(to.positions[which], from.positions[which], sizeof(to.positions[which]));
    // The range comes from the destination because search_extremes carries none; both sides must
    // use the same grid.
    copy_spectrum_bins(to.first_bin, to.last_bin, to.spectra[which], from.spectra[which]);
    if (which == result_best)
        std::memcpy(to.best_reflection_points, from.best_reflection_points, sizeof(to.best_reflection_points));
}

}  // namespace

// `which` must not be result_current (2): search_extremes has rows 0 and 1 only.
void take_arrangement(optimization_results& to, const search_extremes& from, int which) {
    take_arrangement_of(to, from, which);
}

void take_arrangement(optimization_results& to, const optimization_results& from, int which) {
    take_arrangement_of(to, from, which);
}

bool merge_search_extremes(optimization_results& merged, const search_extremes& x) {
    // Compared before the copy, which overwrites merged.errors[result_best] and would make the
    // returned test false.
    const bool best = x.errors[result_best] < merged.errors[result_best];
    if (best) take_arrangement(merged, x, result_best);
    if (x.errors[result_worst] > merged.errors[result_worst]) take_arrangement(merged, x, result_worst);
    return best;
}

}  // namespace tessaly
