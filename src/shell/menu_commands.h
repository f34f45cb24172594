// The menu operations other parts call: item state and check marks by submenu position and
// command, the confirm-and-toggle of the checkable items, and the preference check marks.
#pragma once

#include "display/preference_files.h"
#include "platform/main_window_host.h"
#include "platform/message_box.h"

namespace tessaly {

// state: menu_enabled (0) or menu_grayed (3).
void set_menu_item_state(main_window_host& host, int position, int command, int state);
// checked: menu_checked (8) or menu_unchecked (0).
void set_menu_item_check(main_window_host& host, int position, int command, int checked);

struct toggle_questions {
    int command;
    const char* turning_on;
    const char* turning_off;
};
// The question pair of a checkable item; nullptr for an item that is not a toggle.
const toggle_questions* questions_for(int command);

constexpr const char* toggle_caption = "Do you wish to ... ";

// Asks the question for the item's change of state; Yes changes the check mark, No leaves
// it. Returns 1 when the item is checked afterwards, else 0.
int toggle_item(main_window_host& host, message_boxes& boxes, int position, int command);

// The commands that write the engine's settings or the configuration. The worker reads both
// throughout a run, so such a command does nothing while one goes on, however it arrives (a
// grayed item does not stop an accelerator or a posted command). The display toggles (501,
// 516, 517) write only the preferences and stay free.
bool writes_engine_or_configuration(int command);

enum class which_menu { menu_bar, right_click };
// The check marks of 501, 516 and 517 from the preference flags.
void refresh_preference_checks(main_window_host& host, which_menu menu, const preference_flags& flags);

}  // namespace tessaly
