// What one worker of a parallel run has evaluated since the shared results were last brought
// up to date. Each worker records into its own block under its own mutex, which only the
// publishing thread also takes; the shared locks, which the window holds while it paints and
// which every other worker would queue on, are taken once per publication instead of once per
// evaluation.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "optimizer/optimization_results.h"

namespace tessaly {

// History entries a worker keeps between two publications: far more than it evaluates in
// one publication interval, so that it waits for the publisher only on a machine too loaded
// to run the publisher at all.
constexpr int32_t worker_history_capacity = 16384;

// Aligned so that no two workers' blocks share a cache line.
struct alignas(64) worker_results {
    std::mutex mutex;
    // Numbers every evaluation of the run in the order it completed, across the workers.
    std::atomic<int64_t>* sequence = nullptr;

    // The latest evaluation of this worker, when it has not been published yet.
    bool current_pending = false;
    int64_t current_sequence = 0;
    float current_error = 0.0f;
    float current_seat_errors[max_seats];
    float current_positions[max_vector];
    float current_spectra[2][max_long_samples + 1];

    // The worker's best and worst since the run started; changed since the last publication.
    search_extremes extremes{};
    // The seats' spectra of that best arrangement.
    float best_seat_spectra[max_seats][2][max_long_samples + 1];
    bool extremes_pending = false;

    // The errors evaluated since the last publication, with their sequence numbers.
    int32_t history_count = 0;
    float history_error[worker_history_capacity];
    int64_t history_sequence[worker_history_capacity];
};

// Before the workers start: nothing pending, best and worst at their run-start values.
void reset_worker_results(worker_results& w, std::atomic<int64_t>& sequence);

// Records one successful evaluation of the engine's arrays into the worker's block. Waits for
// the publisher only when the block's history is full.
struct engine;
void record_worker_evaluation(engine& e, worker_results& w, float error, const float vector[], int n);

// The publisher's scratch: every worker's pending history, sorted into completion order.
struct publication_scratch {
    explicit publication_scratch(int32_t workers);
    std::unique_ptr<float[]> error;
    std::unique_ptr<int64_t[]> sequence;
    std::unique_ptr<int32_t[]> order;
    int32_t capacity;
    // The sequence number of the current arrangement last published.
    int64_t current_sequence = -1;
};

// Moves what the workers recorded into `shared` (taking the shared locks once): the history in
// completion order, the latest current arrangement, a lower best and a higher worst. Calls
// the repaint request when anything changed. true when anything was published.
bool publish_worker_results(shared_run& shared, worker_results* workers, int32_t count, publication_scratch& scratch);

}  // namespace tessaly
