#include "shell/sensitivity_commands.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "optimizer/lock_service.h"
#include "resources/drawmenu.h"
#include "shell/menu_commands.h"
#include "shell/run_commands.h"

namespace tessaly {

sensitivity_commands::sensitivity_commands(program_state& state, platform_services& services)
    : state_(state), services_(services) {}

sensitivity_commands::~sensitivity_commands() { wait_until_idle(); }

void sensitivity_commands::wait_until_idle() {
    if (thread_.joinable()) thread_.join();
}

void sensitivity_commands::show(const float* best) {
    state_.view_mode = cmd_view_sensitivity;
    if (busy_ || state_.run_in_progress || state_.sensitivity.outcome || best == nullptr) return;
    // No worker runs now, and none of the run's: the paint that reads these is on this thread.
    std::copy(best, best + max_vector, best_);
    state_.sensitivity.computing = true;
    busy_ = true;
    main_window_host& w = services_.window;
    run_commands::set_running_menus(w);
    // Nothing is running that a Stop could end, and the table is made only once per run.
    w.set_item_state(menu_actions, cmd_stop, menu_grayed);
    w.set_item_state(menu_actions, cmd_start_from_here, menu_grayed);
    w.set_item_state(menu_view, cmd_view_sensitivity, menu_grayed);
    w.redraw_menu_bar();
    thread_ = std::thread(&sensitivity_commands::worker, this, best_);
}

void sensitivity_commands::worker(const float* best) {
    // The engine is only read: the commands that would write it wait while busy_ is set.
    auto outcome = std::make_shared<sensitivity_outcome>();
    outcome->independent_count = state_.eng().work.independent_count;
    outcome->code = compute_sensitivity(state_.eng(), best, outcome->table);
    {
        held_locks held(state_.shared.locks, wbymutex, hwndmutex);
        state_.sensitivity.outcome = std::move(outcome);
        state_.sensitivity.computing = false;
    }
    services_.window.post_command(cmd_sensitivity_done);
}

void sensitivity_commands::finish() {
    if (!busy_) return;
    wait_until_idle();
    busy_ = false;
    run_commands::set_idle_menus(services_.window, state_.eng().settings);
    set_menu_item_state(services_.window, menu_view, cmd_view_sensitivity, menu_enabled);
    services_.window.redraw_menu_bar();
}

void sensitivity_commands::forget() {
    if (busy_) return;
    state_.sensitivity = sensitivity_sources{};
}

}  // namespace tessaly
