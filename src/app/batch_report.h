// What tessaly-batch prints: the Data view's content as text, the JSON objects of a run and
// of an evaluation, the evaluation as text, and the sensitivity table in both forms.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "config/configuration.h"
#include "optimizer/optimization_results.h"

namespace tessaly {

struct sensitivity_table;

// What the summary says, as the Data view does, of a run in which no evaluation succeeded.
constexpr const char* no_solution_summary = "No solution found so far";

// Best, worst and last computed error, solutions found, and the listener's and every
// loudspeaker's position in the best arrangement, as the Data view shows them (metres); only
// "No solution found so far" below the title when the run scored nothing. It goes to a
// terminal: the names come as terminal_text gives them.
std::string data_summary_text(const room_configuration& record, const speaker_name_list& names,
                              const optimization_results& results, int32_t solutions_found);

// The record that names the sources (its name indexes) and the name list they index.
struct source_names {
    const room_configuration& record;
    const speaker_name_list& names;
};

struct run_summary {
    const char* outcome;  // the end-of-run text
    int32_t run_state;
    int32_t solutions_found;
    int64_t evaluations;
    std::string results_file;
};

// {"outcome", "run_state", "solutions_found", "evaluations", "best_error", "worst_error",
//  "current_error", "listener", "loudspeakers", "labels", "names", "results_file"}; positions
// placed from the best vector, independent loudspeakers first. A run that scored nothing has
// null for the three errors, the listener and each loudspeaker.
std::string run_json(const room_configuration& work, const source_names& labels, const optimization_results& results,
                     const run_summary& summary);

struct evaluation_summary {
    int32_t run_state;  // 1, or the failure code
    float error;
    const float* vector;  // as settled
    int n;
    bool adjusted;  // the constraints moved the vector from the arrangement given
};

// {"run_state", "error", "vector", "adjusted", "sources", "labels", "names", "short_term",
//  "long_term"}; the levels are those of the current arrangement in the results, the
// reference level already subtracted.
std::string evaluation_json(const room_configuration& work, const source_names& labels,
                            const optimization_results& results, const evaluation_summary& summary);
std::string evaluation_text(const room_configuration& work, const optimization_results& results,
                            const evaluation_summary& summary);

// The table of --sensitivity after the summary or the evaluation: a title with the error of
// the arrangement itself, then one line a row (element, axis or "any", radius in metres,
// error, change from it in per cent, "adjusted" where a constraint moved the perturbed
// arrangement, or why the row could not be scored). Null: the one line that there is no result.
std::string sensitivity_text(const room_configuration& record, const sensitivity_table* table);
// [{"element": "ILS1" or "listener", "axis": "x", "y", "z" or "any", "radius", "error",
//  "change_percent", "adjusted"}, ...]; a row that could not be scored has null for the error
// and the change and a "failure" saying why. Null: null.
std::string sensitivity_json(const room_configuration& record, const sensitivity_table* table);
// Adds "name": value as the last member of an object printed as one line ("{...}\n").
void add_json_member(std::string& object_line, std::string_view name, const std::string& value);

// A string as JSON, always valid UTF-8: a byte that is not part of well-formed UTF-8 becomes
// \u00XX of its Latin-1 reading (never a replacement character), and the controls (0x00 to
// 0x1F, 0x7F and U+0080 to U+009F) are escaped as \u00XX too, so that none reaches a terminal.
std::string json_string(std::string_view text);

// A float as JSON: shortest form that reads back to the same float; null when not finite.
std::string json_number(float value);

}  // namespace tessaly
