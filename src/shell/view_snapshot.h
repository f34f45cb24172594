// The window's copy of what the views read. The paint and a print job take it within one
// attempt at the shared-state locks and draw from it with the locks released, so the engine
// waits for a copy of the results, never for a paint or a printer.
#pragma once

#include <chrono>

#include "shell/program_state.h"
#include "views/view_sources.h"

namespace tessaly {

// Copies the window's results, record, names, settings and switches into `into` holding
// wbymutex then hwndmutex, each waited for at most `wait`. false, with `into` unchanged and
// no lock kept, when another holder kept them that long.
bool take_view_snapshot(program_state& state, std::chrono::milliseconds wait, view_sources& into);

}  // namespace tessaly
