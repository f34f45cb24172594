// Qt menus from a menu_template. Every command item is a QAction whose data is its command
// number; check marks are kept as the program set them (a triggered item does not toggle
// itself), so the window-side code alone decides what is checked.
#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <functional>
#include <vector>

#include "platform/menu_types.h"

namespace tessaly {

using command_sink = std::function<void(int command)>;

// Adds `items` to `menu`, nested submenus included.
void fill_menu(QMenu* menu, const std::vector<menu_item>& items, const command_sink& sink);

// Top-level popups become menus of the bar (in order, so their index is the submenu
// position); a top-level command item becomes an action on the bar itself.
std::vector<QMenu*> fill_menu_bar(QMenuBar* bar, const menu_template& t, const command_sink& sink);

// The first item with `command` in `menu` or its nested submenus, or null.
QAction* find_command_action(QMenu* menu, int command);
// Every item with `command` in `menu` and its nested submenus.
std::vector<QAction*> find_command_actions(QMenu* menu, int command);

void set_action_checked(QAction* action, bool checked);
bool action_checked(const QAction* action);

// True when the item and every menu above it can be chosen.
bool action_reachable(const QAction* action);

}  // namespace tessaly
