// Running an optimisation from the window: Start, the worker thread that runs the engine,
// and the end of the run (messages, menus, the Data view, the end-of-run semaphore).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "dialogs/save_results.h"
#include "optimizer/run_driver.h"
#include "platform/platform.h"
#include "runctl/end_of_run_semaphore.h"
#include "shell/program_state.h"

namespace tessaly {

// Posted by the worker when Exit was allowed while it was still finishing: the window then
// completes the exit on its own thread. Not a menu command.
constexpr int cmd_finish_exit = 99;

class run_commands final : public run_observer {
public:
    // `redraw` invalidates the window under hwndmutex; callable from the worker thread.
    run_commands(program_state& state, platform_services& services, save_results& results,
                 std::function<void()> redraw);
    // Waits for a worker that is still running.
    ~run_commands() override;
    run_commands(const run_commands&) = delete;
    run_commands& operator=(const run_commands&) = delete;

    // Command 201: asks before a run replaces unsaved results or a named results file, then
    // starts the worker and moves the start-up screen and the reports to the Room view.
    void start();
    // "Start from Here": Start, with `placed` (n values) as the first vertex of the first search.
    void start_from(const float placed[], int n);

    // Blocks until no worker is running (tests, and the end of the program).
    void wait_until_idle();

    // Exit was allowed: true when a run is still ending, in which case the worker posts
    // cmd_finish_exit once it has closed its results file; false when the window may go now.
    bool defer_exit();
    // Exit was chosen while a stopped or failed run is still ending: true when the worker will
    // post cmd_exit after its end-of-run messages have been answered; false when no run is
    // in progress any more and the exit may go on now.
    bool exit_after_end_of_run();

    // The semaphore released at the end of a run (tests use a name of their own).
    void set_semaphore_name(std::string name) { semaphore_name_ = std::move(name); }

    // run_observer, on the worker thread.
    void end_of_run(int32_t code) override;
    void run_failed(int32_t code, const std::string& message) override;

    // Menu states while a run goes on and after it.
    static void set_running_menus(main_window_host& window);
    static void set_idle_menus(main_window_host& window, const run_settings& settings);

private:
    // Start's questions, then the worker.
    void ask_and_start();
    void optimisation_worker();
    void run_over();

    program_state& state_;
    platform_services& services_;
    save_results& results_;
    std::function<void()> redraw_;
    std::mutex idle_mutex_;
    std::condition_variable idle_;
    bool worker_running_ = false;
    // The arrangement of "Start from Here" for the run being started; read by its worker.
    bool placed_start_ = false;
    float placed_vector_[max_vector]{};
    bool exit_after_end_ = false;  // under idle_mutex_
    std::string semaphore_name_ = end_of_run_semaphore_name;
};

}  // namespace tessaly
