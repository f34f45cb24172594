// The main window's logic over the platform: the creation handler, the command table, the
// menus' toggles, the right-click menu, the exit sequence, and painting by view_mode. The
// host (Qt, or the scripted one in tests) calls the window_events; everything the window
// shows or asks goes back through platform_services.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "config/data_files.h"
#include "config/startup_data.h"
#include "display/preferences.h"
#include "optimizer/lock_service.h"
#include "platform/platform.h"
#include "platform/window_events.h"
#include "runctl/named_locks.h"
#include "shell/menu_commands.h"
#include "shell/placing_session.h"
#include "shell/print_commands.h"
#include "shell/program_state.h"
#include "shell/run_commands.h"
#include "shell/sensitivity_commands.h"
#include "shell/window_lock_timing.h"
#include "views/paint_screen.h"
#include "views/view_sources.h"

namespace tessaly {

// The shared-state locks as made at creation: one owner, seen through an engine side and a
// window side (the same object for in-process locks).
struct created_locks {
    std::unique_ptr<lock_service> owner;
    lock_service* engine_side = nullptr;
    lock_service* window_side = nullptr;
    // Why the system-wide locks could not be used, when the window fell back to in-process
    // ones; empty when it has the system-wide locks, or never asked for them.
    std::string shared_locks_lost;
};

// In-process locks, for a window that shares its results with nobody outside the program.
created_locks make_in_process_locks();
// The system-wide named locks of the user; an abandoned lock and a failed release are
// reported in message boxes. When they cannot be used the window still gets in-process
// locks, with the reason.
created_locks make_named_locks(message_boxes& boxes);
// The same on objects of the given names.
created_locks make_named_locks(message_boxes& boxes, named_lock_names names);

constexpr const char* shared_locks_caption = "Tessaly";
// What the user is told, once at start-up, when `reason` kept the system-wide locks away.
std::string shared_locks_lost_message(const std::string& reason);

// The steps of the creation handler that reach outside the window. The defaults are the
// real ones; tests replace single steps to watch their order or make them fail.
struct startup_services {
    std::function<std::string()> current_directory;
    // The folders the data files are looked for in, from the working directory (ending in "/").
    std::function<data_folders(const std::string& working_directory)> find_folders;
    std::function<int(engine&, const std::string&)> start_engine;
    // From the paths where colors.ini and names.ini were found.
    std::function<int(const std::string&, const std::string&, display_state&, names_file_contents&)> read_preferences;
    // Both shared-state locks, wbymutex then hwndmutex; trouble with them is shown in
    // `boxes`.
    std::function<created_locks(message_boxes& boxes)> create_locks;
};

// `data_dir_option`: the window's --data-dir, empty when not given.
startup_services default_startup_services(const std::string& data_dir_option = {});

constexpr const char* startup_caption = "Initialization file problem";
constexpr const char* startup_file_message =
    "Can not find or read file ls_room.ini in application directory, program closing down ...";
constexpr const char* preference_file_message =
    "Can not find or read file colors.ini or names.ini in application directory, program "
    "closing down ...";

constexpr const char* settings_caption = "Preference file problem";
constexpr const char* settings_unwritable_message =
    "Can not write file settings.ini in application directory, settings not saved";

class main_window final : public window_events {
public:
    main_window(platform_services& services, startup_services startup = default_startup_services());
    ~main_window() override;
    main_window(const main_window&) = delete;
    main_window& operator=(const main_window&) = delete;

    // The creation handler. 0 when the window is ready; -1 when a start-up file failed: the
    // messages were shown and the window destroyed.
    int create();
    // After the window is shown: the preference check marks of the menu bar, then a redraw.
    void show_start_screen();

    // window_events
    void on_command(int command) override;
    void on_erase(canvas& back_buffer, const rectangle& update) override;
    void on_paint(canvas& back_buffer, const rectangle& update) override;
    void on_resize(const rectangle& client) override;
    void on_close_requested() override;
    void on_right_click(int x, int y) override;
    void on_mouse_press(int x, int y) override;
    void on_mouse_move(int x, int y) override;
    void on_mouse_release(int x, int y) override;
    bool on_key(int key, bool shift) override;

    // Invalidates the whole client area under hwndmutex.
    void redraw();
    int toggle_item(int position, int command);

    // Adds or replaces the handler of `command`. A handler does its own redraw when it needs one.
    void set_command(int command, std::function<void()> handler);
    // Screen `view_mode` is painted with `draw` instead of its view (tests watch the paint so).
    void replace_view(int32_t view_mode, view_drawing draw) { stand_ins_[view_mode] = std::move(draw); }

    void set_lock_timing(const window_lock_timing& timing) { timing_ = timing; }
    // What the result views read: the copy taken by the last paint.
    const view_sources& painted() const { return *snapshot_; }

    program_state& state() { return state_; }
    platform_services& services() { return services_; }
    run_commands& runs() { return *runs_; }
    print_commands& printing() { return *printing_; }
    save_results& results_saving() { return *results_; }
    placing_session& placing() { return *placing_; }
    sensitivity_commands& sensitivity() { return *sensitivity_; }

private:
    void install_commands();
    void install_define_commands();
    void command_then_redraw(int command, std::function<void()> action);
    void select_display_scheme(int32_t scheme);
    // `text`, and on the line under it the folders searched.
    void report_startup_failure(const char* text, const data_file_lookup& lookup);
    // settings.ini: missing means the defaults; what could not be used is told in one box.
    void read_settings();
    void save_settings();
    void refresh_settings_checks();
    // Painting could not have the locks: the last picture stays and a new attempt is made.
    void paint_postponed();
    void paint_done();
    // Place by Hand: the mode on from the run's best or the boxes' middles, or off again.
    void toggle_placing();
    void end_placing();
    // The mode takes the mouse and the keys: it is on, the Room view is shown, no run goes.
    bool placing_takes_input() const;
    // The last run's best arrangement while the configuration is still the one it ran on;
    // null otherwise.
    const float* best_of_this_configuration() const;
    std::string shown_title() const;
    // Client pixels to the screen view's own, as paint_screen insets it.
    int view_margin() const;

    platform_services& services_;
    startup_services startup_;
    program_state state_;
    std::unordered_map<int32_t, view_drawing> stand_ins_;
    std::unordered_map<int, std::function<void()>> commands_;
    std::unique_ptr<save_results> results_;
    // The copy the result views draw from.
    std::unique_ptr<view_sources> snapshot_ = std::make_unique<view_sources>();
    window_lock_timing timing_;
    // Erasing could not have hwndmutex, so this paint must not draw either.
    bool paint_refused_ = false;
    // The part of the back buffer that an erase asked to clear; cleared by the next paint.
    bool erase_due_ = false;
    rectangle erase_rect_{0, 0, 0, 0};
    // Since when paints have failed to get the locks, and whether the title says so.
    bool locks_missed_ = false;
    std::chrono::steady_clock::time_point missed_since_{};
    bool busy_title_shown_ = false;
    std::unique_ptr<print_commands> printing_;
    // Commands that arrived while a print job dispatched the window's events: run when it ends.
    std::vector<int> deferred_commands_;
    std::unique_ptr<placing_session> placing_;
    // The configuration as the last run that started had it: the run's best is a place to
    // start placing from only while the configuration is still this one.
    std::string configuration_of_run_;
    // The states of the Data, Room and Spectra items before placing enabled them.
    bool result_items_enabled_[3] = {false, false, false};
    bool place_item_grayed_ = false;  // while a run goes
    // The placed arrangement "Start from Here" hands to the run.
    float placed_start_vector_[max_vector]{};
    // Waits, when destroyed, for a sensitivity table still being made from the engine.
    std::unique_ptr<sensitivity_commands> sensitivity_;
    // Last member: destroyed first, waiting for a worker that still uses the others.
    std::unique_ptr<run_commands> runs_;
};

// The program's entry for the GUI main: creates the window's logic, hands it to the host
// through `attach` (which connects the host's events to it), runs the creation handler and,
// when it succeeded, shows the start screen and runs `message_loop`, whose result is the
// exit code. A failed start ends with 0 without entering the loop.
int run_main_window(platform_services& services, const std::function<void(window_events&)>& attach,
                    const std::function<int()>& message_loop, startup_services startup = default_startup_services());

}  // namespace tessaly
