// A main window without a screen. Its menus are copies of the menu templates, so item
// states and check marks can be asserted; it records invalidations, repaint requests, the
// title and destruction, and queues posted commands until the test drains them. The back
// buffer is a recording canvas. Events go to the window_events object given with
// set_events(), as the Qt window sends them.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/main_window_host.h"
#include "platform/menu_types.h"
#include "platform/window_events.h"
#include "support/recording_canvas.h"

namespace tessaly {

struct shown_popup {
    int x, y;
};

class scripted_main_window : public main_window_host {
public:
    scripted_main_window(const menu_template& bar, const menu_template& popup,
                         const std::vector<accelerator>& keys = {});

    void set_events(window_events* events) { events_ = events; }

    void set_item_state(int position, int command, int state) override;
    void set_item_checked(int position, int command, bool checked) override;
    bool item_checked(int position, int command) const override;
    bool item_enabled(int position, int command) const override;
    void set_submenu_enabled(int position, bool enabled) override;
    void redraw_menu_bar() override { ++menu_bar_redraws_; }
    void set_popup_item_checked(int command, bool checked) override;
    void show_popup_menu(int x, int y) override { popups_.push_back({x, y}); }

    void invalidate() override;
    void request_repaint() override;
    void invalidate_later(int milliseconds) override { late_invalidations_.push_back(milliseconds); }
    void post_command(int command) override;
    void set_title(const std::string& title) override { title_ = title; }
    void destroy() override { destroyed_ = true; }
    void set_enabled(bool enabled) override { enabled_ = enabled; }
    // Runs the test's hook, if any: what the user does while long work dispatches events.
    void dispatch_pending_events() override {
        ++dispatches_;
        if (on_dispatch_) on_dispatch_();
    }
    rectangle client_rectangle() const override { return client_; }
    text_size full_screen_size() const override { return full_screen_; }

    // What the user does.
    // Chooses a menu-bar item: false (and nothing happens) when it or a menu above it is grayed.
    bool choose(int position, int command);
    // Chooses an item of the right-click menu; false when it is not there or grayed.
    bool choose_popup(int command);
    // Presses keys of the accelerator table; false when no accelerator has them or its menu
    // item cannot be chosen.
    bool press_keys(int key, bool ctrl, bool shift, bool alt);
    void right_click(int x, int y);
    // A key on the client area, as the Qt window sends it: an accelerator of the key without
    // Ctrl and Alt takes it first. Returns what the window's logic answered, or the
    // accelerator's result.
    bool key(int key, bool shift = false);
    // The left button at (x, y) in client coordinates.
    void mouse_press(int x, int y);
    void mouse_move(int x, int y);
    void mouse_release(int x, int y);
    // Press, two moves (half-way, then the end) and release.
    void drag(int from_x, int from_y, int to_x, int to_y);
    void close_button();
    void resize(int width, int height);
    // Paints as the window would: erase first when invalidated with erasing, then paint, over
    // the update rectangle (the whole client area when not given).
    void paint();
    void paint(const rectangle& update);

    // Posted commands run in the order posted, including those they post, up to `limit`.
    int run_posted_commands(int limit = 1000);
    std::vector<int> posted_commands() const;

    // State for assertions.
    const menu_item* bar_item(int position, int command) const;
    const menu_item* popup_item(int command) const;
    const menu_template& bar() const { return bar_; }
    const menu_template& popup() const { return popup_; }
    bool submenu_enabled(int position) const;
    bool popup_item_checked(int command) const;
    int invalidations() const { return invalidations_; }
    int repaint_requests() const { return repaint_requests_.load(); }
    // The delays of every invalidate_later, in the order asked.
    const std::vector<int>& late_invalidations() const { return late_invalidations_; }
    int menu_bar_redraws() const { return menu_bar_redraws_; }
    const std::vector<shown_popup>& popups() const { return popups_; }
    const std::string& title() const { return title_; }
    bool destroyed() const { return destroyed_; }
    bool enabled() const { return enabled_; }
    int dispatches() const { return dispatches_; }
    void set_on_dispatch(std::function<void()> hook) { on_dispatch_ = std::move(hook); }
    bool erase_pending() const { return erase_pending_; }
    recording_canvas& back_buffer() { return back_buffer_; }
    void set_client_rectangle(const rectangle& r) { client_ = r; }
    void set_full_screen_size(text_size s) { full_screen_ = s; }

private:
    menu_item* find(int position, int command);
    const menu_item* find(int position, int command) const;
    bool reachable(int position, int command) const;

    menu_template bar_;
    menu_template popup_;
    std::vector<accelerator> keys_;
    window_events* events_ = nullptr;
    int invalidations_ = 0;
    std::atomic<int> repaint_requests_{0};
    int menu_bar_redraws_ = 0;
    std::vector<shown_popup> popups_;
    std::vector<int> late_invalidations_;
    mutable std::mutex posted_mutex_;
    std::deque<int> posted_;
    std::string title_;
    bool destroyed_ = false;
    bool enabled_ = true;
    int dispatches_ = 0;
    std::function<void()> on_dispatch_;
    bool erase_pending_ = false;
    rectangle client_{0, 0, 1280, 800};
    text_size full_screen_{1280, 800};
    recording_canvas back_buffer_;
};

}  // namespace tessaly
