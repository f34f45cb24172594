// What tessaly-batch prints: the Data view's content as text, the JSON objects of a run and
// of an evaluation, and the evaluation as text.
#pragma once

#include <cstdint>
#include <string>

#include "config/configuration.h"
#include "optimizer/optimization_results.h"

namespace tessaly {

// Best, worst and last computed error, solutions found, and the listener's and every
// loudspeaker's position in the best arrangement, as the Data view shows them (metres).
std::string data_summary_text(const room_configuration& record, const speaker_name_list& names,
                              const optimization_results& results, int32_t solutions_found);

struct run_summary {
    const char* outcome;  // the end-of-run text
    int32_t run_state;
    int32_t solutions_found;
    int64_t evaluations;
    std::string results_file;
};

// {"outcome", "run_state", "solutions_found", "evaluations", "best_error", "worst_error",
//  "current_error", "listener", "loudspeakers", "results_file"}; positions placed from the
// best vector, independent loudspeakers first.
std::string run_json(const room_configuration& work, const optimization_results& results,
                     const run_summary& summary);

struct evaluation_summary {
    int32_t run_state;  // 1, or the failure code
    float error;
    const float* vector;  // as settled
    int n;
};

// {"run_state", "error", "vector", "sources", "short_term", "long_term"}; the levels are those
// of the current arrangement in the results, the reference level already subtracted.
std::string evaluation_json(const room_configuration& work, const optimization_results& results,
                            const evaluation_summary& summary);
std::string evaluation_text(const room_configuration& work, const optimization_results& results,
                            const evaluation_summary& summary);

// A float as JSON: shortest form that reads back to the same float; null when not finite.
std::string json_number(float value);

}  // namespace tessaly
