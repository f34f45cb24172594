/*
 * Describes five settings dialogs as data: positions, texts and control ids, with no behaviour and
 * no current values. Each has a make function that assembles the template and an accessor that
 * owns the single copy in a local static. Value fields and edit boxes start with empty text, so
 * whoever shows a dialog has to fill them. Coordinates are written out by hand, so moving or
 * enlarging one control means checking its neighbours and the dialog's size.
 */
#include "resources/settings_dialogs.h"

#include "resources/drawmenu.h"

namespace tessaly {
namespace {

using c = dialog_control;

// One scroll bar serves both percentages. The two value texts have ids of their own, apart from
// their captions, so that each number can be replaced without touching its label.
dialog_template make_error_parameter() {
    dialog_template t;
    t.name = "Error parameter calculation";
    t.caption = "Error parameter calculation";
    t.cx = 200;
    t.cy = 106;
    // The scroll bar is tall enough for its arrows, a trough and a thumb in any dialog font.
    t.controls = {
        c{-1, c::static_text, "% of error parameter due to:", 10, 8, 150, 9},
        c{-1, c::static_text, "Short term spectrum", 18, 30, 100, 9},
        c{ctl_weighting_short_value, c::static_text, "", 124, 30, 30, 9},
        c{-1, c::static_text, "Long term spectrum", 18, 50, 100, 9},
        c{ctl_weighting_long_value, c::static_text, "", 124, 50, 30, 9},
        c{ctl_weighting_scroll, c::scroll_bar_vertical, "", 170, 8, 10, 70},
        c{ctl_weighting_ok, c::default_push_button, "&OK", 40, 84, 50, 14},
        c{ctl_weighting_cancel, c::push_button, "&Cancel", 110, 84, 50, 14},
    };
    return t;
}

// The second column is the first moved right by 96: 10, 24 and 54 become 106, 120 and 150. Keep
// that shift when changing either. The buttons are stacked at the right because the bars reach
// down to 20 + 76 = 96 of the 106 units of height.
dialog_template make_frequency_range() {
    dialog_template t;
    t.name = "Frequency range of optimization";
    t.caption = "Frequency range of optimization";
    t.cx = 250;
    t.cy = 106;
    // One column per end of the range, each bar under its caption with its value beside it.
    // The bars are long enough that a drag moves a few hertz per pixel over the 220 Hz span.
    t.controls = {
        c{-1, c::static_text, "Lowest frequency (Hz)", 10, 8, 90, 9},
        c{ctl_frequency_low_value, c::static_text, "", 24, 54, 24, 9},
        c{ctl_frequency_low_scroll, c::scroll_bar_vertical, "", 54, 20, 10, 76},
        c{-1, c::static_text, "Highest frequency (Hz)", 106, 8, 90, 9},
        c{ctl_frequency_high_value, c::static_text, "", 120, 54, 24, 9},
        c{ctl_frequency_high_scroll, c::scroll_bar_vertical, "", 150, 20, 10, 76},
        c{ctl_frequency_reset, c::push_button, "&Reset", 200, 8, 40, 14},
        c{ctl_frequency_cancel, c::push_button, "&Cancel", 200, 28, 40, 14},
        c{ctl_frequency_ok, c::default_push_button, "&OK", 200, 48, 40, 14},
    };
    return t;
}

dialog_template make_number_of_solutions() {
    dialog_template t;
    t.name = "Number of solutions";
    // Here the title differs from the name; they are separate fields, and changing one leaves the
    // other as it is.
    t.caption = "Set number of solutions";
    t.cx = 250;
    t.cy = 132;
    // The line "n solutions will be found" has an id, unlike the fixed captions, so its text can
    // be replaced by one with a real count. Both scroll bars stand at x = 230, the first ending at
    // 6 + 70 = 76 and the second starting at 82, each 2 units right of its value, which ends at
    // 212 + 16 = 228.
    t.controls = {
        c{-1, c::static_text, "Number of solutions to seek from unique starting points :", 10, 12, 200, 9},
        c{ctl_solutions_value, c::static_text, "", 212, 12, 16, 9},
        c{ctl_solutions_scroll, c::scroll_bar_vertical, "", 230, 6, 10, 70},
        c{ctl_solutions_confirm, c::check_box, "Confirm each solution", 10, 34, 120, 10},
        c{ctl_solutions_found, c::static_text, "n solutions will be found", 10, 52, 160, 9},
        c{-1, c::static_text, "Searches in parallel :", 10, 88, 200, 9},
        c{ctl_solutions_parallel_value, c::static_text, "", 212, 88, 16, 9},
        c{ctl_solutions_parallel_scroll, c::scroll_bar_vertical, "", 230, 82, 10, 20},
        c{ctl_solutions_ok, c::default_push_button, "&OK", 60, 110, 50, 14},
        c{ctl_solutions_cancel, c::push_button, "&Cancel", 140, 110, 50, 14},
    };
    return t;
}

dialog_template make_termination_criteria() {
    dialog_template t;
    t.name = "Simplex Termination Criteria";
    t.caption = "Simplex Termination Criteria";
    t.cx = 280;
    t.cy = 130;
    // The tolerance box is listed after the three radio buttons, which keeps those adjacent in the
    // list, but it is drawn beside the second: that button ends at 18 + 100 = 118 and the box
    // starts at 122. Its y is 2 less than the button's because it is 13 high against 10, which
    // keeps their middles level. The closing note is 18 high, twice a one-line text, and ends at
    // 210, just short of the iterations box at 214.
    t.controls = {
        c{-1, c::static_text, "Simplex routine terminates when all the nodes are:", 10, 8, 220, 9},
        c{ctl_termination_within_1mm, c::radio_button, "within 1mm (.04\") of each other", 18, 22, 160, 10},
        c{ctl_termination_within_error, c::radio_button, "within a % error of", 18, 38, 100, 10},
        c{ctl_termination_either, c::radio_button, "Either of the above criteria", 18, 54, 160, 10},
        c{ctl_termination_tolerance, c::edit, "", 122, 36, 50, 13},
        c{-1, c::static_text, "NB Simplex always terminates if the number of iteration exceeds", 10, 74, 200, 18},
        c{ctl_termination_iterations, c::edit, "", 214, 74, 50, 13},
        c{ctl_termination_cancel, c::push_button, "&Cancel", 40, 106, 50, 14},
        c{ctl_termination_reset, c::push_button, "&Reset", 115, 106, 50, 14},
        c{ctl_termination_ok, c::default_push_button, "&OK", 190, 106, 50, 14},
    };
    return t;
}

dialog_template make_stereo_constraints() {
    dialog_template t;
    t.name = "Stereo constraints";
    t.caption = "Stereo and other constraints";
    t.cx = 290;
    t.cy = 136;
    // Each check box stands at x = 10 with the fields it heads indented to 22. The list itself
    // does not link them: enabling or disabling the fields with their box is left to the code that
    // runs the dialog. Edit boxes sit 2 units above their labels, as they are 13 high against 9.
    t.controls = {
        c{ctl_stereo_min_distance_enabled, c::check_box, "Set minimum listener to driver distance for all loudspeakers",
          10, 8, 260, 10},
        c{-1, c::static_text, "Minimum distance :", 22, 24, 90, 9},
        c{ctl_stereo_min_distance, c::edit, "", 120, 22, 50, 13},
        c{ctl_stereo_enabled, c::check_box, "Apply stereo constraints for independant loudspeaker 1", 10, 46, 260, 10},
        c{-1, c::static_text, "Minimum distance ratio", 22, 62, 90, 9},
        c{ctl_stereo_ratio_min, c::edit, "", 120, 60, 50, 13},
        c{-1, c::static_text, "Maximum distance ratio", 22, 80, 90, 9},
        c{ctl_stereo_ratio_max, c::edit, "", 120, 78, 50, 13},
        c{ctl_stereo_reset, c::push_button, "&Reset", 40, 110, 50, 14},
        c{ctl_stereo_cancel, c::push_button, "&Cancel", 120, 110, 50, 14},
        c{ctl_stereo_ok, c::default_push_button, "&OK", 200, 110, 50, 14},
    };
    return t;
}

}  // namespace

// Initialisation of a local static is thread-safe in C++ and happens once; if building throws, the
// next call tries again. The returned reference stays valid until statics are destroyed at exit,
// so callers need not copy the template. The four accessors below work the same way.
const dialog_template& error_parameter_template() {
    static const dialog_template t = make_error_parameter();
    return t;
}

const dialog_template& frequency_range_template() {
    static const dialog_template t = make_frequency_range();
    return t;
}

const dialog_template& number_of_solutions_template() {
    static const dialog_template t = make_number_of_solutions();
    return t;
}

const dialog_template& termination_criteria_template() {
    static const dialog_template t = make_termination_criteria();
    return t;
}

const dialog_template& stereo_constraints_template() {
    static const dialog_template t = make_stereo_constraints();
    return t;
}

}  // namespace tessaly
