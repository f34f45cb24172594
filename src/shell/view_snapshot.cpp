/*
 * Gathers the state the views draw from, spread over several members of program_state, into one
 * view_sources during a single hold of both locks.
 */
#include "shell/view_snapshot.h"

#include "optimizer/lock_service.h"

namespace tessaly {

bool take_view_snapshot(program_state& state, std::chrono::milliseconds wait, view_sources& into) {
    const timed_held_locks held(state.window_locks, wait, wbymutex, hwndmutex);
    if (!held.held()) return false;
    into.results = state.shared.results;
    into.solutions_found = state.shared.solutions_found;
    into.record = state.record;
    into.names = state.names();
    into.settings = state.eng().settings;
    into.only_best = state.only_best;
    into.wizard_used = state.wizard_used;
    // run_commands writes this flag without taking these two locks, hence the explicit load.
    into.run_in_progress = state.run_in_progress.load();
    into.options = view_options{state.settings.log_frequency, state.settings.classic_views};
    into.placing = state.placing;
    into.sensitivity = state.sensitivity;
    return true;
}

}  // namespace tessaly
