#include "platform/qt/qt_main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <algorithm>

#include "platform/qt/qt_menus.h"
#include "platform/qt/qt_strings.h"

namespace tessaly {

// The client area: paints from the back buffer and reports its size, the mouse and the keys.
class qt_client_area : public QWidget {
public:
    explicit qt_client_area(qt_main_window* owner) : QWidget(owner), owner_(owner) {
        // Every pixel comes from the back buffer, so Qt need not clear anything first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent* event) override { owner_->paint_client(event); }
    void resizeEvent(QResizeEvent*) override { owner_->client_resized(width(), height()); }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        const QPoint at = event->position().toPoint();
        owner_->client_mouse(mouse_stage::press, at.x(), at.y());
    }
    // Without mouse tracking Qt reports moves only while a button is held.
    void mouseMoveEvent(QMouseEvent* event) override {
        if ((event->buttons() & Qt::LeftButton) == 0) return;
        const QPoint at = event->position().toPoint();
        owner_->client_mouse(mouse_stage::move, at.x(), at.y());
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        const QPoint at = event->position().toPoint();
        if (event->button() == Qt::RightButton) owner_->client_right_click(at.x(), at.y());
        if (event->button() == Qt::LeftButton) owner_->client_mouse(mouse_stage::release, at.x(), at.y());
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (!owner_->client_key(event->key(), (event->modifiers() & Qt::ShiftModifier) != 0)) event->ignore();
    }
    // Tab and Shift+Tab reach keyPressEvent instead of moving the focus: the client area is
    // the only widget that takes the focus.
    bool focusNextPrevChild(bool) override { return false; }

private:
    qt_main_window* owner_;
};

namespace {

// About 30 pictures a second: smooth to the eye, and a run's worker never waits for more.
constexpr int min_repaint_interval_ms = 33;

int qt_key(int key) {
    if (key >= virtual_key::f1 && key <= virtual_key::f12) return Qt::Key_F1 + (key - virtual_key::f1);
    switch (key) {
        case virtual_key::insert:
            return Qt::Key_Insert;
        case virtual_key::del:
            return Qt::Key_Delete;
        case virtual_key::escape:
            return Qt::Key_Escape;
        case virtual_key::enter:
            return Qt::Key_Return;
        case virtual_key::tab:
            return Qt::Key_Tab;
        case virtual_key::backspace:
            return Qt::Key_Backspace;
        case virtual_key::home:
            return Qt::Key_Home;
        case virtual_key::end:
            return Qt::Key_End;
        case virtual_key::page_up:
            return Qt::Key_PageUp;
        case virtual_key::page_down:
            return Qt::Key_PageDown;
        case virtual_key::left:
            return Qt::Key_Left;
        case virtual_key::right:
            return Qt::Key_Right;
        case virtual_key::up:
            return Qt::Key_Up;
        case virtual_key::down:
            return Qt::Key_Down;
        default:
            break;
    }
    // Letters and digits: Qt's key codes are their upper-case ASCII codes.
    if (key >= 'a' && key <= 'z') return key - 'a' + 'A';
    return key;
}

// The program's code of a Qt key: the inverse of qt_key, Backtab being Tab with Shift; 0 for
// a key the program has no code for.
int program_key(int key) {
    if (key == Qt::Key_Backtab) return virtual_key::tab;
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return key;
    for (int code = virtual_key::f1; code <= virtual_key::down; ++code) {
        if (code > virtual_key::f12 && code < virtual_key::insert) continue;
        if (qt_key(code) == key) return code;
    }
    return 0;
}

QKeySequence key_sequence(const accelerator& a) {
    Qt::KeyboardModifiers modifiers;
    if (a.ctrl) modifiers |= Qt::ControlModifier;
    if (a.shift) modifiers |= Qt::ShiftModifier;
    if (a.alt) modifiers |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(qt_key(a.key))));
}

QSize screen_size() {
    if (QScreen* screen = QGuiApplication::primaryScreen()) return screen->availableGeometry().size();
    return QSize(1280, 800);
}

}  // namespace

qt_main_window::qt_main_window(const menu_template& bar, const menu_template& popup,
                               const std::vector<accelerator>& keys) {
    menuBar()->setNativeMenuBar(false);
    const command_sink sink = [this](int command) { dispatch(command); };
    bar_menus_ = fill_menu_bar(menuBar(), bar, sink);

    // The right-click menu is the popup template's first submenu.
    popup_ = new QMenu(this);
    if (!popup.items.empty()) fill_menu(popup_, popup.items.front().submenu, sink);

    for (const accelerator& a : keys) {
        auto* shortcut = new QShortcut(key_sequence(a), this);
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setAutoRepeat(false);
        const int command = a.command;
        connect(shortcut, &QShortcut::activated, this, [this, command] { press_accelerator(command); });
        shortcuts_.push_back(shortcut);
    }

    client_ = new qt_client_area(this);
    setCentralWidget(client_);

    repaint_timer_ = new QTimer(this);
    repaint_timer_->setSingleShot(true);
    connect(repaint_timer_, &QTimer::timeout, this, [this] {
        repaint_posted_ = false;
        invalidate();
    });
    late_timer_ = new QTimer(this);
    late_timer_->setSingleShot(true);
    connect(late_timer_, &QTimer::timeout, this, [this] { invalidate(); });

    const QSize full = screen_size();
    back_buffer_ = QImage(full, QImage::Format_RGB32);
    back_buffer_.fill(Qt::white);
    back_canvas_ = std::make_unique<qt_canvas>(&back_buffer_);
}

qt_main_window::~qt_main_window() {
    events_ = nullptr;
    back_canvas_.reset();
}

QMenu* qt_main_window::bar_menu(int position) const {
    if (position < 0 || position >= static_cast<int>(bar_menus_.size())) return nullptr;
    return bar_menus_[position];
}

QWidget* qt_main_window::client_area() const { return client_; }

QAction* qt_main_window::find(int position, int command) const {
    return find_command_action(bar_menu(position), command);
}

bool qt_main_window::on_window_thread() const { return QThread::currentThread() == thread(); }

// Menus belong to the window's thread; the worker's menu changes are made there while it
// waits, so they happen in the order it asked for them.
void qt_main_window::on_window(const std::function<void()>& change) {
    QMetaObject::invokeMethod(this, change, Qt::BlockingQueuedConnection);
}

void qt_main_window::set_item_state(int position, int command, int state) {
    if (!on_window_thread()) return on_window([=, this] { set_item_state(position, command, state); });
    // Both the grayed and the disabled bit make an item unavailable.
    if (QAction* a = find(position, command)) a->setEnabled((state & menu_grayed) == 0);
}

void qt_main_window::set_item_checked(int position, int command, bool checked) {
    if (!on_window_thread()) return on_window([=, this] { set_item_checked(position, command, checked); });
    if (QAction* a = find(position, command)) set_action_checked(a, checked);
}

bool qt_main_window::item_checked(int position, int command) const {
    const QAction* a = find(position, command);
    return a && action_checked(a);
}

bool qt_main_window::item_enabled(int position, int command) const {
    const QAction* a = find(position, command);
    return a && a->isEnabled();
}

void qt_main_window::set_submenu_enabled(int position, bool enabled) {
    if (!on_window_thread()) return on_window([=, this] { set_submenu_enabled(position, enabled); });
    if (QMenu* m = bar_menu(position)) m->menuAction()->setEnabled(enabled);
}

void qt_main_window::redraw_menu_bar() {
    if (!on_window_thread()) return on_window([this] { redraw_menu_bar(); });
    menuBar()->update();
}

void qt_main_window::set_popup_item_checked(int command, bool checked) {
    if (!on_window_thread()) return on_window([=, this] { set_popup_item_checked(command, checked); });
    for (QAction* a : find_command_actions(popup_, command)) set_action_checked(a, checked);
}

void qt_main_window::show_popup_menu(int x, int y) { popup_->popup(client_->mapToGlobal(QPoint(x, y))); }

void qt_main_window::press_accelerator(int command) {
    // An accelerator stands for its menu item: a grayed item, or one inside a grayed menu,
    // makes it do nothing. Commands without an item always go through.
    for (QMenu* menu : bar_menus_) {
        if (QAction* a = find_command_action(menu, command)) {
            if (!action_reachable(a)) return;
            break;
        }
    }
    dispatch(command);
}

void qt_main_window::dispatch(int command) {
    if (events_) events_->on_command(command);
}

void qt_main_window::invalidate() {
    if (!on_window_thread()) {
        request_repaint();
        return;
    }
    erase_pending_ = true;
    client_->update();
}

void qt_main_window::request_repaint() {
    // One request on its way is enough: the paint it leads to copies the results as they are
    // then, which includes every evaluation recorded meanwhile.
    if (repaint_posted_.exchange(true)) return;
    QMetaObject::invokeMethod(
        this, [this] { schedule_repaint(); }, Qt::QueuedConnection);
}

void qt_main_window::schedule_repaint() {
    const qint64 since = since_paint_.isValid() ? since_paint_.elapsed() : min_repaint_interval_ms;
    if (since >= min_repaint_interval_ms) {
        // Cleared before the paint copies the results: a request made after this point is
        // not covered by that copy, so it must post again.
        repaint_posted_ = false;
        invalidate();
        return;
    }
    repaint_timer_->start(static_cast<int>(min_repaint_interval_ms - since));
}

void qt_main_window::invalidate_later(int milliseconds) {
    if (!on_window_thread()) {
        QMetaObject::invokeMethod(
            this, [this, milliseconds] { invalidate_later(milliseconds); }, Qt::QueuedConnection);
        return;
    }
    late_timer_->start(std::max(0, milliseconds));
}

void qt_main_window::post_command(int command) {
    QMetaObject::invokeMethod(
        this, [this, command] { dispatch(command); }, Qt::QueuedConnection);
}

void qt_main_window::set_title(const std::string& title) { setWindowTitle(to_qstring(title)); }

// The menu bar, the client area and the accelerators refuse input; the window itself stays
// enabled, because disabling it would pass to the dialogs it owns, and the abort dialog of
// a print job must stay usable.
void qt_main_window::set_enabled(bool enabled) {
    menuBar()->setEnabled(enabled);
    if (client_) client_->setEnabled(enabled);
    for (QShortcut* s : shortcuts_) s->setEnabled(enabled);
}

void qt_main_window::dispatch_pending_events() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void qt_main_window::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    hide();
    // Queued, so that a destroy during start-up ends the event loop as soon as it runs.
    QMetaObject::invokeMethod(
        qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

rectangle qt_main_window::client_rectangle() const { return {0, 0, client_->width(), client_->height()}; }

text_size qt_main_window::full_screen_size() const { return {back_buffer_.width(), back_buffer_.height()}; }

void qt_main_window::closeEvent(QCloseEvent* event) {
    if (destroyed_) {
        event->accept();
        return;
    }
    // Closing goes through the program's own exit sequence, which calls destroy() if it may.
    event->ignore();
    if (events_) events_->on_close_requested();
}

void qt_main_window::paint_client(QPaintEvent* event) {
    since_paint_.start();
    const QRect update = event->rect().intersected(back_buffer_.rect());
    const rectangle r{update.left(), update.top(), update.left() + update.width(), update.top() + update.height()};
    if (events_) {
        if (erase_pending_) events_->on_erase(*back_canvas_, r);
        events_->on_paint(*back_canvas_, r);
    }
    erase_pending_ = false;
    back_canvas_->flush();
    QPainter window(client_);
    window.drawImage(update, back_buffer_, update);
}

void qt_main_window::client_resized(int width, int height) {
    // A client area larger than the screen (a second monitor) grows the back buffer.
    if (width > back_buffer_.width() || height > back_buffer_.height()) {
        back_canvas_->flush();
        QImage bigger(std::max(width, back_buffer_.width()), std::max(height, back_buffer_.height()),
                      QImage::Format_RGB32);
        bigger.fill(Qt::white);
        {
            QPainter copy(&bigger);
            copy.drawImage(0, 0, back_buffer_);
        }
        back_buffer_ = bigger;
    }
    if (events_) events_->on_resize({0, 0, width, height});
}

void qt_main_window::client_mouse(mouse_stage stage, int x, int y) {
    if (!events_) return;
    if (stage == mouse_stage::press) events_->on_mouse_press(x, y);
    if (stage == mouse_stage::move) events_->on_mouse_move(x, y);
    if (stage == mouse_stage::release) events_->on_mouse_release(x, y);
}

bool qt_main_window::client_key(int qt_key_code, bool shift) {
    const int key = program_key(qt_key_code);
    const bool back_tab = qt_key_code == Qt::Key_Backtab;
    return key != 0 && events_ && events_->on_key(key, shift || back_tab);
}

void qt_main_window::client_right_click(int x, int y) {
    if (events_) events_->on_right_click(x, y);
}

}  // namespace tessaly
