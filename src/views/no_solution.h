// What a result view shows while the last run has scored no arrangement: before the first
// run, during a run before its first successful evaluation, and after a run in which none
// succeeded. The results then hold the run-start markers and another run's positions, which
// describe no solution.
#pragma once

#include "display/view_context.h"

namespace tessaly {

constexpr const char* no_solution_text = "No solution found so far";

// Writes the text in the normal font from the rectangle's left on the cursor's line, then
// moves the cursor a line down.
void write_no_solution(const view_context& view);

}  // namespace tessaly
