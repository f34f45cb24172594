/*
 * Moves the configuration between the running program and a file the user picks. Both directions
 * build their dialog from the same request and gather the current state into one data block, which
 * is either written out or overwritten by the loader. Loading then hands the block back to the
 * record and engine, redraws, and brings menu marks and title into line. A cancelled dialog ends
 * either command before anything is touched.
 */
#include "shell/configuration_commands.h"

#include "config/configuration_file.h"
#include "resources/drawmenu.h"
#include "shell/menu_commands.h"

namespace tessaly {
namespace {

configuration_file_data current_data(program_state& state) {
    configuration_file_data data{};
    data.room = state.record;
    data.settings = state.eng().settings;
    data.names = state.names();
    return data;
}

// Only exactly 1 counts as set: 0, 2 or -1 all give an unchecked item.
int check_of(int32_t flag) { return flag == 1 ? menu_checked : menu_unchecked; }

}  // namespace

file_dialog_request configuration_dialog_request(const program_state& state, bool saving) {
    file_dialog_request r;
    r.title = saving ? save_configuration_title : load_configuration_title;
    r.filter_name = configuration_filter_name;
    r.filter_pattern = configuration_filter_pattern;
    r.default_extension = configuration_extension;
    r.initial_name = state.configuration_path;
    r.initial_folder = state.app_directory;
    // Saving warns before replacing a file, while loading insists that the file exists; `saving`
    // selects exactly one of the two.
    r.overwrite_prompt = saving;
    r.must_exist = !saving;
    return r;
}

void save_configuration(program_state& state, platform_services& services) {
    const auto path = services.common.save_file(configuration_dialog_request(state, true));
    if (!path) return;
    state.configuration_path = *path;
    if (!save_configuration_file(*path, current_data(state))) {
        show_message(services.boxes, "Can not write file " + *path, "Failed to save configuration file",
               box_icon::warning);
    }
}

void load_configuration(program_state& state, platform_services& services,
                        const std::function<void()>& redraw) {
    const auto path = services.common.open_file(configuration_dialog_request(state, false));
    if (!path) return;
    // Remembered before the file is read, so even a refused file is the name the next dialog
    // offers.
    state.configuration_path = *path;

    // The loader works on a copy, so the early returns below leave record, settings and names
    // untouched.
    configuration_file_data data = current_data(state);
    switch (load_configuration_file(*path, data)) {
        case load_result::ok: break;
        case load_result::cannot_open:
            show_message(services.boxes, "Can not open file " + *path, "Failed to read configuration file",
                   box_icon::information);
            return;
        case load_result::incorrect_format:
            show_message(services.boxes, "Incorrect file format", "Failed to read configuration file",
                   box_icon::information);
            return;
    }

    engine& e = state.eng();
    state.record = data.room;
    e.work.constraints = data.room.constraints;
    e.settings = data.settings;
    state.names() = data.names;
    // Needs the new record in place, since it is the source of this copy.
    copy_configuration_to_engine(state.record, e.work);
    redraw();
    main_window_host& host = services.window;
    set_menu_item_check(host, menu_define, cmd_extreme_starts, check_of(e.settings.extreme_starts));
    set_menu_item_check(host, menu_define, cmd_repeatable_starts, check_of(e.settings.repeatable_starts));
    set_menu_item_check(host, menu_define, cmd_frequency_based_modal,
                        check_of(e.settings.frequency_based_modal));
    // Kept in the state too, because the window restores its title from there after a busy notice.
    state.window_title = title_prefix + *path;
    host.set_title(state.window_title);
}

}  // namespace tessaly
