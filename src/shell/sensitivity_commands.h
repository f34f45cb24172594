// The Sensitivity view's command: the table of the last run's best arrangement is made on
// demand on a thread of its own, from a copy of the engine, so that the window stays
// responsive and the run's results and random generator stay as the run left them.
#pragma once

#include <thread>

#include "platform/platform.h"
#include "shell/program_state.h"

namespace tessaly {

// Posted by the sensitivity worker once its table is in the shared state: the window then
// gives back the menus and redraws on its own thread. Not a menu command.
constexpr int cmd_sensitivity_done = 97;

class sensitivity_commands {
public:
    sensitivity_commands(program_state& state, platform_services& services);
    // Waits for a table still being made.
    ~sensitivity_commands();
    sensitivity_commands(const sensitivity_commands&) = delete;
    sensitivity_commands& operator=(const sensitivity_commands&) = delete;

    // Command 308: shows the view and, when the last run's table has not been made yet and
    // `best` (the run's best arrangement, on the configuration as it is now) is given, starts
    // making it with the menus of a run, Stop grayed. A table being made or already made for
    // the run is not made again. Window's thread only.
    void show(const float* best);
    // cmd_sensitivity_done: the menus come back and the view shows the table.
    void finish();
    // A run has started: its table is yet to be made.
    void forget();

    // A table is being made: nothing may change the engine meanwhile. Window's thread only.
    bool busy() const { return busy_; }
    // Blocks until no table is being made (tests, and the end of the program).
    void wait_until_idle();

private:
    void worker(const float* best);

    program_state& state_;
    platform_services& services_;
    bool busy_ = false;
    float best_[max_vector]{};
    std::thread thread_;
};

}  // namespace tessaly
