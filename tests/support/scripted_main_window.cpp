/*
 * Plays both sides of a window: the program changes menus, posts commands and asks for painting
 * through the host interface, while a test acts as the user through the other methods. User
 * actions end in a call on the events object and reach nobody until one is set. Menu choices and
 * accelerators first consult the copied menus, so graying set by the program decides whether a
 * command is sent. Posted commands wait in a queue behind a mutex until run_posted_commands sends
 * them.
 */
#include "support/scripted_main_window.h"

#include <cctype>

namespace tessaly {

namespace {

// Searches depth first and returns the first match, or null. An entry with a non-empty submenu is
// only descended into, so its own command is never matched. The pointer refers into the vector
// itself, which is how the setters change the copied menus.
menu_item* find_in(std::vector<menu_item>& items, int command) {
    for (menu_item& item : items) {
        if (!item.submenu.empty()) {
            if (menu_item* found = find_in(item.submenu, command)) return found;
        } else if (!item.separator && item.command == command) {
            return &item;
        }
    }
    return nullptr;
}

// Whether the item with `command` is reachable below `items`: it and every submenu on the
// way to it are not grayed. Sets `found` when the item exists at all.
bool reachable_in(const std::vector<menu_item>& items, int command, bool& found) {
    for (const menu_item& item : items) {
        if (!item.submenu.empty()) {
            // A separate flag tells "not in this submenu", which lets the search go on, from "here
            // but grayed", which ends it. If command 7 is enabled inside a grayed submenu, the
            // inner call returns true with inner set, and the submenu's own graying turns the
            // result into false.
            bool inner = false;
            const bool ok = reachable_in(item.submenu, command, inner);
            if (inner) {
                found = true;
                return ok && !item.grayed;
            }
        } else if (!item.separator && item.command == command) {
            found = true;
            return !item.grayed;
        }
    }
    return false;
}

// Goes on after a match, so duplicates of a command all change, whereas find_in stops at the
// first.
void set_checks(std::vector<menu_item>& items, int command, bool checked) {
    for (menu_item& item : items) {
        if (!item.submenu.empty())
            set_checks(item.submenu, command, checked);
        else if (!item.separator && item.command == command)
            item.checked = checked;
    }
}

// Makes letter keys compare without case: 'a' (97) becomes 65, the same as 'A'. Codes from 128 up
// pass unchanged.
int upper(int key) { return key < 128 ? std::toupper(key) : key; }

}  // namespace

scripted_main_window::scripted_main_window(const menu_template& bar, const menu_template& popup,
                                           const std::vector<accelerator>& keys)
    : bar_(bar), popup_(popup), keys_(keys) {}

menu_item* scripted_main_window::find(int position, int command) {
    // A position outside the bar gives null, which the setters ignore and the queries answer with
    // false.
    if (position < 0 || position >= static_cast<int>(bar_.items.size())) return nullptr;
    return find_in(bar_.items[position].submenu, command);
}

const menu_item* scripted_main_window::find(int position, int command) const {
    return const_cast<scripted_main_window*>(this)->find(position, command);
}

const menu_item* scripted_main_window::bar_item(int position, int command) const { return find(position, command); }

const menu_item* scripted_main_window::popup_item(int command) const {
    if (popup_.items.empty()) return nullptr;
    // Only the submenu of the template's first top entry is the popup's content; further top
    // entries are not searched.
    return find_in(const_cast<menu_template&>(popup_).items.front().submenu, command);
}

void scripted_main_window::set_item_state(int position, int command, int state) {
    // Only the menu_grayed bit counts, so a state without it enables the item again.
    if (menu_item* item = find(position, command)) item->grayed = (state & menu_grayed) != 0;
}

void scripted_main_window::set_item_checked(int position, int command, bool checked) {
    if (menu_item* item = find(position, command)) item->checked = checked;
}

bool scripted_main_window::item_checked(int position, int command) const {
    const menu_item* item = find(position, command);
    return item && item->checked;
}

bool scripted_main_window::item_enabled(int position, int command) const {
    const menu_item* item = find(position, command);
    // Looks at the item's own flag alone: an item under a grayed submenu still counts as enabled
    // here, while reachable refuses it.
    return item && !item->grayed;
}

void scripted_main_window::set_submenu_enabled(int position, bool enabled) {
    if (position >= 0 && position < static_cast<int>(bar_.items.size())) bar_.items[position].grayed = !enabled;
}

bool scripted_main_window::submenu_enabled(int position) const {
    return position >= 0 && position < static_cast<int>(bar_.items.size()) && !bar_.items[position].grayed;
}

void scripted_main_window::set_popup_item_checked(int command, bool checked) {
    if (!popup_.items.empty()) set_checks(popup_.items.front().submenu, command, checked);
}

bool scripted_main_window::popup_item_checked(int command) const {
    const menu_item* item = popup_item(command);
    return item && item->checked;
}

void scripted_main_window::invalidate() {
    ++invalidations_;
    // A flag, not a count: three calls before a paint cause one erase.
    erase_pending_ = true;
}

// Leaves erase_pending_ as it is, so this request alone does not make the next paint erase.
void scripted_main_window::request_repaint() { ++repaint_requests_; }

void scripted_main_window::post_command(int command) {
    std::lock_guard lock(posted_mutex_);
    posted_.push_back(command);
}

std::vector<int> scripted_main_window::posted_commands() const {
    std::lock_guard lock(posted_mutex_);
    return {posted_.begin(), posted_.end()};
}

// The limit ends a chain of commands that keep posting themselves. With 5, 6 and 7 queued and a
// limit of 2, it sends 5 and 6, returns 2 and leaves 7 queued. Without an events object commands
// are still taken out and counted.
int scripted_main_window::run_posted_commands(int limit) {
    int ran = 0;
    while (ran < limit) {
        int command = 0;
        {
            // The lock must end before on_command runs: a handler that posts a command takes the
            // same mutex, which is not recursive, and would block.
            std::lock_guard lock(posted_mutex_);
            if (posted_.empty()) break;
            command = posted_.front();
            posted_.pop_front();
        }
        if (events_) events_->on_command(command);
        ++ran;
    }
    return ran;
}

bool scripted_main_window::reachable(int position, int command) const {
    if (position < 0 || position >= static_cast<int>(bar_.items.size())) return false;
    const menu_item& top = bar_.items[position];
    bool found = false;
    return !top.grayed && reachable_in(top.submenu, command, found) && found;
}

bool scripted_main_window::choose(int position, int command) {
    if (!reachable(position, command)) return false;
    if (events_) events_->on_command(command);
    return true;
}

bool scripted_main_window::choose_popup(int command) {
    if (popup_.items.empty()) return false;
    bool found = false;
    if (!reachable_in(popup_.items.front().submenu, command, found) || !found) return false;
    if (events_) events_->on_command(command);
    return true;
}

bool scripted_main_window::press_keys(int key, bool ctrl, bool shift, bool alt) {
    for (const accelerator& a : keys_) {
        if (upper(a.key) != upper(key) || a.ctrl != ctrl || a.shift != shift || a.alt != alt) continue;
        // An accelerator stands for its menu item: grayed there, it does nothing.
        for (int position = 0; position < static_cast<int>(bar_.items.size()); ++position) {
            // The first bar menu holding the command decides. A command found in no bar menu skips
            // the check and is sent.
            if (find(position, a.command)) {
                if (!reachable(position, a.command)) return false;
                break;
            }
        }
        if (events_) events_->on_command(a.command);
        return true;
    }
    return false;
}

bool scripted_main_window::key(int key, bool shift) {
    for (const accelerator& a : keys_) {
        // A match in the table claims the key even when its menu item is grayed: the false from
        // press_keys is then returned and on_key is not called.
        if (upper(a.key) == upper(key) && a.shift == shift && !a.ctrl && !a.alt)
            return press_keys(key, false, shift, false);
    }
    return events_ && events_->on_key(key, shift);
}

void scripted_main_window::mouse_press(int x, int y) {
    if (events_) events_->on_mouse_press(x, y);
}

void scripted_main_window::mouse_move(int x, int y) {
    if (events_) events_->on_mouse_move(x, y);
}

void scripted_main_window::mouse_release(int x, int y) {
    if (events_) events_->on_mouse_release(x, y);
}

void scripted_main_window::drag(int from_x, int from_y, int to_x, int to_y) {
    mouse_press(from_x, from_y);
    // Integer division drops the fraction, so half-way from 10 to 15 is 12.
    mouse_move((from_x + to_x) / 2, (from_y + to_y) / 2);
    mouse_move(to_x, to_y);
    mouse_release(to_x, to_y);
}

void scripted_main_window::right_click(int x, int y) {
    if (events_) events_->on_right_click(x, y);
}

void scripted_main_window::close_button() {
    if (events_) events_->on_close_requested();
}

void scripted_main_window::resize(int width, int height) {
    // Stored before the event, so a handler that asks for client_rectangle gets the new size.
    client_ = {0, 0, width, height};
    if (events_) events_->on_resize(client_);
}

void scripted_main_window::paint() { paint(client_); }

void scripted_main_window::paint(const rectangle& update) {
    if (events_) {
        // The erase comes first because both calls draw on the same canvas, and the background has
        // to lie beneath the painting.
        if (erase_pending_) events_->on_erase(back_buffer_, update);
        events_->on_paint(back_buffer_, update);
    }
    erase_pending_ = false;
}

}  // namespace tessaly
