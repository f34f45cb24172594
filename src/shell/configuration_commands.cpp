/*
 * Tracks whether the configuration is saved by comparing encoded bytes: configuration_bytes
 * encodes the record, the engine's settings and the names, and the result is held against
 * state.saved_configuration. A finished load or save ends in settle_on_file, which takes a new
 * reference copy, while begin_new_configuration empties that copy so the configuration counts as
 * unsaved. Refusals and failures return before that point and leave the reference as it was. The
 * wizard report follows the same bytes: a define dialog ends it only when they differ afterwards.
 */
#include "shell/configuration_commands.h"

#include "config/configuration_file.h"
#include "config/configuration_formats.h"
#include "optimizer/lock_service.h"
#include "resources/drawmenu.h"
#include "shell/menu_commands.h"
#include "shell/window_lock_timing.h"

namespace tessaly {
namespace {

// The settings come from the engine, not from the record, so a change made only in the engine's
// settings still makes the configuration differ from the saved one.
configuration_file_data current_data(const program_state& state) {
    configuration_file_data data{};
    data.room = state.record;
    data.settings = state.engine_ptr->settings;
    data.names = state.names_file.names;
    return data;
}

// Only 1 shows a check mark; other values, nonzero ones included, show none.
int check_of(int32_t flag) { return flag == 1 ? menu_checked : menu_unchecked; }

bool ask_yes_no(message_boxes& boxes, const std::string& text, const char* caption, box_icon icon) {
    message_box_request r;
    r.text = text;
    r.caption = caption;
    r.icon = icon;
    r.buttons = box_buttons::yes_no;
    r.default_answer = box_answer::no;
    return boxes.show(r) == box_answer::yes;
}

// The loader's own checks on the bytes about to be written: a configuration it would refuse
// is saved only on the user's Yes, since the file could not be opened again.
bool confirm_loadable(const std::string& bytes, message_boxes& boxes) {
    // Decoded only for the verdict and the reason; the result is dropped and the program's state
    // is not touched.
    configuration_file_data reread{};
    std::string problem;
    if (decode_configuration(bytes, reread, &problem) == load_result::ok) return true;
    std::string text = unloadable_configuration_text;
    if (!problem.empty()) text += "\n" + problem;
    text += "\n";
    text += save_anyway_text;
    return ask_yes_no(boxes, text, saving_configuration_caption, box_icon::warning);
}

// The configuration now comes from `path`, as it stands.
void settle_on_file(program_state& state, main_window_host& host, const std::string& path) {
    // Encoded from the state and not read back from the file, so a configuration kept as JSON
    // compares equal too: configuration_unsaved encodes it the same way.
    state.saved_configuration = configuration_bytes(state);
    state.configuration_file = path;
    state.window_title = title_prefix + path;
    host.set_title(state.window_title);
}

}  // namespace

file_dialog_request configuration_dialog_request(const program_state& state, bool saving) {
    file_dialog_request r;
    r.title = saving ? save_configuration_title : load_configuration_title;
    r.filter_name = configuration_filter_name;
    r.filter_pattern = configuration_filter_pattern;
    r.default_extension = configuration_extension;
    r.further_filters = {
        {configuration_json_filter_name, configuration_json_filter_pattern, configuration_json_extension}};
    r.initial_name = state.configuration_path;
    r.initial_folder = state.app_directory;
    r.overwrite_prompt = saving;
    r.must_exist = !saving;
    return r;
}

std::string configuration_bytes(const program_state& state) { return encode_configuration(current_data(state)); }

bool configuration_unsaved(const program_state& state) {
    // Empty marks a new configuration, which counts as unsaved even if nothing in it was changed.
    if (state.saved_configuration.empty()) return true;
    if (!state.run_in_progress) return configuration_bytes(state) != state.saved_configuration;
    // A run refreshes the record from the engine's working copy as it starts.
    timed_held_locks held(state.window_locks, window_lock_timing{}.wait, wbymutex, hwndmutex);
    // held() is tested first, so during a run the record is not encoded here without the locks.
    return !held.held() || configuration_bytes(state) != state.saved_configuration;
}

bool confirm_unsaved_configuration(const program_state& state, message_boxes& boxes, const char* caption) {
    if (!configuration_unsaved(state)) return true;
    return ask_yes_no(boxes, configuration_unsaved_text, caption, box_icon::none);
}

void save_configuration(program_state& state, platform_services& services) {
    // Asked before the file dialog, so on No the remembered path stays as well.
    if (!confirm_loadable(configuration_bytes(state), services.boxes)) return;
    const auto path = services.common.save_file(configuration_dialog_request(state, true));
    if (!path) return;
    state.configuration_path = *path;
    if (!save_configuration_any(*path, current_data(state))) {
        show_message(services.boxes, "Can not write file " + *path, "Failed to save configuration file",
                     box_icon::warning);
        return;
    }
    settle_on_file(state, services.window, *path);
}

void load_configuration(program_state& state, platform_services& services, const std::function<void()>& redraw) {
    if (!confirm_unsaved_configuration(state, services.boxes, loading_configuration_caption)) return;
    const auto path = services.common.open_file(configuration_dialog_request(state, false));
    if (!path) return;
    state.configuration_path = *path;

    // The file is read into a copy that starts as the present configuration: a refused file leaves
    // the state alone, and whatever a load does not set keeps its value.
    configuration_file_data data = current_data(state);
    std::string problem;
    switch (load_configuration_any(*path, data, &problem)) {
        case load_result::ok:
            break;
        case load_result::cannot_open:
            show_message(services.boxes, "Can not open file " + *path, read_failure_caption, box_icon::information);
            return;
        case load_result::incorrect_format:
            show_message(services.boxes,
                         problem.empty() ? std::string(incorrect_format_text)
                                         : std::string(incorrect_format_text) + "\n" + problem,
                         read_failure_caption, box_icon::information);
            return;
    }

    engine& e = state.eng();
    apply_loaded_configuration(data, e, state.record, state.names());
    main_window_host& host = services.window;
    end_wizard_report(state, host);
    redraw();
    // The file can bring other values for these three switches, so their marks are set again from
    // the engine; without this the menu could show the old ones.
    set_menu_item_check(host, menu_define, cmd_extreme_starts, check_of(e.settings.extreme_starts));
    set_menu_item_check(host, menu_define, cmd_repeatable_starts, check_of(e.settings.repeatable_starts));
    set_menu_item_check(host, menu_define, cmd_frequency_based_modal, check_of(e.settings.frequency_based_modal));
    // Comes last because it encodes the state: before apply_loaded_configuration it would record
    // the old configuration as the saved one.
    settle_on_file(state, host, *path);
}

void begin_new_configuration(program_state& state, main_window_host& host) {
    state.saved_configuration.clear();
    state.configuration_file.clear();
    state.window_title = new_configuration_title;
    host.set_title(state.window_title);
}

void end_wizard_report(program_state& state, main_window_host& host) {
    state.wizard_used = 0;
    set_menu_item_state(host, menu_view, cmd_view_wizard_info, menu_grayed);
    // Other views stay as they are. Nothing is drawn here, so the redraw is left to the caller.
    if (state.view_mode == cmd_view_wizard_info) state.view_mode = cmd_view_configuration;
}

void through_define_dialog(program_state& state, main_window_host& host, const std::function<void()>& dialog) {
    // Comparing bytes means that a cancelled dialog, or a value changed and set back, keeps the
    // wizard report.
    const std::string before = configuration_bytes(state);
    dialog();
    if (configuration_bytes(state) != before) end_wizard_report(state, host);
}

}  // namespace tessaly
