#include "shell/main_window.h"

#include <unistd.h>

#include <climits>
#include <utility>

#include "define/define_sequence.h"
#include "dialogs/lock_messages.h"
#include "dialogs/seats_dialog.h"
#include "dialogs/settings_dialogs.h"
#include "display/pickers.h"
#include "display/wallpaper.h"
#include "optimizer/parallel_run.h"
#include "optimizer/positions.h"
#include "resources/drawmenu.h"
#include "runctl/in_process_locks.h"
#include "shell/about_box_dialog.h"
#include "shell/configuration_commands.h"
#include "shell/exit_sequence.h"
#include "shell/view_snapshot.h"

namespace tessaly {
namespace {

std::string working_directory() {
    char buffer[PATH_MAX];
    if (getcwd(buffer, sizeof buffer) == nullptr) return {};
    return buffer;
}

}  // namespace

startup_services default_startup_services(const std::string& data_dir_option) {
    startup_services s;
    s.current_directory = working_directory;
    s.find_folders = [data_dir_option](const std::string& working) {
        return data_folders_for(data_dir_option, working);
    };
    s.start_engine = [](engine& e, const std::string& path) { return start_engine(e, path); };
    s.read_preferences = read_preference_files;
    s.create_locks = [](message_boxes& boxes) { return make_named_locks(boxes); };
    return s;
}

created_locks make_in_process_locks() {
    created_locks c;
    c.owner = std::make_unique<in_process_locks>();
    c.engine_side = c.owner.get();
    c.window_side = c.owner.get();
    return c;
}

created_locks make_named_locks(message_boxes& boxes) { return make_named_locks(boxes, default_lock_names()); }

created_locks make_named_locks(message_boxes& boxes, named_lock_names names) {
    auto locks = std::make_unique<named_locks>(std::move(names), lock_message_boxes(boxes));
    // Without the shared-memory locks (no /dev/shm, another user's object or a link at a
    // name) the window and its worker still need to exclude each other: they share
    // in-process locks instead, and only the exclusion from other instances of the program
    // is lost, which the window then tells the user, with the reason.
    for (const int lock : {wbymutex, hwndmutex}) {
        if (locks->create_locks(lock) == 0) continue;
        created_locks fallback = make_in_process_locks();
        fallback.shared_locks_lost = locks->creation_error(lock);
        return fallback;
    }
    created_locks c;
    c.engine_side = locks.get();
    c.window_side = &locks->window_side();
    c.owner = std::move(locks);
    return c;
}

std::string shared_locks_lost_message(const std::string& reason) {
    return "The shared locks could not be used (" + reason + "). This window will not wait for other Tessaly windows.";
}

main_window::main_window(platform_services& services, startup_services startup)
    : services_(services), startup_(std::move(startup)) {
    state_.engine_ptr = std::make_unique<engine>(state_.shared);
    // Every evaluation asks for a repaint from the worker thread; the host only posts it.
    state_.shared.request_repaint = [&window = services_.window] { window.request_repaint(); };
    results_ = std::make_unique<save_results>(state_.results_files, state_.shared.results_unsaved, services_.boxes,
                                              services_.dialogs, services_.common);
    runs_ = std::make_unique<run_commands>(state_, services_, *results_, [this] { redraw(); });
    printing_ = std::make_unique<print_commands>(state_, services_, timing_);
    placing_ = std::make_unique<placing_session>(state_, services_.window);
    sensitivity_ = std::make_unique<sensitivity_commands>(state_, services_);
    install_commands();
}

main_window::~main_window() = default;

int main_window::create() {
    // The configuration dialogs start in the working directory; each data file is looked for
    // on its own, from there on through the order of config/data_files.h.
    state_.app_directory = startup_.current_directory();
    if (!state_.app_directory.empty()) state_.app_directory += "/";
    data_file_places& places = state_.data_files;
    places.folders = startup_.find_folders(state_.app_directory);

    // The engine has had its built-in defaults since it was made, with the window.
    engine& e = state_.eng();
    const data_file_lookup startup_file = find_data_file("ls_room.ini", places.folders);
    const int startup_status = startup_file.found() ? startup_.start_engine(e, startup_file.path) : -1;
    if (startup_status >= 0) fill_start_record(e, state_.record);

    // The host keeps the back buffer at the full-screen size; the views fill the client
    // rectangle, which starts as the whole screen until the window reports its own.
    state_.full_screen = services_.window.full_screen_size();
    state_.client = rectangle{0, 0, state_.full_screen.width, state_.full_screen.height};

    const data_file_lookup colours = find_data_file(colours_file_name, places.folders);
    const data_file_lookup names = find_data_file(names_file_name, places.folders);
    places.colours_folder = colours.folder;
    places.names_folder = names.folder;
    const int preference_status =
        colours.found() && names.found()
            ? startup_.read_preferences(colours.path, names.path, state_.display, state_.names_file)
            : -1;

    created_locks locks = startup_.create_locks(services_.boxes);
    const std::string shared_locks_lost = std::move(locks.shared_locks_lost);
    state_.locks = std::move(locks.owner);
    state_.shared.locks = locks.engine_side;
    state_.window_locks = locks.window_side;

    state_.view_mode = view_startup;
    state_.results_files.results_file_mode = results_mode_none;
    state_.shared.results_unsaved = 0;
    state_.results_files.temp_results_path.clear();
    state_.exit_after_stop = 0;
    state_.display.display_scheme = scheme_color;
    state_.only_best = 0;

    const bool failed = startup_status < 0 || preference_status < 0;
    if (startup_status < 0) report_startup_failure(startup_file_message, startup_file);
    // One box for the pair: it names the longer search, which holds the other's.
    if (preference_status < 0)
        report_startup_failure(preference_file_message,
                               colours.searched.size() >= names.searched.size() ? colours : names);
    if (failed) {
        services_.window.destroy();
        return -1;
    }
    read_settings();
    // Told only to a window that goes on: two instances now draw and record their results
    // without excluding each other, which the user would otherwise never learn.
    if (!shared_locks_lost.empty())
        show_message(services_.boxes, shared_locks_lost_message(shared_locks_lost), shared_locks_caption,
                     box_icon::warning);
    // The built-in configuration needs no saving until something changes it.
    state_.saved_configuration = configuration_bytes(state_);
    return 0;
}

void main_window::report_startup_failure(const char* text, const data_file_lookup& lookup) {
    show_message(services_.boxes, std::string(text) + "\nFolders searched: " + searched_folders_text(lookup),
                 startup_caption, box_icon::warning);
}

void main_window::read_settings() {
    const data_file_lookup found = find_data_file(settings_file_name, state_.data_files.folders);
    // A first settings.ini goes with the preference files rather than wherever the window
    // happened to be started.
    state_.data_files.settings_folder = found.found() ? found.folder : state_.data_files.names_folder;
    settings_read r = found.found() ? read_settings_file(found.path) : settings_read{};
    state_.settings = std::move(r.settings);
    // The program goes on with what it could use: the file is the user's to mend.
    if (!r.problem.empty()) show_message(services_.boxes, r.problem, settings_caption, box_icon::warning);
}

void main_window::save_settings() {
    const std::string folder = state_.data_files.folder_to_write(state_.data_files.settings_folder);
    if (write_settings_file(folder + settings_file_name, state_.settings)) return;
    show_message(services_.boxes, settings_unwritable_message, settings_caption, box_icon::warning);
}

void main_window::refresh_settings_checks() {
    services_.window.set_item_checked(menu_view, cmd_log_frequency_axis, state_.settings.log_frequency);
    services_.window.set_item_checked(menu_view, cmd_classic_views, state_.settings.classic_views);
}

void main_window::show_start_screen() {
    refresh_preference_checks(services_.window, which_menu::menu_bar, state_.preferences());
    refresh_settings_checks();
    redraw();
}

void main_window::redraw() {
    // Invalidating only marks the area; the paint that follows takes the locks itself and
    // keeps the last picture if it cannot have them, so a missed lock here loses nothing.
    timed_held_locks held(state_.window_locks, timing_.wait, hwndmutex);
    services_.window.invalidate();
}

int main_window::toggle_item(int position, int command) {
    return tessaly::toggle_item(services_.window, services_.boxes, position, command);
}

void main_window::set_command(int command, std::function<void()> handler) { commands_[command] = std::move(handler); }

void main_window::command_then_redraw(int command, std::function<void()> action) {
    commands_[command] = [this, action = std::move(action)] {
        action();
        redraw();
    };
}

void main_window::select_display_scheme(int32_t scheme) {
    // The back buffer takes the scheme's background and text colours at the next paint.
    state_.display.display_scheme = scheme;
}

void main_window::install_commands() {
    program_state& s = state_;
    display_state& d = s.display;

    commands_[cmd_exit] = [this] {
        // A run that has been asked to stop, or has failed, is still ending: its end-of-run
        // message comes first, and the worker posts the exit again once it is answered, so
        // that the exit's own question never appears on top of it.
        if (state_.run_in_progress && state_.shared.run_state.load() != run_running && runs_->exit_after_end_of_run())
            return;
        // The stop that a confirmed "Terminate optimization?" asked for has taken effect.
        if (!state_.run_in_progress) state_.exit_after_stop = 0;
        if (exit_sequence(state_, services_) != exit_decision::exit) {
            redraw();
            return;
        }
        // A stopped run still finishes its evaluation and closes its results file; the
        // window goes when the worker says it is done (cmd_finish_exit).
        if (runs_->defer_exit()) return;
        finish_exit(state_, services_);
        services_.window.destroy();
    };
    commands_[cmd_finish_exit] = [this] {
        finish_exit(state_, services_);
        services_.window.destroy();
    };
    commands_[cmd_start] = [this] { runs_->start(); };
    commands_[cmd_start_from_here] = [this] {
        runs_->start_from(placed_start_vector_, static_cast<int>(vector_length(state_.eng().work)));
    };
    command_then_redraw(cmd_print, [this] {
        const bool print_sensitivity = state_.settings.print_sensitivity;
        printing_->print_views();
        if (state_.settings.print_sensitivity != print_sensitivity) save_settings();
        // What arrived while the job held the window waits no longer.
        for (const int command : std::exchange(deferred_commands_, {})) services_.window.post_command(command);
    });
    commands_[cmd_printer_setup] = [this] { printing_->printer_setup(); };
    command_then_redraw(cmd_save_results, [this] { results_->save_results_command(); });
    command_then_redraw(cmd_load_configuration,
                        [this] { load_configuration(state_, services_, [this] { redraw(); }); });
    command_then_redraw(cmd_save_configuration, [this] { save_configuration(state_, services_); });
    commands_[cmd_stop] = [this] {
        {
            // The request is one atomic store: it is made even when another instance keeps
            // hwndmutex past the wait, so a Stop is never lost.
            timed_held_locks held(state_.window_locks, timing_.wait, hwndmutex);
            state_.shared.run_state = run_stop_requested;
        }
        if (state_.exit_after_stop == 1) {
            services_.window.post_command(cmd_exit);
        } else {
            redraw();
        }
    };
    for (int view = cmd_view_data; view <= cmd_view_error; ++view) {
        command_then_redraw(view, [&s, view] { s.view_mode = view; });
    }

    // The menu switches: each flips its check mark and keeps the new state in its setting.
    struct menu_switch {
        int command;
        int menu;
        int32_t& (*setting)(program_state&);
    };
    const menu_switch switches[] = {
        {cmd_metric_units, menu_edit, [](program_state& p) -> int32_t& { return p.preferences().metric_units; }},
        {cmd_more_wallpaper, menu_edit, [](program_state& p) -> int32_t& { return p.preferences().more_wallpaper; }},
        {cmd_frequency_grid, menu_edit, [](program_state& p) -> int32_t& { return p.preferences().frequency_grid; }},
        {cmd_extreme_starts, menu_define, [](program_state& p) -> int32_t& { return p.eng().settings.extreme_starts; }},
        {cmd_repeatable_starts, menu_define,
         [](program_state& p) -> int32_t& { return p.eng().settings.repeatable_starts; }},
        {cmd_frequency_based_modal, menu_define,
         [](program_state& p) -> int32_t& { return p.eng().settings.frequency_based_modal; }},
    };
    for (const menu_switch& m : switches) {
        command_then_redraw(m.command, [this, m] { m.setting(state_) = toggle_item(m.menu, m.command); });
    }
    // The graph choices ask nothing: they change only how the views are drawn, and are kept at once.
    const std::pair<int, bool program_settings::*> view_choices[] = {
        {cmd_log_frequency_axis, &program_settings::log_frequency},
        {cmd_classic_views, &program_settings::classic_views},
    };
    for (const auto& [command, setting] : view_choices) {
        command_then_redraw(command, [this, command = command, setting = setting] {
            bool& value = state_.settings.*setting;
            value = !value;
            services_.window.set_item_checked(menu_view, command, value);
            save_settings();
        });
    }

    // The settings dialogs of the Define menu. A change made through any of them ends the
    // wizard report.
    const auto user_units = [&s] {
        return s.preferences().metric_units == 1 ? length_units::metres : length_units::feet_and_inches;
    };
    const std::pair<int, std::function<void()>> settings_dialogs[] = {
        {cmd_error_parameter, [this, &s] { edit_error_weighting(services_.dialogs, s.eng().settings); }},
        {cmd_frequency_range, [this, &s] { edit_frequency_range(services_.dialogs, s.eng().settings); }},
        {cmd_number_of_solutions,
         [this, &s] {
             const int32_t before = state_.settings.searches_in_parallel;
             edit_number_of_solutions(services_.dialogs, s.eng().settings, state_.settings.searches_in_parallel,
                                      available_processors());
             if (state_.settings.searches_in_parallel != before) save_settings();
         }},
        {cmd_termination_criteria,
         [this, &s] { edit_termination_criteria(services_.dialogs, services_.boxes, s.eng().settings); }},
        {cmd_stereo_constraints,
         [this, &s, user_units] {
             edit_stereo_constraints(services_.dialogs, services_.boxes, s.record.constraints, s.eng().work.constraints,
                                     user_units());
         }},
        {cmd_listening_seats,
         [this, &s, user_units] {
             edit_listening_seats(services_.dialogs, services_.boxes, s.record, s.eng().work.seats, user_units());
         }},
    };
    for (const auto& [command, dialog] : settings_dialogs) {
        command_then_redraw(command,
                            [this, dialog = dialog] { through_define_dialog(state_, services_.window, dialog); });
    }

    const std::pair<int, colour_item> colour_commands[] = {
        {cmd_background_colour, colour_item::background},   {cmd_text_colour, colour_item::text},
        {cmd_best_spectra_colour, colour_item::best},       {cmd_worst_spectra_colour, colour_item::worst},
        {cmd_current_spectra_colour, colour_item::current}, {cmd_logo_colour, colour_item::logo},
        {cmd_frequency_grid_colour, colour_item::grid},
    };
    for (const auto& [command, item] : colour_commands) {
        command_then_redraw(command, [this, &d, item = item] { pick_colour(services_.common, d, item); });
    }
    command_then_redraw(cmd_font, [this, &d] { pick_screen_font(services_.common, d); });
    command_then_redraw(cmd_save_preferences, [this, &s] {
        save_colours(s.data_files.folder_to_write(s.data_files.colours_folder), s.display, services_.boxes);
    });
    for (int command = cmd_display_color; command <= cmd_display_black_on_white; ++command) {
        command_then_redraw(command, [this, command] { select_display_scheme(command - cmd_display_color); });
    }
    commands_[cmd_about] = [this] { show_about_box(services_.dialogs); };
    command_then_redraw(cmd_view_sensitivity, [this] { sensitivity_->show(best_of_this_configuration()); });
    command_then_redraw(cmd_sensitivity_done, [this] {
        sensitivity_->finish();
        if (placing_->active()) set_menu_item_state(services_.window, menu_actions, cmd_start_from_here, menu_enabled);
    });
    command_then_redraw(cmd_place_by_hand, [this] { toggle_placing(); });
    command_then_redraw(cmd_keep_for_comparison, [this] { placing_->keep(); });
    install_define_commands();
}

void main_window::install_define_commands() {
    const auto context = [this] {
        program_state& s = state_;
        return define_context{
            services_.dialogs,
            services_.boxes,
            s.record,
            s.eng().work,
            s.eng().settings,
            s.names(),
            s.definition,
            [&s] { return s.preferences().metric_units; },
            [this, &s] { return s.preferences().metric_units = toggle_item(menu_edit, cmd_metric_units); }};
    };
    commands_[cmd_new_configuration] = [this, context] {
        const int32_t before = state_.view_mode;
        state_.view_mode = view_defining;
        redraw();
        define_context c = context();
        const new_configuration_outcome outcome = new_configuration(c);
        if (!outcome.went_on) {
            // Nothing was defined: the screen the user left comes back, not the blank one.
            state_.view_mode = before;
        } else {
            begin_new_configuration(state_, services_.window);
            state_.wizard_used = outcome.wizard_used;
            set_menu_item_state(services_.window, menu_view, cmd_view_wizard_info,
                                outcome.wizard_used != 0 ? menu_enabled : menu_grayed);
            state_.view_mode = outcome.wizard_used != 0 ? cmd_view_wizard_info : cmd_view_configuration;
        }
        redraw();
    };
    commands_[cmd_whole_configuration] = [this, context] {
        state_.view_mode = view_defining;
        redraw();
        define_context c = context();
        through_define_dialog(state_, services_.window, [&c] { define_sequence(c, define_mode_whole); });
        state_.view_mode = cmd_view_configuration;
        redraw();
    };
}

void main_window::on_command(int command) {
    const auto it = commands_.find(command);
    if (it == commands_.end()) return;  // not a command of this window
    // As Start does: the worker reads the engine and the configuration for the whole run.
    // A sensitivity table being made reads the engine as well.
    if ((state_.run_in_progress || sensitivity_->busy()) && writes_engine_or_configuration(command)) return;
    // A print job dispatches the window's events while it draws; a command then (posted
    // before the job, or by the worker) would change what is being printed, or end the
    // window under the job.
    if (printing_->printing()) {
        deferred_commands_.push_back(command);
        return;
    }
    // Placing evaluates a copy of the configuration as it was when the mode began, and a run
    // takes the engine: a command that changes either, or starts a run, ends the mode first.
    const bool placing_command = command == cmd_place_by_hand || command == cmd_keep_for_comparison;
    const bool starting = command == cmd_start || command == cmd_start_from_here;
    if (starting && sensitivity_->busy()) return;
    if (command == cmd_start_from_here) {
        // The placed arrangement is taken before the mode ends; without the mode there is none.
        if (!placing_->active()) return;
        std::copy(placing_->arrangement(), placing_->arrangement() + max_vector, placed_start_vector_);
    }
    if (placing_->active() && !placing_command && (starting || writes_engine_or_configuration(command))) end_placing();
    // Copied: a handler may replace itself or post further commands while it runs.
    const std::function<void()> handler = it->second;
    if (starting) {
        // No run goes while Start is chosen, so the results may be read without the locks; a
        // run that already ended has changed them from the run-start reset on.
        const auto results_before = std::make_unique<optimization_results>(state_.shared.results);
        std::string configuration = configuration_bytes(state_);
        handler();
        if (state_.run_in_progress || !(state_.shared.results == *results_before)) {
            configuration_of_run_ = std::move(configuration);
            sensitivity_->forget();
        }
        return;
    }
    handler();
}

void main_window::toggle_placing() {
    if (placing_->active()) {
        end_placing();
        return;
    }
    // A configuration the engine cannot prepare could not be run either: the user is told why.
    if (const int code = placing_->begin(best_of_this_configuration()); code != 0) {
        show_message(services_.boxes, capacity_message(code), placing_caption, box_icon::warning);
        return;
    }
    const int items[3] = {cmd_view_data, cmd_view_room, cmd_view_spectra};
    for (int i = 0; i < 3; ++i) {
        result_items_enabled_[i] = services_.window.item_enabled(menu_view, items[i]);
        set_menu_item_state(services_.window, menu_view, items[i], menu_enabled);
    }
    set_menu_item_state(services_.window, menu_view, cmd_keep_for_comparison, menu_enabled);
    set_menu_item_state(services_.window, menu_actions, cmd_start_from_here, menu_enabled);
    services_.window.set_item_checked(menu_view, cmd_place_by_hand, true);
    services_.window.set_title(shown_title());
    state_.view_mode = cmd_view_room;
}

const float* main_window::best_of_this_configuration() const {
    const optimization_results& r = state_.shared.results;
    const bool from_best = run_has_result(r) && state_.shared.solutions_found > 0 && !configuration_of_run_.empty() &&
                           configuration_bytes(state_) == configuration_of_run_;
    return from_best ? r.positions[result_best] : nullptr;
}

void main_window::end_placing() {
    placing_->end();
    const int items[3] = {cmd_view_data, cmd_view_room, cmd_view_spectra};
    // A run has made its results since: its views stay available.
    const bool results_now = run_has_result(state_.shared.results);
    for (int i = 0; i < 3; ++i) {
        if (!result_items_enabled_[i] && !results_now)
            set_menu_item_state(services_.window, menu_view, items[i], menu_grayed);
    }
    if (!results_now && (state_.view_mode == cmd_view_room || state_.view_mode == cmd_view_spectra ||
                         state_.view_mode == cmd_view_data))
        state_.view_mode = cmd_view_configuration;
    set_menu_item_state(services_.window, menu_view, cmd_keep_for_comparison, menu_grayed);
    set_menu_item_state(services_.window, menu_actions, cmd_start_from_here, menu_grayed);
    services_.window.set_item_checked(menu_view, cmd_place_by_hand, false);
    services_.window.set_title(shown_title());
}

bool main_window::placing_takes_input() const {
    return placing_->active() && state_.view_mode == cmd_view_room && !state_.run_in_progress && !printing_->printing();
}

std::string main_window::shown_title() const {
    return placing_->active() ? state_.window_title + placing_title_suffix : state_.window_title;
}

int main_window::view_margin() const {
    const rectangle& c = state_.client;
    return 2 * screen_view_margin_px >= c.width() || 2 * screen_view_margin_px >= c.height() ? 0
                                                                                             : screen_view_margin_px;
}

void main_window::on_mouse_press(int x, int y) {
    if (!placing_takes_input()) return;
    placing_->press(x - view_margin(), y - view_margin());
}

void main_window::on_mouse_move(int x, int y) {
    if (!placing_takes_input()) return;
    placing_->drag(x - view_margin(), y - view_margin());
    redraw();
}

void main_window::on_mouse_release(int, int) { placing_->release(); }

bool main_window::on_key(int key, bool shift) {
    if (!placing_takes_input() || !placing_->key(key, shift)) return false;
    redraw();
    return true;
}

void main_window::on_erase(canvas&, const rectangle& update) {
    if (state_.view_mode < 0) return;
    timed_held_locks held(state_.window_locks, timing_.wait, hwndmutex);
    if (!held.held()) {
        paint_refused_ = true;
        return;
    }
    // The background is filled by the paint that follows, once it has its copy of the
    // results: if that paint cannot have the locks, the last picture stays whole.
    erase_due_ = true;
    erase_rect_ = update;
}

void main_window::on_paint(canvas& back_buffer, const rectangle& update) {
    if (state_.view_mode < 0) return;
    if (paint_refused_) {
        paint_refused_ = false;
        paint_postponed();
        return;
    }
    // The newest placing evaluation, if the mode is on, goes into the copy.
    placing_->refresh();
    // Placing waits for the end of a run, which comes from the worker: the item follows it here.
    const bool run_going = state_.run_in_progress;
    if (run_going != place_item_grayed_) {
        place_item_grayed_ = run_going;
        set_menu_item_state(services_.window, menu_view, cmd_place_by_hand, run_going ? menu_grayed : menu_enabled);
    }
    // The locks are held only for the copy: the engine waits for that, never for drawing.
    if (!take_view_snapshot(state_, timing_.wait, *snapshot_)) {
        paint_postponed();
        return;
    }
    if (snapshot_->placing.active) snapshot_->placing.drawn = &placing_->projections();
    if (erase_due_) {
        back_buffer.fill_rectangle(erase_rect_, state_.display.current().background_brush);
        erase_due_ = false;
    }
    const int32_t view_mode = state_.view_mode;
    const auto stand_in = stand_ins_.find(view_mode);
    paint_screen(view_mode, *snapshot_, back_buffer, update, state_.client, state_.display, screen_view_margin_px,
                 stand_in == stand_ins_.end() ? view_drawing{} : stand_in->second);
    paint_done();
}

void main_window::paint_postponed() {
    const auto now = std::chrono::steady_clock::now();
    if (!locks_missed_) {
        locks_missed_ = true;
        missed_since_ = now;
    }
    if (!busy_title_shown_ && now - missed_since_ >= timing_.busy_notice) {
        services_.window.set_title(shown_title() + busy_title_suffix);
        busy_title_shown_ = true;
    }
    services_.window.invalidate_later(static_cast<int>(timing_.retry.count()));
}

void main_window::paint_done() {
    locks_missed_ = false;
    if (busy_title_shown_) {
        services_.window.set_title(shown_title());
        busy_title_shown_ = false;
    }
}

void main_window::on_resize(const rectangle& client) {
    state_.client = client;
    redraw();
}

void main_window::on_close_requested() { services_.window.post_command(cmd_exit); }

void main_window::on_right_click(int x, int y) {
    refresh_preference_checks(services_.window, which_menu::right_click, state_.preferences());
    services_.window.show_popup_menu(x, y);
}

int run_main_window(platform_services& services, const std::function<void(window_events&)>& attach,
                    const std::function<int()>& message_loop, startup_services startup) {
    main_window window(services, std::move(startup));
    attach(window);
    if (window.create() != 0) return 0;
    window.show_start_screen();
    return message_loop();
}

}  // namespace tessaly
