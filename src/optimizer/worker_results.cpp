// Publication: the workers' pending histories are merged by sequence number, so that the
// error graph shows the evaluations in the order they completed, and the shared best and
// worst take a worker's only when strictly better, as each evaluation's own comparison would.
#include "optimizer/worker_results.h"

#include <algorithm>
#include <cstring>

#include "optimizer/evaluation_pass.h"
#include "optimizer/lock_service.h"

namespace tessaly {

void reset_worker_results(worker_results& w, std::atomic<int64_t>& sequence) {
    std::lock_guard<std::mutex> lock(w.mutex);
    w.sequence = &sequence;
    w.current_pending = false;
    w.extremes_pending = false;
    w.history_count = 0;
    reset_search_extremes(w.extremes);
}

publication_scratch::publication_scratch(int32_t workers)
    : error(std::make_unique<float[]>(static_cast<std::size_t>(workers) * worker_history_capacity)),
      sequence(std::make_unique<int64_t[]>(static_cast<std::size_t>(workers) * worker_history_capacity)),
      order(std::make_unique<int32_t[]>(static_cast<std::size_t>(workers) * worker_history_capacity)),
      capacity(workers * worker_history_capacity) {}

bool publish_worker_results(shared_run& shared, worker_results* workers, int32_t count, publication_scratch& scratch) {
    if (count <= 0) return false;
    // The shared locks come before any block's mutex: a worker waits at most for the copy of
    // its own block, never for the window's painting.
    held_locks held(shared.locks, wbymutex, hwndmutex);
    optimization_results& r = shared.results;
    // Every evaluation numbered below this mark is in its block by now: its worker drew the
    // number holding the block's mutex, which the loop below takes. Later ones wait for the
    // next publication, so that no entry ever overtakes an earlier one.
    const int64_t mark = workers[0].sequence->load();
    int32_t entries = 0;
    bool changed = false;
    for (int32_t i = 0; i < count; ++i) {
        worker_results& w = workers[i];
        std::lock_guard<std::mutex> lock(w.mutex);
        int32_t kept = 0;
        for (int32_t k = 0; k < w.history_count; ++k) {
            if (w.history_sequence[k] < mark && entries < scratch.capacity) {
                scratch.error[entries] = w.history_error[k];
                scratch.sequence[entries] = w.history_sequence[k];
                ++entries;
            } else {
                w.history_error[kept] = w.history_error[k];
                w.history_sequence[kept] = w.history_sequence[k];
                ++kept;
            }
        }
        w.history_count = kept;
        if (w.current_pending && w.current_sequence > scratch.current_sequence) {
            scratch.current_sequence = w.current_sequence;
            r.errors[result_current] = w.current_error;
            std::memcpy(r.seat_errors[result_current], w.current_seat_errors, sizeof(w.current_seat_errors));
            std::memcpy(r.positions[result_current], w.current_positions, sizeof(w.current_positions));
            copy_spectrum_bins(r.first_bin, r.last_bin, r.spectra[result_current], w.current_spectra);
            changed = true;
        }
        w.current_pending = false;
        if (w.extremes_pending) {
            // As each of the worker's evaluations would have compared with the shared ones.
            if (merge_search_extremes(r, w.extremes))
                for (int j = 0; j < max_seats; ++j)
                    copy_spectrum_bins(r.first_bin, r.last_bin, r.seat_spectra[j], w.best_seat_spectra[j]);
            w.extremes_pending = false;
        }
    }

    for (int32_t k = 0; k < entries; ++k) scratch.order[k] = k;
    std::sort(scratch.order.get(), scratch.order.get() + entries,
              [&](int32_t a, int32_t b) { return scratch.sequence[a] < scratch.sequence[b]; });
    for (int32_t k = 0; k < entries; ++k) record_error_history(r, scratch.error[scratch.order[k]]);

    changed = changed || entries > 0;
    if (changed && shared.request_repaint) shared.request_repaint();
    return changed;
}

}  // namespace tessaly
