// What the main window tells the window-side code: the host (Qt or scripted) calls these on
// the window's thread. The shell implements it and hands it to the host.
#pragma once

#include "platform/canvas.h"

namespace tessaly {

class window_events {
public:
    virtual ~window_events() = default;
    // A menu item, an accelerator or a posted command.
    virtual void on_command(int command) = 0;
    // Erasing comes first when the area was invalidated with erasing; both draw into the back
    // buffer, which keeps its selections between paints like a memory drawing context, and
    // `update` is the part of the client area that will be copied to the screen afterwards.
    virtual void on_erase(canvas& back_buffer, const rectangle& update) = 0;
    virtual void on_paint(canvas& back_buffer, const rectangle& update) = 0;
    // The client area's new size (left and top are 0).
    virtual void on_resize(const rectangle& client) = 0;
    // The title-bar close button or the system menu's Close; the window stays until destroy().
    virtual void on_close_requested() = 0;
    // Right mouse button released at (x, y) in client coordinates; the handler may answer with
    // main_window_host::show_popup_menu(x, y).
    virtual void on_right_click(int x, int y) = 0;

    // The left mouse button pressed, the mouse moved while it is held, and the button
    // released, at (x, y) in client coordinates. A window that takes no input sends none.
    virtual void on_mouse_press(int /*x*/, int /*y*/) {}
    virtual void on_mouse_move(int /*x*/, int /*y*/) {}
    virtual void on_mouse_release(int /*x*/, int /*y*/) {}
    // A key pressed on the client area that no accelerator took: `key` an upper-case letter
    // or digit in ASCII, or a virtual_key code (platform/menu_types.h); Shift+Tab arrives as
    // tab with shift. true when the key was used: Tab then stays on the client area instead of
    // moving the focus.
    virtual bool on_key(int /*key*/, bool /*shift*/) { return false; }
};

}  // namespace tessaly
