// Modal dialogs from templates: the template (resources/) gives the layout and the control
// numbers, the handler the behaviour. The Qt host builds a QDialog from the template; the
// scripted host runs the same handler from a test script.
#pragma once

#include <string>
#include <vector>

namespace tessaly {

struct dialog_template;  // platform/dialog_types.h

// The number Escape and a dialog's close button report to the handler.
inline constexpr int dialog_cancel_command = 2;
// The characters an edit box or a combo box's line holds until its handler sets a limit; a
// limit of 0 or less sets this one again.
inline constexpr int default_text_limit = 30000;

enum class scroll_action { line_up, line_down, page_up, page_down, thumb_position, thumb_track, end_scroll };

// What a handler can do to its dialog's controls, by control number.
class dialog_controls {
public:
    virtual ~dialog_controls() = default;
    virtual std::string text(int control) const = 0;  // cut to the edit box's length limit
    virtual void set_text(int control, const std::string& text) = 0;
    virtual void set_text_limit(int control, int characters) = 0;
    virtual bool checked(int control) const = 0;
    virtual void set_checked(int control, bool on) = 0;
    // Selects `control` among the radio buttons first..last.
    virtual void select_radio(int first, int last, int control) = 0;
    virtual void set_enabled(int control, bool on) = 0;
    virtual void set_scroll_range(int control, int low, int high) = 0;
    virtual void set_scroll_position(int control, int position) = 0;
    virtual int scroll_position(int control) const = 0;
    virtual void clear_items(int control) = 0;
    virtual void add_item(int control, const std::string& item) = 0;
    virtual void select_item(int control, int index) = 0;
    virtual int selected_item(int control) const = 0;  // -1 none
    virtual void set_focus(int control) = 0;
    virtual void end_dialog(int result) = 0;
};

class dialog_handler {
public:
    virtual ~dialog_handler() = default;
    virtual void on_init(dialog_controls& d) = 0;
    virtual void on_command(dialog_controls& d, int control) = 0;
    virtual void on_scroll(dialog_controls&, int /*control*/, scroll_action, int /*thumb*/) {}
};

class dialog_host {
public:
    virtual ~dialog_host() = default;
    // Runs the dialog modally; returns the result passed to end_dialog.
    virtual int run_modal(const dialog_template& t, dialog_handler& handler) = 0;
    // The one modeless dialog (printing): shown until the handler ends it or close_modeless.
    virtual void show_modeless(const dialog_template& t, dialog_handler& handler) = 0;
    virtual void close_modeless() = 0;
};

}  // namespace tessaly
