// The searches of one run on several threads. Each worker computes on its own copy of the
// engine and takes the next solution (a search and its confirming searches) as it frees up;
// the calling thread writes the records in search order and tells the observer, so that the
// results file does not depend on which search finished first.
#pragma once

#include <cstdint>
#include <string>

#include "optimizer/engine.h"
#include "optimizer/results_file.h"
#include "optimizer/run_driver.h"

namespace tessaly {

// Where the records go: no file when the run writes none. `file_failed` is set when a write
// fails; the workers then take no further solution.
struct parallel_run_output {
    results_file* file;
    std::string* text;
    bool* file_failed;
};

// Runs every search of the run with min(request.jobs, solutions) workers, search k drawing
// from search_seed(the engine's run seed, k). On return the engine holds what a run on one
// thread leaves: the working copy of the last search (its listener-tied limits), the best
// and worst over all searches in search order, the history in the order the evaluations
// completed, and the run state its workers last read. Worker threads call the observer
// nowhere; the calling thread calls search_finished in search order and evaluation_finished
// with the run's count of evaluations as it grows.
void run_searches_in_parallel(engine& e, const run_request& request, const parallel_run_output& output,
                              run_observer& observer);

// More workers than this gain nothing on any machine the program runs on and would only
// multiply the tables.
constexpr int32_t max_parallel_searches = 256;

// The workers a request asks for: 0 is one per processor this process may run on, at most
// max_parallel_searches.
int32_t worker_count_for_jobs(int32_t jobs);
// The processors this process may run on (its affinity mask), at least 1.
int32_t available_processors();

}  // namespace tessaly
