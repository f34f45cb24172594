#include "shell/run_commands.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "optimizer/lock_service.h"
#include "optimizer/parallel_run.h"
#include "optimizer/run_state_codes.h"
#include "resources/drawmenu.h"

namespace tessaly {
namespace {

// The screens a run moves away from: nothing of the run would be seen on them.
bool leaves_for_room_view(int32_t view_mode) {
    return view_mode == view_startup || view_mode == cmd_view_configuration || view_mode == cmd_view_wizard_info ||
           view_mode == view_defining || view_mode == cmd_view_sensitivity;
}

// Whether the run that has just ended scored anything, read under the lock every writer of
// the results holds.
bool run_scored_an_arrangement(shared_run& shared) {
    held_locks held(shared.locks, wbymutex);
    return run_has_result(shared.results);
}

}  // namespace

run_commands::run_commands(program_state& state, platform_services& services, save_results& results,
                           std::function<void()> redraw)
    : state_(state), services_(services), results_(results), redraw_(std::move(redraw)) {}

run_commands::~run_commands() { wait_until_idle(); }

void run_commands::wait_until_idle() {
    std::unique_lock<std::mutex> lock(idle_mutex_);
    idle_.wait(lock, [this] { return !worker_running_; });
}

void run_commands::set_running_menus(main_window_host& w) {
    w.set_item_state(menu_actions, cmd_start, menu_grayed);
    w.set_item_state(menu_actions, cmd_stop, menu_enabled);
    for (int view : {cmd_view_data, cmd_view_room, cmd_view_spectra, cmd_view_grp, cmd_view_error})
        w.set_item_state(menu_view, view, menu_enabled);
    // The sensitivity is made from a run's best once the run is over.
    w.set_item_state(menu_view, cmd_view_sensitivity, menu_grayed);
    w.set_item_state(menu_edit, cmd_whole_configuration, menu_grayed);
    for (int command : {cmd_save_results, cmd_load_configuration, cmd_save_configuration})
        w.set_item_state(menu_file, command, menu_grayed);
    w.set_submenu_enabled(menu_define, false);
    w.redraw_menu_bar();
}

void run_commands::set_idle_menus(main_window_host& w, const run_settings& settings) {
    w.set_item_state(menu_actions, cmd_start, menu_enabled);
    w.set_item_state(menu_actions, cmd_stop, menu_grayed);
    w.set_item_state(menu_edit, cmd_whole_configuration, menu_enabled);
    for (int command : {cmd_save_results, cmd_load_configuration, cmd_save_configuration})
        w.set_item_state(menu_file, command, menu_enabled);
    w.set_submenu_enabled(menu_define, true);
    w.set_item_checked(menu_define, cmd_extreme_starts, settings.extreme_starts == 1);
    w.set_item_checked(menu_define, cmd_repeatable_starts, settings.repeatable_starts == 1);
    w.redraw_menu_bar();
}

void run_commands::start() {
    placed_start_ = false;
    ask_and_start();
}

void run_commands::start_from(const float placed[], int n) {
    if (state_.run_in_progress) return;
    placed_start_ = true;
    std::copy(placed, placed + std::clamp(n, 0, max_vector), placed_vector_);
    ask_and_start();
}

void run_commands::ask_and_start() {
    if (state_.run_in_progress) return;  // Start is grayed meanwhile; a stray key does nothing
    if (!results_.confirm_unsaved_results_replaced()) return;
    if (!results_.confirm_results_overwrite()) return;
    {
        std::lock_guard<std::mutex> lock(idle_mutex_);
        worker_running_ = true;
    }
    state_.run_in_progress = true;
    std::thread(&run_commands::optimisation_worker, this).detach();
    if (leaves_for_room_view(state_.view_mode)) state_.view_mode = cmd_view_room;
}

void run_commands::optimisation_worker() {
    engine& e = state_.eng();
    {
        // The views may be painting the last run's results.
        held_locks held(state_.shared.locks, wbymutex, hwndmutex);
        reset_run_results(state_.shared.results);
    }
    set_running_menus(services_.window);

    run_request request;
    std::string make_error;
    request.results_path = results_.results_path_for_run(&make_error);
    // A number stored on a larger machine runs on the processors this one gives.
    request.jobs = std::min(state_.settings.searches_in_parallel, available_processors());
    // Set by the window's thread before this thread began, and not again while it runs.
    if (placed_start_) {
        request.placed_start = true;
        std::copy(placed_vector_, placed_vector_ + max_vector, request.placed_vector);
    }
    state_.shared.run_state = run_running;
    if (request.results_path.empty()) {
        run_failed(run_results_file_unopened, make_error);
        return;
    }
    run_optimisation(e, state_.record, request, *this);
}

void run_commands::end_of_run(int32_t code) {
    const bool scored = run_scored_an_arrangement(state_.shared);
    // Before the menus come back: "Save results" reads the files settled here.
    results_.settle_run_results(scored);
    // An outside program may be waiting for the end of the run; a stereo failure is the one
    // end it is not told of.
    if (code != run_stereo_failed) release_end_of_run_semaphore(semaphore_name_.c_str());
    if (state_.exit_pending) {
        // The user has already chosen to leave: no messages, just let the window go.
        run_over();
        return;
    }
    const end_of_run_message message = end_of_run_text(code);
    // A failed source check names the source and the boundary on a line of its own.
    const std::string detail = end_of_run_detail(state_.eng(), state_.record, state_.names(), code);
    show_message(services_.boxes, detail.empty() ? std::string(message.text) : message.text + ("\n" + detail),
                 message.caption, box_icon::information);
    if (scored) services_.window.set_item_state(menu_view, cmd_view_sensitivity, menu_enabled);
    set_idle_menus(services_.window, state_.eng().settings);
    if (message.run_finished) state_.view_mode = cmd_view_data;
    redraw_();
    if (const char* second = end_of_run_second_text(code)) {
        show_message(services_.boxes, second, second_message_caption, box_icon::information);
        redraw_();
    }
    run_over();
}

void run_commands::run_failed(int32_t, const std::string& message) {
    // Refused, or its results file is not whole: the run replaces no earlier results.
    results_.settle_run_results(false);
    if (!state_.exit_pending) {
        show_message(services_.boxes, message, "Optimization progress", box_icon::information);
        set_idle_menus(services_.window, state_.eng().settings);
        redraw_();
    }
    run_over();
}

bool run_commands::defer_exit() {
    // Under the same lock as the end of the run, so the worker either sees the pending exit
    // and posts it, or has already finished and the window may go at once.
    std::lock_guard<std::mutex> lock(idle_mutex_);
    if (!state_.run_in_progress) return false;
    state_.exit_pending = true;
    return true;
}

bool run_commands::exit_after_end_of_run() {
    std::lock_guard<std::mutex> lock(idle_mutex_);
    if (!state_.run_in_progress) return false;
    exit_after_end_ = true;
    return true;
}

void run_commands::run_over() {
    // Last touch of this object on the worker thread: once idle, the window may go.
    std::lock_guard<std::mutex> lock(idle_mutex_);
    state_.run_in_progress = false;
    if (state_.exit_pending) {
        services_.window.post_command(cmd_finish_exit);
    } else if (exit_after_end_) {
        services_.window.post_command(cmd_exit);
    }
    exit_after_end_ = false;
    worker_running_ = false;
    idle_.notify_all();
}

}  // namespace tessaly
