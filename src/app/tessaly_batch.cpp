// tessaly-batch: the optimisation without a window. Everything but the signal wiring lives
// in the batch library, which the tests link.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "app/batch_program.h"
#include "config/write_all.h"
#include "optimizer/run_state_codes.h"

namespace {

// A signal handler can reach nothing else: the run state of the run in progress, if any.
std::atomic<std::atomic<int32_t>*> stop_target{nullptr};
volatile sig_atomic_t interrupted = 0;

// Ctrl+C, a plain kill and a closed terminal all mean "stop": the first is the Stop command,
// so that the engine sees -1 after its current evaluation and the driver records the search
// as terminated and closes the results file properly. The second, or one while no run goes
// on, ends the program at once, by the signal it got.
constexpr int stop_signals[] = {SIGINT, SIGTERM, SIGHUP};

void on_stop_signal(int signal_number) {
    std::atomic<int32_t>* state = stop_target.load();
    if (interrupted || !state) {
        signal(signal_number, SIG_DFL);
        raise(signal_number);
        return;
    }
    interrupted = 1;
    state->store(tessaly::run_stop_requested);
}

// A signal the caller set to be ignored (nohup, a background job) stays ignored.
void install_stop_handlers() {
    struct sigaction action {};
    action.sa_handler = on_stop_signal;
    sigemptyset(&action.sa_mask);
    // One handler at a time: two signals close together are a first and a second.
    for (const int s : stop_signals) sigaddset(&action.sa_mask, s);
    for (const int s : stop_signals) {
        struct sigaction before {};
        if (sigaction(s, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        sigaction(s, &action, nullptr);
    }
}

}  // namespace

int main(int argc, char** argv) {
    static_assert(std::atomic<int32_t>::is_always_lock_free, "the stop handler stores the run state");
    tessaly::ignore_file_size_signal();
    install_stop_handlers();

    std::vector<std::string> arguments(argv + 1, argv + argc);
    const tessaly::batch_streams streams{stdout, stderr, isatty(STDERR_FILENO) == 1};
    return tessaly::close_batch_output(streams, tessaly::batch_main(arguments, streams, stop_target));
}
