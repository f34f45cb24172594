/*
 * Builds Qt menus from templates and later finds, checks and tests their items by command number.
 * Building stores the command, the program's check mark and the owning menu on the actions; the
 * lookup and state functions read them back, so no separate table is kept. A triggered item passes
 * its command to the sink.
 */
#include "platform/qt/qt_menus.h"

#include <QVariant>

#include "platform/qt/qt_strings.h"

namespace tessaly {

namespace {

// The check mark the program set, kept apart from QAction's own state, which Qt flips on
// every trigger of a checkable action.
constexpr const char* checked_property = "tessaly_checked";
// Which menu an action lives in, to walk up from an item to the bar.
constexpr const char* owner_property = "tessaly_owner";

QAction* add_command(QMenu* menu, const menu_item& item, const command_sink& sink) {
    QAction* action = menu->addAction(to_qstring(item.text));
    action->setData(item.command);
    action->setProperty(owner_property, QVariant::fromValue(static_cast<QObject*>(menu)));
    set_action_checked(action, item.checked);
    action->setEnabled(!item.grayed);
    const int command = item.command;
    // The lambda holds its own copy of the sink, so the caller's may go out of scope once the menu
    // is built.
    QObject::connect(action, &QAction::triggered, action, [action, command, sink](bool) {
        // Qt has already flipped a checkable action by now. A checked item arrives unchecked while
        // its property still says true, so this checks it again. It must precede the sink, which
        // may set a new mark that has to last.
        set_action_checked(action, action_checked(action));
        if (sink) sink(command);
    });
    return action;
}

// Searches depth first in menu order. With first_only, a non-empty result stops further matches at
// every level of the recursion, because all levels share the same vector.
void collect(QMenu* menu, int command, std::vector<QAction*>& found, bool first_only) {
    for (QAction* action : menu->actions()) {
        if (!first_only || found.empty()) {
            if (QMenu* sub = action->menu()) {
                collect(sub, command, found, first_only);
            } else if (!action->isSeparator() && action->data().isValid() && action->data().toInt() == command) {
                found.push_back(action);
            }
        }
    }
}

}  // namespace

// An item whose submenu is empty counts as a command, not as a popup.
void fill_menu(QMenu* menu, const std::vector<menu_item>& items, const command_sink& sink) {
    for (const menu_item& item : items) {
        if (item.separator) {
            menu->addSeparator();
        } else if (!item.submenu.empty()) {
            QMenu* sub = menu->addMenu(to_qstring(item.text));
            sub->menuAction()->setProperty(owner_property, QVariant::fromValue(static_cast<QObject*>(menu)));
            sub->menuAction()->setEnabled(!item.grayed);
            fill_menu(sub, item.submenu, sink);
        } else {
            add_command(menu, item, sink);
        }
    }
}

std::vector<QMenu*> fill_menu_bar(QMenuBar* bar, const menu_template& t, const command_sink& sink) {
    std::vector<QMenu*> menus;
    for (const menu_item& item : t.items) {
        if (item.separator) {
            bar->addSeparator();
            // The null keeps indexes equal to template positions: popup, separator, popup gives
            // menu, null, menu, so the second popup is still found at 2.
            menus.push_back(nullptr);
        } else if (!item.submenu.empty()) {
            QMenu* menu = bar->addMenu(to_qstring(item.text));
            menu->menuAction()->setEnabled(!item.grayed);
            fill_menu(menu, item.submenu, sink);
            menus.push_back(menu);
        } else {
            QAction* action = bar->addAction(to_qstring(item.text));
            action->setData(item.command);
            action->setEnabled(!item.grayed);
            const int command = item.command;
            QObject::connect(action, &QAction::triggered, action, [command, sink](bool) {
                if (sink) sink(command);
            });
            menus.push_back(nullptr);
        }
    }
    return menus;
}

QAction* find_command_action(QMenu* menu, int command) {
    if (!menu) return nullptr;
    std::vector<QAction*> found;
    collect(menu, command, found, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<QAction*> find_command_actions(QMenu* menu, int command) {
    std::vector<QAction*> found;
    if (menu) collect(menu, command, found, false);
    return found;
}

void set_action_checked(QAction* action, bool checked) {
    action->setProperty(checked_property, checked);
    // Only a checked item is checkable, so unchecked items show no empty indicator.
    action->setCheckable(checked);
    action->setChecked(checked);
}

bool action_checked(const QAction* action) { return action->property(checked_property).toBool(); }

// Climbs from the item through the owner properties. An enabled item in an enabled submenu still
// fails if the bar menu above is grayed. Menus placed directly on the bar have no owner property,
// so the cast yields null there and ends the climb.
bool action_reachable(const QAction* action) {
    if (!action->isEnabled()) return false;
    QObject* owner = action->property(owner_property).value<QObject*>();
    while (auto* menu = qobject_cast<QMenu*>(owner)) {
        if (!menu->isEnabled() || !menu->menuAction()->isEnabled()) return false;
        owner = menu->menuAction()->property(owner_property).value<QObject*>();
    }
    return true;
}

}  // namespace tessaly
