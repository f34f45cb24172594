/*
 * Puts the generator, results, both run states and the source failure back to their starting
 * values before evaluate_arrangement runs, then passes on its code and its changes to the vector.
 */
#include "optimizer/single_evaluation.h"

#include "optimizer/evaluation_pass.h"
#include "optimizer/random_numbers.h"
#include "optimizer/run_state_codes.h"

namespace tessaly {

int evaluate_single_arrangement(engine& e, room_configuration& record, float& error, float vector[], int n) {
    seed_generator(e.random_seed, 1, 0);
    reset_run_results(e.shared.results);
    copy_configuration_from_engine(e, record);
    e.shared.run_state = run_running;
    e.engine_run_state = run_running;
    e.source_failure = {};
    return evaluate_arrangement(e, error, vector, n);
}

}  // namespace tessaly
