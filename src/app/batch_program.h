// tessaly-batch without its process wiring: parses the options, starts the engine, then
// saves, evaluates or runs, prints, and draws the screen asked for by --view. main() adds
// only the signal handling.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace tessaly {

struct batch_streams {
    std::FILE* out;
    std::FILE* err;
    bool err_is_terminal;  // progress as one updating line rather than a line per search
};

// While a run goes on, `stop_target` points at its run_state, so that an interrupt can ask
// it to stop; it is null otherwise. Returns the exit status.
int batch_main(const std::vector<std::string>& arguments, const batch_streams& streams,
               std::atomic<std::atomic<int32_t>*>& stop_target);

// Closes `io.out` once batch_main has returned: a summary that never reached its file is no
// result. Returns `status`, or 5 with a message naming stdout when a write or the close failed.
int close_batch_output(const batch_streams& io, int status);

}  // namespace tessaly
