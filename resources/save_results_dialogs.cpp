/*
 * Lays out two fixed dialogs as plain data and hands each out by const reference. A make function
 * fills in the size, the caption and the control list, and an accessor keeps the result in a
 * function-local static. The build therefore runs on the first call, and later calls return the
 * same object.
 */
#include "resources/save_results_dialogs.h"

#include "resources/drawmenu.h"

namespace tessaly {
namespace {

dialog_template make_file_save_after() {
    dialog_template t;
    t.name = "File save after";
    t.caption = "Save results";
    t.cx = 186;
    t.cy = 78;
    // The buttons are centred in the 186 units of width: 36 are left before OK, and Cancel ends at
    // 100 + 50 = 150, which leaves 36 again.
    t.controls = {
        dialog_control{-1, dialog_control::static_text, "Do you want to:", 10, 8, 120, 9},
        dialog_control{ctl_save_after_previous_run, dialog_control::radio_button, "Save results from previous run", 18,
                       22, 160, 10},
        dialog_control{ctl_save_after_next_run_options, dialog_control::radio_button,
                       "Set save options for next run of data", 18, 36, 160, 10},
        dialog_control{ctl_save_after_ok, dialog_control::default_push_button, "&OK", 36, 56, 50, 14},
        dialog_control{ctl_save_after_cancel, dialog_control::push_button, "&Cancel", 100, 56, 50, 14},
    };
    return t;
}

dialog_template make_save_results() {
    dialog_template t;
    t.name = "Save results";
    t.caption = "Save all results and configuration";
    t.cx = 230;
    t.cy = 92;
    // The file name's text starts empty and has an id, unlike the group box with its -1. It begins
    // at 58, below the box's end at 6 + 44 = 50.
    t.controls = {
        dialog_control{-1, dialog_control::group_box, "Save results?", 10, 6, 80, 44},
        dialog_control{ctl_save_results_yes, dialog_control::radio_button, "&Yes", 20, 18, 50, 10},
        dialog_control{ctl_save_results_no, dialog_control::radio_button, "&No", 20, 32, 50, 10},
        dialog_control{ctl_save_results_set_filename, dialog_control::push_button, "Set &filename", 110, 12, 60, 14},
        dialog_control{ctl_save_results_ok, dialog_control::default_push_button, "&OK", 110, 32, 60, 14},
        dialog_control{ctl_save_results_name, dialog_control::static_text, "", 10, 58, 210, 26},
    };
    return t;
}

}  // namespace

const dialog_template& file_save_after_template() {
    static const dialog_template t = make_file_save_after();
    return t;
}

const dialog_template& save_results_template() {
    static const dialog_template t = make_save_results();
    return t;
}

}  // namespace tessaly
