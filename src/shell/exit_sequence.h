// What Exit does before the window goes: never ends a running optimisation without the
// user's OK and never loses an unsaved configuration or unsaved results without the user's Yes.
#pragma once

#include "platform/platform.h"
#include "shell/program_state.h"

namespace tessaly {

enum class exit_decision { exit, stay };

constexpr const char* exiting_caption = "Exiting program";

// During a run that has not been asked to stop: asks, and on OK requests the stop with
// exit_after_stop set, so that Stop brings Exit back. Otherwise asks about an unsaved
// configuration, then about unsaved results.
exit_decision exit_sequence(program_state& state, platform_services& services);

// The last step once exit is allowed and no worker writes any more: deletes the temporary
// results file and writes names.ini.
void finish_exit(program_state& state, platform_services& services);

}  // namespace tessaly
