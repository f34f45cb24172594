// The main window on Qt: a QMainWindow whose menu bar, right-click menu and accelerators come
// from the resource tables, whose client area is painted from a full-screen back buffer, and
// which reports everything else to a window_events object.
#pragma once

#include <functional>

#include <QElapsedTimer>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QShortcut>
#include <QTimer>
#include <atomic>
#include <memory>
#include <vector>

#include "platform/main_window_host.h"
#include "platform/menu_types.h"
#include "platform/qt/qt_canvas.h"
#include "platform/window_events.h"

namespace tessaly {

class qt_client_area;

enum class mouse_stage { press, move, release };

class qt_main_window : public QMainWindow, public main_window_host {
    Q_OBJECT

public:
    qt_main_window(const menu_template& bar, const menu_template& popup, const std::vector<accelerator>& keys);
    ~qt_main_window() override;

    void set_events(window_events* events) { events_ = events; }

    void set_item_state(int position, int command, int state) override;
    void set_item_checked(int position, int command, bool checked) override;
    bool item_checked(int position, int command) const override;
    bool item_enabled(int position, int command) const override;
    void set_submenu_enabled(int position, bool enabled) override;
    void redraw_menu_bar() override;
    void set_popup_item_checked(int command, bool checked) override;
    void show_popup_menu(int x, int y) override;

    void invalidate() override;
    void request_repaint() override;
    void invalidate_later(int milliseconds) override;
    void post_command(int command) override;
    void set_title(const std::string& title) override;
    void set_enabled(bool enabled) override;
    void dispatch_pending_events() override;
    void destroy() override;
    rectangle client_rectangle() const override;
    text_size full_screen_size() const override;

    // True once destroy() ran: the program is ending.
    bool is_destroyed() const { return destroyed_; }

    // For tests and the image export of what is on the screen.
    const QImage& back_buffer_image() const { return back_buffer_; }
    QMenu* bar_menu(int position) const;
    QMenu* popup_menu() const { return popup_; }
    QWidget* client_area() const;
    // What an accelerator does: nothing when its menu item cannot be chosen.
    void press_accelerator(int command);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend class qt_client_area;
    void paint_client(QPaintEvent* event);
    void client_resized(int width, int height);
    void client_right_click(int x, int y);
    void client_mouse(mouse_stage stage, int x, int y);
    // true when the window's logic used the key.
    bool client_key(int qt_key_code, bool shift);
    void dispatch(int command);
    QAction* find(int position, int command) const;
    bool on_window_thread() const;
    void on_window(const std::function<void()>& change);
    void schedule_repaint();

    window_events* events_ = nullptr;
    qt_client_area* client_ = nullptr;
    std::vector<QMenu*> bar_menus_;
    QMenu* popup_ = nullptr;
    std::vector<QShortcut*> shortcuts_;
    QImage back_buffer_;
    std::unique_ptr<qt_canvas> back_canvas_;
    bool erase_pending_ = true;
    // A run asks for a repaint after every evaluation, thousands of times a second; the
    // screen shows at most one picture per min_repaint_interval, always the latest results.
    std::atomic<bool> repaint_posted_{false};
    QTimer* repaint_timer_ = nullptr;  // the rest of the interval since the last paint
    QTimer* late_timer_ = nullptr;     // invalidate_later
    QElapsedTimer since_paint_;
    bool destroyed_ = false;
};

}  // namespace tessaly
