// What a run shares with the window: the current, best and worst arrangements and spectra,
// the error history, the run state and the count of finished searches.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "acoustics/analysis_grid.h"
#include "acoustics/reflection_points.h"
#include "config/configuration.h"
#include "optimizer/lock_service.h"
#include "optimizer/run_state_codes.h"

namespace tessaly {

// Which arrangement of the results.
constexpr int result_worst = 0;
constexpr int result_best = 1;
constexpr int result_current = 2;

constexpr int max_history = 4096;

// Subtracted from every spectrum level that reaches the results.
constexpr float reference_level_db = 65.0f;

// Written only by the engine, inside the evaluation pass, holding both locks.
struct optimization_results {
    reflection_point_table best_reflection_points;
    int32_t first_bin[2];  // [short_term], [long_term], 1-based
    int32_t last_bin[2];
    float bin_width[2];                         // Hz
    float positions[3][max_vector];             // [which][element], 0-based elements
    float errors[3];                            // [which]
    float seat_errors[3][max_seats];            // [which][seat]: each seat's own, when seats are defined
    float spectra[3][2][max_long_samples + 1];  // [which][type][bin], bins 1-based
    // Each seat's own spectra for the best arrangement, when seats are defined.
    float seat_spectra[max_seats][2][max_long_samples + 1];
    float history_value[max_history + 1];  // 1-based
    float history_index[max_history + 1];
    int32_t history_count;
    float history_min;
    float history_max;
    // Successful evaluations since the run started: the next history entry's x value.
    int32_t evaluations_recorded;

    bool operator==(const optimization_results&) const = default;
};

// The best and worst arrangements of one search alone, kept by a worker of a parallel run so
// that the searches can be merged in search order whatever order they finish in. Indexed by
// result_worst and result_best.
struct search_extremes {
    float errors[2];
    float seat_errors[2][max_seats];
    float positions[2][max_vector];
    float spectra[2][2][max_long_samples + 1];
    reflection_point_table best_reflection_points;
};

// Search start: worst -1 and best 9999, as a run starts.
void reset_search_extremes(search_extremes& x);

// Takes the search's best over the merged results' when it is strictly lower, and its worst
// when strictly higher, so that of equal values the earlier search keeps its place, as when
// the searches ran one after another. Only the results' bins are copied. true when the best
// was taken.
bool merge_search_extremes(optimization_results& merged, const search_extremes& x);

// to[type][k] = from[type][k] for the bins first_bin[type] to last_bin[type] of each spectrum.
void copy_spectrum_bins(const int32_t first_bin[2], const int32_t last_bin[2], float (&to)[2][max_long_samples + 1],
                        const float (&from)[2][max_long_samples + 1]);

// Arrangement `which` (result_worst or result_best) of `from` into `to`: its error, each
// seat's, its positions and the bins of its spectra, and for the best its reflection points.
void take_arrangement(optimization_results& to, const search_extremes& from, int which);
void take_arrangement(optimization_results& to, const optimization_results& from, int which);

// Run start: worst -1, best 9999, current 0, an empty history and no evaluation recorded.
void reset_run_results(optimization_results& r);

// True once the run these results belong to has scored an arrangement. Until then the best
// and worst values are the run-start sentinels and the positions and spectra are not a
// result: every view, page and summary says that nothing was found.
inline bool run_has_result(const optimization_results& r) { return r.evaluations_recorded > 0; }

// The state shared by the engine (worker thread) and the window.
struct shared_run {
    optimization_results results{};
    std::atomic<int32_t> run_state{0};
    std::atomic<int32_t> results_unsaved{0};
    int32_t solutions_found = 0;  // under wbymutex
    lock_service* locks = nullptr;
    // Asks the window to repaint; only posts. Called holding both locks.
    std::function<void()> request_repaint;
};

}  // namespace tessaly
