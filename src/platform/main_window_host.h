// The main window as the window-side code sees it: menus and their item states, the
// right-click menu, invalidation, the title, posting commands to itself, sizes.
#pragma once

#include <string>

#include "platform/canvas.h"

namespace tessaly {

struct menu_template;  // platform/menu_types.h

constexpr int menu_enabled = 0;
constexpr int menu_grayed = 3;
constexpr int menu_checked = 8;
constexpr int menu_unchecked = 0;

class main_window_host {
public:
    virtual ~main_window_host() = default;
    // Item found by command number in the top-level submenu at `position`, searching nested
    // submenus. state: menu_enabled or menu_grayed.
    virtual void set_item_state(int position, int command, int state) = 0;
    virtual void set_item_checked(int position, int command, bool checked) = 0;
    virtual bool item_checked(int position, int command) const = 0;
    virtual bool item_enabled(int position, int command) const = 0;
    // The whole top-level submenu at `position`.
    virtual void set_submenu_enabled(int position, bool enabled) = 0;
    virtual void redraw_menu_bar() = 0;
    // Checks of the right-click menu's items (it repeats items of the menu bar).
    virtual void set_popup_item_checked(int command, bool checked) = 0;
    // Shows the right-click menu's first submenu at (x, y) in client coordinates; its choice
    // arrives as an ordinary command.
    virtual void show_popup_menu(int /*x*/, int /*y*/) {}

    // Invalidates the whole client area (with erasing); paint comes later.
    virtual void invalidate() = 0;
    // From the worker thread: only posts a repaint to the window's thread. The host may
    // gather requests that come faster than a screen can show them into one later paint,
    // which then shows the latest results.
    virtual void request_repaint() = 0;
    // Invalidates the whole client area after about `milliseconds`; a second call before
    // then moves the one pending invalidation rather than adding another.
    virtual void invalidate_later(int milliseconds) = 0;
    virtual void post_command(int command) = 0;
    virtual void set_title(const std::string& title) = 0;
    // A disabled window takes no input (menus, keys, mouse) but still paints; printing
    // disables it for the job, while its abort dialog stays usable.
    virtual void set_enabled(bool enabled) = 0;
    // Delivers every event already waiting for the window's thread (the modeless dialog's
    // included), then returns; long work on that thread calls it to stay responsive.
    virtual void dispatch_pending_events() = 0;
    virtual void destroy() = 0;
    virtual rectangle client_rectangle() const = 0;
    virtual text_size full_screen_size() const = 0;
};

}  // namespace tessaly
