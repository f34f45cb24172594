/*
 * Lays out the two dialogs of printing, the settings asked for before a job and the small box with
 * a Cancel button, as constant templates. Each is filled in by a make_ function on first request
 * and then shared by every caller, so no caller may alter it.
 */
#include "resources/print_dialogs.h"

#include "resources/drawmenu.h"

namespace tessaly {
namespace {

dialog_template make_print_screens() {
    using c = dialog_control;
    dialog_template t;
    t.name = "Print screens";
    t.caption = "Print screens";
    t.cx = 232;
    t.cy = 208;
    // Each control gives its number, kind, text, left, top, width and height; -1 marks labels and
    // frames that need no number. The view check boxes carry the view command numbers themselves,
    // so a ticked box names its view directly. Their rows are 12 units apart, from 54 to 138;
    // another at 150 would end at 160 and run into the text at 156, so the lower controls and cy
    // would have to move down. The "only best" box has no text because the label to its left
    // serves it.
    t.controls = {
        c{-1, c::static_text, "Printer font size relative to screen font", 10, 8, 150, 9},
        c{ctl_print_font_size, c::drop_down_list, "", 10, 20, 110, 90},
        c{-1, c::static_text, "Print screens", 10, 42, 100, 9},
        c{cmd_view_data, c::check_box, "Data", 18, 54, 80, 10},
        c{cmd_view_room, c::check_box, "Room", 18, 66, 80, 10},
        c{cmd_view_spectra, c::check_box, "Spectra", 18, 78, 80, 10},
        c{cmd_view_configuration, c::check_box, "Configuration", 18, 90, 80, 10},
        c{cmd_view_wizard_info, c::check_box, "Wizard info.", 18, 102, 80, 10},
        c{cmd_view_grp, c::check_box, "GRP", 18, 114, 80, 10},
        c{cmd_view_error, c::check_box, "Error graph", 18, 126, 80, 10},
        c{cmd_view_sensitivity, c::check_box, "Sensitivity", 18, 138, 80, 10},
        c{-1, c::group_box, "Colors", 126, 42, 96, 56},
        c{ctl_print_first_scheme, c::radio_button, "Color", 134, 54, 80, 10},
        c{ctl_print_first_scheme + 1, c::radio_button, "White on black", 134, 68, 80, 10},
        c{ctl_print_last_scheme, c::radio_button, "Black on white", 134, 82, 80, 10},
        c{-1, c::static_text, "Only print best solution information on room view and spectra", 10, 156, 190, 18},
        c{ctl_print_only_best, c::check_box, "", 206, 158, 12, 10},
        c{ctl_print_cancel, c::push_button, "&Cancel", 54, 184, 50, 14},
        c{ctl_print_ok, c::default_push_button, "&OK", 128, 184, 50, 14},
    };
    return t;
}

dialog_template make_abort_dialog() {
    using c = dialog_control;
    dialog_template t;
    t.name = "AbortDlg";
    t.caption = "Printing information";
    t.cx = 150;
    t.cy = 44;
    // Cancel is the one control with a number, so it is the only one a handler can address.
    t.controls = {
        c{-1, c::static_text_centred, "Tessaly screen print", 10, 6, 130, 9},
        c{ctl_abort_cancel, c::default_push_button, "Cancel", 50, 22, 50, 14},
    };
    return t;
}

}  // namespace

const dialog_template& print_screens_template() {
    static const dialog_template t = make_print_screens();
    return t;
}

const dialog_template& abort_dialog_template() {
    static const dialog_template t = make_abort_dialog();
    return t;
}

}  // namespace tessaly
