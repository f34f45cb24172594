// The menu bar "MENU_1", the right-click menu "popup menu" and the accelerator table
// "ACCELERATOR_1", as data the window hosts build their menus from.
#pragma once

#include <string_view>
#include <vector>

#include "platform/menu_types.h"

namespace tessaly {

const menu_template& main_menu();
// One submenu "&Properties" repeating the "&Preferences" submenu of "&Edit".
const menu_template& popup_menu();
const std::vector<accelerator>& main_accelerators();

// Resources by name, as the window asks for them; nullptr for an unknown name.
const menu_template* find_menu(std::string_view name);
const std::vector<accelerator>* find_accelerators(std::string_view name);

}  // namespace tessaly
