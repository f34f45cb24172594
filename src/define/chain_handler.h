// What the dialogs of the define chain share: Next, Back and Cancel, the user's length units,
// the warnings, the numbered titles of the loudspeaker dialogs and the loudspeaker whose
// dialog is open. Internal to the define library.
#pragma once

#include <string>

#include "config/units.h"
#include "define/define_dialogs.h"
#include "define/length_boxes.h"
#include "platform/dialog_host.h"

namespace tessaly {

inline constexpr int axes = 3;
inline constexpr const char* axis_names[axes] = {"length", "width", "height"};

length_units units_of(const define_context& c);
void warn(define_context& c, const std::string& text, const char* caption);
// The loudspeaker dialogs' title line: the text, the loudspeaker's number and a blank.
std::string numbered_title(const char* text, int number);
// Next and Back as they are; anything else (the host's own cancel included) is Cancel.
int chain_result(int result);

// Next, Back and Cancel of every dialog in the chain; Escape and the close button cancel.
class chain_handler : public dialog_handler {
public:
    explicit chain_handler(define_chain& chain) : chain_(chain), c_(chain.context), s_(chain.context.state.staging) {}

    void on_command(dialog_controls& d, int control) override;

protected:
    // Reads the boxes into the staging; ends the dialog with define_next when all is well.
    virtual void accept(dialog_controls& d) = 0;
    virtual void on_control(dialog_controls&, int) {}

    // The name box's delete button. The deleted entry is renumbered away in the record and in
    // the names chosen in this definition alike, since the list itself changes for good.
    void delete_name(dialog_controls& d);

    define_chain& chain_;
    define_context& c_;
    configuration_staging& s_;
    length_boxes lengths_;
};

// The loudspeaker whose dialog is open, for as long as it is open.
class open_loudspeaker {
public:
    open_loudspeaker(define_state& st, int number) : st_(st) { st_.open_loudspeaker = number; }
    ~open_loudspeaker() { st_.open_loudspeaker = 0; }
    open_loudspeaker(const open_loudspeaker&) = delete;
    open_loudspeaker& operator=(const open_loudspeaker&) = delete;

private:
    define_state& st_;
};

}  // namespace tessaly
