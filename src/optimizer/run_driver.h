// One optimisation run from start to end: seed, prepare the model, open the results file,
// then `solutions` x `confirm_factor` searches, each recorded in the results file, and the
// end-of-run notification with the run state the engine last read.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "config/configuration.h"
#include "optimizer/engine.h"
#include "optimizer/simplex.h"
#include "optimizer/temporary_results_file.h"

namespace tessaly {

// One finished search, as the driver tells its observer.
struct search_summary {
    int32_t solution;        // 1-based
    int32_t search;          // 1, or 2 for the confirming search
    int32_t searches_done;   // solutions_found after this search
    int32_t searches_total;  // solutions x confirm_factor
    termination_reason reason;
    bool stopped_by_user;
    float simplex_value;        // values of vertex 0 of the final simplex
    const vertex_table* table;  // the final simplex
};

// How the window (message boxes, menus) or the batch tool (printed texts, progress) learns
// what a run does. All calls come on the thread that runs the driver. A run with several
// workers calls search_finished in search order and evaluation_finished with the run's count
// as it grows, and neither search_starting nor evaluation_starting.
class run_observer {
public:
    virtual ~run_observer() = default;
    // The last act of a run that started: `code` is the run state the engine last read.
    virtual void end_of_run(int32_t code) = 0;
    // A run that could not start, or whose results file failed: the message says why and
    // names the path. No end_of_run follows, and the run claims no results.
    virtual void run_failed(int32_t code, const std::string& message) = 0;
    // The starting simplex of a search, set up and evaluated, just before the minimiser runs.
    virtual void search_starting(int32_t /*solution*/, int32_t /*search*/, const vertex_table&, int /*n*/) {}
    virtual void search_finished(const search_summary&) {}
    // Around every evaluation the driver or the minimiser asks for; `v` is the trial point
    // before the evaluation settles it.
    virtual void evaluation_starting(const float* /*v*/, int /*n*/) {}
    virtual void evaluation_finished(int64_t /*evaluations*/) {}
};

struct run_request {
    std::string results_path;  // empty: the run writes no results file
    // Clock for the seed of a run whose starts are not repeatable; negative reads the clock.
    int32_t seconds_since_midnight = -1;
    // Searches in flight at once. 1 is the classic order on the calling thread, every search
    // drawing from the engine's one generator; from 2 up each search draws from its own
    // generator (search_seed), so every number of workers gives the same results.
    int32_t jobs = 1;
    // "Start from Here": the first vertex of the first search is this arrangement (n values,
    // the listener's limits rules applied from its listener) instead of the one drawn. That
    // vertex's draws are still made, so that every other vertex and search is a normal run's.
    bool placed_start = false;
    float placed_vector[max_vector] = {};
    // Called on a worker's thread as it begins a search of a parallel run, before its first
    // evaluation: lets a test see the searches in flight together. May be empty.
    std::function<void(int32_t solution, int32_t search)> worker_search_beginning;
};

// run_optimisation's result.
constexpr int run_completed = 1;                // end_of_run was given
constexpr int run_refused_capacity = -20;       // tables outside capacity; nothing evaluated
constexpr int run_results_file_unopened = -21;  // the results file cannot be opened
constexpr int run_results_file_failed = -22;    // a write or the close failed mid-run
constexpr int run_refused_limits = -23;         // a box leaves the room; nothing evaluated

// `record` is the window's configuration record, refreshed from the working copy once the
// file is open. The modal switch is the one in e.settings. Runs on the calling thread.
int run_optimisation(engine& e, room_configuration& record, const run_request& request, run_observer& observer);

// A starting coordinate between a and b; with extreme starts it tends to lie near a or b.
float starting_coordinate(engine& e, float a, float b);

// The evaluator the minimiser and the driver use: evaluate_arrangement, with a failed
// evaluation compared as failed_evaluation_error, and the engine's own reading of run_state.
class engine_evaluator final : public simplex_evaluator {
public:
    engine_evaluator(engine& e, run_observer& observer) : e_(e), observer_(observer) {}
    int evaluate(float& error, float v[], int n) override;
    int32_t run_state() const override;
    int64_t evaluations() const { return evaluations_; }

private:
    engine& e_;
    run_observer& observer_;
    int64_t evaluations_ = 0;
};

// One search of a solution: the starting simplex set up and evaluated (search 1 fresh
// vertices, the listener drawn first; a confirming search around the previous final
// simplex in `table`), then minimised. false when the set-up failed and no search ran.
// `placed`, when given, replaces the first vertex after its draws (search 1 only).
bool run_search(engine& e, int32_t solution, int32_t search, vertex_table& table, engine_evaluator& evaluator,
                run_observer& observer, termination_reason& reason, const float* placed = nullptr);

// The first end-of-run message and, for the stereo and distance failures, the second.
struct end_of_run_message {
    const char* caption;
    const char* text;
    bool run_finished;  // the Data view is shown afterwards
};
end_of_run_message end_of_run_text(int32_t code);
constexpr const char* second_message_caption = "See stereo constraints";
// nullptr unless the code is -2 or -3.
const char* end_of_run_second_text(int32_t code);
// The line shown below the first message of a run that ended with -4 or -5: which source the
// check found (by the record's kinds and names) and which boundary, or the listener. Empty
// for any other code.
std::string end_of_run_detail(const engine& e, const room_configuration& record, const speaker_name_list& names,
                              int32_t code);

}  // namespace tessaly
