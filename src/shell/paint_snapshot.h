// What the views read, copied while the paint holds the shared-state locks. The window then
// draws from the copy with the locks released, so the engine waits for a copy of the results
// rather than for a whole paint, and a view never sees results half written.
#pragma once

#include <cstdint>

#include "config/configuration.h"
#include "optimizer/optimization_results.h"

namespace tessaly {

struct paint_snapshot {
    optimization_results results{};
    int32_t solutions_found = 0;
    room_configuration record{};
    speaker_name_list names{};
    run_settings settings{};
    int32_t only_best = 0;
    int32_t wizard_used = 0;
    bool run_in_progress = false;
};

}  // namespace tessaly
