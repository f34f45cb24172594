// tessaly-batch: the optimisation without a window. Everything but the Ctrl+C wiring lives
// in the batch library, which the tests link.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "app/batch_program.h"
#include "runctl/lock_service.h"

namespace {

// A signal handler can reach nothing else: the run state of the run in progress, if any.
std::atomic<std::atomic<int32_t>*> stop_target{nullptr};
volatile sig_atomic_t interrupted = 0;

// The first Ctrl+C is the Stop command: the engine sees -1 after its current evaluation and
// the driver closes the results file properly. The second, or one while no run goes on,
// ends the program at once.
void on_interrupt(int) {
    std::atomic<int32_t>* state = stop_target.load();
    if (interrupted || !state) {
        signal(SIGINT, SIG_DFL);
        raise(SIGINT);
        return;
    }
    interrupted = 1;
    state->store(tessaly::run_stop_requested);
}

}  // namespace

int main(int argc, char** argv) {
    static_assert(std::atomic<int32_t>::is_always_lock_free, "the interrupt handler stores the run state");
    // A file-size limit then makes the write fail with EFBIG, which ends the run as a failed
    // save with its message, instead of killing the program in the middle of a record.
    signal(SIGXFSZ, SIG_IGN);
    struct sigaction action {};
    action.sa_handler = on_interrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);

    std::vector<std::string> arguments(argv + 1, argv + argc);
    const tessaly::batch_streams streams{stdout, stderr, isatty(STDERR_FILENO) == 1};
    return tessaly::batch_main(arguments, streams, stop_target);
}
