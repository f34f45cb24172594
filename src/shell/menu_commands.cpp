/*
 * Turns requests about checkable and grayable menu items into calls on the host, which holds the
 * actual check marks; no state is kept here. A toggle reads the mark from the host, looks up its
 * question pair in a fixed table, asks through the message boxes and writes the mark back. A
 * second table answers whether a command must be held back during a run.
 */
#include "shell/menu_commands.h"

#include <utility>

#include "resources/drawmenu.h"

namespace tessaly {
namespace {

constexpr toggle_questions all_questions[] = {
    {cmd_metric_units, "use metric units?", "use feet and inches?"},
    {cmd_extreme_starts, "use extreme starting positions?", "use non-extreme starting positions?"},
    {cmd_repeatable_starts, "use repeatable starting positions?", "use non-repeatable starting positions?"},
    {cmd_more_wallpaper, "display more wallpaper on some screens?", "display less wallpaper on some screens?"},
    {cmd_frequency_grid, "display frequency grid?", "remove frequency grid?"},
    {cmd_frequency_based_modal, "use frequency based modal calculation?", "use time based modal calculation?"},
};

// Placing by hand and its pin take a copy of the engine's working copy and settings.
constexpr int engine_or_configuration_writers[] = {
    cmd_load_configuration,   cmd_new_configuration,   cmd_whole_configuration,   cmd_error_parameter,
    cmd_frequency_range,      cmd_number_of_solutions, cmd_extreme_starts,        cmd_repeatable_starts,
    cmd_termination_criteria, cmd_stereo_constraints,  cmd_frequency_based_modal, cmd_place_by_hand,
    cmd_keep_for_comparison,  cmd_listening_seats,
};

}  // namespace

// Linear search of the table above; a command that is missing from it counts as free to run, so a
// new command that writes the engine or configuration has to be added there.
bool writes_engine_or_configuration(int command) {
    for (const int writer : engine_or_configuration_writers) {
        if (writer == command) return true;
    }
    return false;
}

void set_menu_item_state(main_window_host& host, int position, int command, int state) {
    // Two states come out: any value other than menu_enabled grays the item.
    host.set_item_state(position, command, state == menu_enabled ? menu_enabled : menu_grayed);
}

void set_menu_item_check(main_window_host& host, int position, int command, int checked) {
    host.set_item_checked(position, command, checked == menu_checked);
}

const toggle_questions* questions_for(int command) {
    for (const auto& q : all_questions) {
        if (q.command == command) return &q;
    }
    return nullptr;
}

int toggle_item(main_window_host& host, message_boxes& boxes, int position, int command) {
    // An unchecked metric units item asks "use metric units?"; Yes makes checked true and the
    // result 1, any other answer leaves it false and the result 0. A command without a question
    // pair shows no box and gets its present mark written back.
    bool checked = host.item_checked(position, command);
    if (const toggle_questions* q = questions_for(command)) {
        message_box_request r;
        r.text = checked ? q->turning_off : q->turning_on;
        r.caption = toggle_caption;
        r.icon = box_icon::none;
        r.buttons = box_buttons::yes_no;
        r.default_answer = box_answer::yes;
        if (boxes.show(r) == box_answer::yes) checked = !checked;
    }
    host.set_item_checked(position, command, checked);
    return checked ? 1 : 0;
}

void refresh_preference_checks(main_window_host& host, which_menu menu, const preference_flags& flags) {
    const std::pair<int, int32_t> checks[] = {
        {cmd_metric_units, flags.metric_units},
        {cmd_more_wallpaper, flags.more_wallpaper},
        {cmd_frequency_grid, flags.frequency_grid},
    };
    for (const auto& [command, flag] : checks) {
        if (menu == which_menu::menu_bar) {
            // Only a flag of exactly 1 gives a mark.
            host.set_item_checked(menu_edit, command, flag == 1);
        } else {
            host.set_popup_item_checked(command, flag == 1);
        }
    }
}

}  // namespace tessaly
