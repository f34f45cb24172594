// Downhill simplex (Nelder-Mead) over the parameter vector: reflection 1, expansion 2,
// contraction one half, shrinking by one half towards the best vertex. The minimiser knows
// nothing of rooms; it sees only an evaluator, so it can be proved on smooth test functions.
#pragma once

#include <cstdint>
#include <string_view>

#include "config/configuration.h"
#include "optimizer/run_state_codes.h"

namespace tessaly {

// Row v is vertex v (0-based here; vertex 0 is the one the driver treats specially), a
// parameter vector; values[v] is its error parameter. Kept across the searches of a run.
struct vertex_table {
    float vertices[max_vertices][max_vector];
    float values[max_vertices];
};

enum termination_reason : int32_t {
    termination_not_set = 0,  // the search returned because a stop was requested
    termination_iteration_limit = 1,
    termination_within_tolerance_1mm = 2,
    termination_below_error_tolerance = 3,
};

// What the minimiser calls for every trial point.
class simplex_evaluator {
public:
    virtual ~simplex_evaluator() = default;
    // Writes the point's error value; may move v in place (limits and constraints). A failed
    // evaluation still writes a value the search can compare; the return value is then the
    // failure code, which the minimiser does not act on.
    virtual int evaluate(float& error, float v[], int n) = 0;
    // The run state as the evaluation last saw it; -1 means a stop was requested.
    virtual int32_t run_state() const = 0;
};

// On entry all n + 1 vertices and values are set; on return the table holds the final simplex.
termination_reason simplex_minimise(vertex_table& table, int n, const run_settings& settings,
                                    simplex_evaluator& evaluator);

// Per coordinate, not a distance: every pair of the n + 1 vertices within this many metres on
// every coordinate, the limit included.
constexpr float vertex_tolerance_m = 0.001f;
bool vertices_within_tolerance(const vertex_table& table, int n);

// The spread of the error values in per cent, 200 |worst - best| / (|worst| + |best|).
// 0/0 (both values zero) is reported as 0: identical values have no spread. The search ends
// on the error tolerance when this spread lies below it, so a tolerance of 0 or less never
// ends it.
float error_spread_percent(float worst, float best);

// to[0 .. n - 1] = from[0 .. n - 1]: a parameter vector or a vertex taken whole.
inline void copy_vector(float to[], const float from[], int n) {
    for (int j = 0; j < n; ++j) to[j] = from[j];
}

// The results file writes each text as a record of exactly this many characters.
constexpr int termination_text_length = 100;
// The 100-character record of a reason (1 to 3), trailing blanks included; empty otherwise.
std::string_view termination_text(int32_t reason);

}  // namespace tessaly
