/*
 * Lays out the dialogs that set up a configuration. Each make_ function fills a dialog_template
 * with a size and a list of hand-placed controls, and the accessor of the same dialog builds it
 * once and returns that object from then on. All but the first dialog get their bottom buttons
 * from add_chain_buttons, which reads the width and appends to the list, so both must be set
 * before it is called. Fields repeated per axis use consecutive control numbers in the order x, y,
 * z.
 */
#include "resources/define_dialogs.h"

#include <algorithm>

#include "resources/drawmenu.h"

namespace tessaly {
namespace {

using c = dialog_control;

// The controls of every dialog are listed in reading order, which is the order Tab walks:
// the entries first, then the buttons along the bottom (Back, Next, Cancel), whatever
// their numbers. Radio buttons that belong together stay next to each other.

// Back (when the dialog has it), Next and Cancel centred along the bottom, their tops at `y`.
void add_chain_buttons(dialog_template& t, int y, bool with_back) {
    // Needs t.cx to be set already, and must run after the other controls are assigned, since
    // assigning t.controls replaces the list.
    constexpr int button_width = 46;
    constexpr int margin = 4;
    // The count is 2 or 3, so the division by count - 1 below is never by zero.
    const int count = with_back ? 3 : 2;
    // Ten units apart where the dialog is wide enough, closer in the narrowest.
    const int gap = std::min(10, (t.cx - 2 * margin - count * button_width) / (count - 1));
    // What is left of the width is halved to centre the row. A width of 210 without Back gives a
    // gap of 10 and x = (210 - 92 - 10) / 2 = 54, so Next starts at 54 and Cancel at 110, ending
    // 54 short of the right edge.
    int x = (t.cx - count * button_width - (count - 1) * gap) / 2;
    if (with_back) {
        t.controls.push_back(c{ctl_define_back, c::push_button, "&Back", x, y, button_width, 14});
        x += button_width + gap;
    }
    t.controls.push_back(c{ctl_define_next, c::default_push_button, "&Next", x, y, button_width, 14});
    x += button_width + gap;
    t.controls.push_back(c{ctl_define_cancel, c::push_button, "&Cancel", x, y, button_width, 14});
}

dialog_template make_new_configuration() {
    dialog_template t;
    t.name = "Define new configuration";
    t.caption = "Define new configuration";
    t.cx = 301;
    t.cy = 184;
    // The order matters: a wizard's place in this array decides both its control number and its
    // row.
    const char* const wizards[] = {
        "Stereo pair (one woofer per cabinet)",
        "Stereo pair (more than one woofer per cabinet)",
        "Stereo pair with center loudspeaker",
        "Subwoofer",
        "Multichannel music/home theater (5 matching front-firing loudspeakers)",
        "Multichannel music/home theatre (THX L/C/R with dipole surrounds)",
    };
    t.controls.push_back(
        c{ctl_new_heading, c::static_text, "Use wizards to set up the following configurations:", 8, 8, 285, 9});
    int choice = ctl_new_first_choice;
    for (const char* wizard : wizards) {
        // Rows are 14 units apart, from 22 for the first wizard to 92 for the sixth. A seventh
        // would land at 106 and run into "Or ..." at 110, so adding one means moving the controls
        // below and checking the numbers up to ctl_new_last_choice.
        const int y = 22 + 14 * (choice - ctl_new_first_choice);
        t.controls.push_back(c{choice, c::radio_button, wizard, 14, y, 284, 10});
        ++choice;
    }
    // "Or ..." stands between the wizards and "Don't use wizards" but comes after them in
    // the list, so that the seven choices stay one run of radio buttons.
    t.controls.push_back(c{ctl_new_last_choice, c::radio_button, "Don't use wizards", 14, 126, 284, 10});
    t.controls.push_back(c{ctl_new_or, c::static_text, "Or ...", 8, 110, 60, 9});
    // These two are placed by hand: they span 90 to 211 in a width of 301, which leaves 90 on
    // either side. A change of t.cx means moving them too.
    t.controls.push_back(c{ctl_new_ok, c::default_push_button, "&OK", 90, 158, 50, 14});
    t.controls.push_back(c{ctl_new_cancel, c::push_button, "&Cancel", 161, 158, 50, 14});
    return t;
}

dialog_template make_room_dimensions() {
    dialog_template t;
    t.name = "Room dimensions";
    t.caption = "Room dimensions";
    t.cx = 210;
    t.cy = 171;
    // Each label starts 2 units below the top of its box, so that a 9-unit label and a 13-unit box
    // share a centre line: 34 + 4.5 and 32 + 6.5 are both 38.5. The labels share the number -1, so
    // code cannot tell them apart by number.
    t.controls = {
        c{ctl_define_title, c::static_text, "Please enter room dimensions", 12, 10, 186, 9},
        c{-1, c::static_text, "Length (x)", 30, 34, 60, 9},
        c{ctl_room_length, c::edit, "", 100, 32, 60, 13},
        c{-1, c::static_text, "Width (y)", 30, 54, 60, 9},
        c{ctl_room_width, c::edit, "", 100, 52, 60, 13},
        c{-1, c::static_text, "Height (z)", 30, 74, 60, 9},
        c{ctl_room_height, c::edit, "", 100, 72, 60, 13},
        c{ctl_room_metres, c::radio_button, "Meters", 100, 98, 90, 10},
        c{ctl_room_feet, c::radio_button, "Feet and inches", 100, 112, 90, 10},
    };
    // This dialog has no Back button, so the row is centred for two buttons.
    add_chain_buttons(t, 146, false);
    return t;
}

// The name and the caption differ here, so one cannot stand in for the other.
dialog_template make_woofer_spacing() {
    dialog_template t;
    t.name = "Woofer spacing";
    t.caption = "Woofer configuration";
    t.cx = 232;
    t.cy = 93;
    // The questions may take two lines each in a wide font.
    t.controls = {
        c{-1, c::static_text, "Number of woofers in each cabinet", 10, 12, 158, 18},
        c{ctl_woofer_count, c::edit, "", 174, 10, 48, 13},
        c{-1, c::static_text, "Distance between centres of adjacent woofers", 10, 38, 158, 18},
        c{ctl_woofer_spacing, c::edit, "", 174, 36, 48, 13},
    };
    // The second question reaches down to 38 + 18 = 56 and the buttons begin at 70, so a question
    // that wraps to two lines stays clear of them.
    add_chain_buttons(t, 70, true);
    return t;
}

// Minimum and maximum are two separate runs of numbers, each indexed by axis: first + 0 for x, + 1
// for y and + 2 for z. The list goes row by row, so Tab moves from an axis's minimum to its
// maximum before the next axis. The headings have the same left edge and width as the boxes below
// them, which keeps them centred over their columns.
dialog_template make_listener_limits() {
    dialog_template t;
    t.name = "Listener limits";
    t.caption = "Listener limits";
    t.cx = 255;
    t.cy = 141;
    // A row per axis, the minimum and maximum side by side.
    t.controls = {
        c{ctl_define_title, c::static_text, "Please define limits of listener's position", 10, 8, 235, 9},
        c{-1, c::static_text_centred, "minimum", 146, 26, 46, 9},
        c{-1, c::static_text_centred, "maximum", 198, 26, 46, 9},
        c{-1, c::static_text, "x-direction (along the length)", 10, 42, 134, 9},
        c{ctl_listener_first_minimum, c::edit, "", 146, 40, 46, 13},
        c{ctl_listener_first_maximum, c::edit, "", 198, 40, 46, 13},
        c{-1, c::static_text, "y-direction (across the front wall)", 10, 60, 134, 9},
        c{ctl_listener_first_minimum + 1, c::edit, "", 146, 58, 46, 13},
        c{ctl_listener_first_maximum + 1, c::edit, "", 198, 58, 46, 13},
        c{-1, c::static_text, "z-direction (height)", 10, 78, 134, 9},
        c{ctl_listener_first_minimum + 2, c::edit, "", 146, 76, 46, 13},
        c{ctl_listener_first_maximum + 2, c::edit, "", 198, 76, 46, 13},
    };
    // The z row ends at 76 + 13 = 89, which leaves 25 units above the buttons.
    add_chain_buttons(t, 114, true);
    return t;
}

dialog_template make_number_of_loudspeakers() {
    dialog_template t;
    t.name = "Number of loudspeakers";
    t.caption = "Number of loudspeakers";
    t.cx = 156;
    t.cy = 123;
    t.controls = {
        c{ctl_define_title, c::static_text, "Please set the number of loudspeakers", 6, 8, 144, 18},
        c{-1, c::static_text, "Number of independent drivers", 6, 34, 106, 18},
        c{ctl_count_independent, c::edit, "", 116, 34, 32, 13},
        c{-1, c::static_text, "Number of dependent drivers", 6, 60, 106, 18},
        c{ctl_count_dependent, c::edit, "", 116, 60, 32, 13},
    };
    // At 156 units this is the narrowest dialog, where the gap limit takes effect: (156 - 8 - 138)
    // / 2 = 5 instead of 10. The buttons start at 4, 55 and 106 and end at 152, using the whole
    // width between the margins, so a narrower dialog would push them closer still.
    add_chain_buttons(t, 96, true);
    return t;
}

// The four headings have different heights but the same bottom edge, 30 + 9 and 22 + 17 both being
// 39, so the two-line ones sit level with the others above the first row at 44.
dialog_template make_independent_limits() {
    dialog_template t;
    t.name = "Independent driver limits";
    t.caption = "Independent driver limits";
    t.cx = 367;
    t.cy = 186;
    // The title line names the loudspeaker; the handler writes it. Each axis has its minimum
    // and maximum, and beside each the box that ties it to the listener's position. The name
    // list stays open under the limits.
    t.controls = {
        c{ctl_define_title, c::static_text, "", 10, 8, 347, 9},
        c{-1, c::static_text_centred, "minimum", 60, 30, 50, 9},
        c{-1, c::static_text_centred, "Constrain to listener", 114, 22, 60, 17},
        c{-1, c::static_text_centred, "maximum", 180, 30, 50, 9},
        c{-1, c::static_text_centred, "Constrain to listener", 234, 22, 60, 17},
    };
    const char* const axes[] = {"x direction", "y direction", "z direction"};
    const char* const letters[] = {"X", "Y", "Z"};
    // The rows start at 44, 62 and 80. Each of the four runs of control numbers is indexed by
    // axis, so the numbers in a run must stay consecutive. The last box ends at 93, above the name
    // list at 102.
    for (int axis = 0; axis < 3; ++axis) {
        const int y = 44 + 18 * axis;
        t.controls.push_back(c{-1, c::static_text, axes[axis], 10, y + 2, 48, 9});
        t.controls.push_back(c{ctl_independent_first_minimum + axis, c::edit, "", 60, y, 50, 13});
        t.controls.push_back(
            c{ctl_independent_first_minimum_tied + axis, c::check_box, letters[axis], 134, y + 1, 26, 10});
        t.controls.push_back(c{ctl_independent_first_maximum + axis, c::edit, "", 180, y, 50, 13});
        t.controls.push_back(
            c{ctl_independent_first_maximum_tied + axis, c::check_box, letters[axis], 254, y + 1, 26, 10});
    }
    t.controls.push_back(c{-1, c::static_text, "Name", 10, 104, 48, 9});
    // The height of 58 includes the open list and ends at 160, 6 units above the buttons; a taller
    // list needs the buttons and t.cy moved as well.
    t.controls.push_back(c{ctl_name_box, c::combo_box_listed, "", 60, 102, 130, 58});
    t.controls.push_back(c{ctl_name_delete, c::push_button, "&Delete highlighted list item", 200, 102, 130, 14});
    add_chain_buttons(t, 166, true);
    return t;
}

// The x, y and z columns start at 80, 146 and 212, a step of 66, for the displacement labels and
// the mirror boxes alike. The two "Mirror about" radio buttons are adjacent in the list, and the
// check boxes after them are separate yes-or-no settings. Displacement and mirror numbers are
// indexed by axis from their first, so moving a control on screen must not change its number.
dialog_template make_dependent_position() {
    dialog_template t;
    t.name = "dependent driver position";
    t.caption = "Dependent driver positions";
    t.cx = 354;
    t.cy = 186;
    // The title line names the loudspeaker; the handler writes it. The displacement boxes,
    // the mirror axes and the centres to mirror about line up in columns x, y, z.
    t.controls = {
        c{ctl_define_title, c::static_text, "", 10, 8, 334, 9},
        c{-1, c::static_text, "name :", 10, 26, 44, 9},
        c{ctl_name_box, c::combo_box, "", 58, 24, 124, 80},
        c{ctl_name_delete, c::push_button, "&Delete selected name from list", 192, 23, 140, 14},
        c{-1, c::static_text, "Dependent driver controlled by position of independent driver number:", 10, 46, 290, 9},
        c{ctl_dependent_controller, c::edit, "", 302, 44, 30, 13},
        c{-1, c::static_text, "Displaced by:", 10, 68, 68, 9},
        c{-1, c::static_text, "x", 80, 68, 8, 9},
        c{ctl_dependent_first_displacement, c::edit, "", 90, 66, 48, 13},
        c{-1, c::static_text, "y", 146, 68, 8, 9},
        c{ctl_dependent_first_displacement + 1, c::edit, "", 156, 66, 48, 13},
        c{-1, c::static_text, "z", 212, 68, 8, 9},
        c{ctl_dependent_first_displacement + 2, c::edit, "", 222, 66, 48, 13},
        c{ctl_dependent_zero, c::push_button, "Set to zero", 280, 65, 52, 14},
        c{-1, c::static_text, "Mirror image in :", 10, 90, 68, 9},
        c{ctl_dependent_first_mirror, c::check_box, "X-axis", 80, 89, 58, 10},
        c{ctl_dependent_first_mirror + 1, c::check_box, "Y-axis", 146, 89, 58, 10},
        c{ctl_dependent_first_mirror + 2, c::check_box, "Z-axis", 212, 89, 58, 10},
        c{-1, c::static_text, "Mirror about:", 10, 108, 68, 9},
        c{ctl_dependent_about_listener, c::radio_button, "listener", 80, 107, 58, 10},
        c{ctl_dependent_about_room_centre, c::radio_button, "room center", 146, 107, 66, 10},
        c{ctl_dependent_out_of_phase, c::check_box, "180 degrees out of phase", 10, 128, 124, 10},
        c{ctl_dependent_centre_front, c::check_box, "Center front loudspeaker", 146, 128, 124, 10},
    };
    add_chain_buttons(t, 160, true);
    return t;
}

}  // namespace

// The static is built on the first call, even if several threads make it at once, and the
// reference stays valid until the program ends. The six accessors below work the same way.
const dialog_template& new_configuration_template() {
    static const dialog_template t = make_new_configuration();
    return t;
}

const dialog_template& room_dimensions_template() {
    static const dialog_template t = make_room_dimensions();
    return t;
}

const dialog_template& woofer_spacing_template() {
    static const dialog_template t = make_woofer_spacing();
    return t;
}

const dialog_template& listener_limits_template() {
    static const dialog_template t = make_listener_limits();
    return t;
}

const dialog_template& number_of_loudspeakers_template() {
    static const dialog_template t = make_number_of_loudspeakers();
    return t;
}

// One const template serves every independent loudspeaker, which is why its title is empty: the
// text for a particular loudspeaker has to be written in the dialog being shown, not here.
const dialog_template& independent_limits_template() {
    static const dialog_template t = make_independent_limits();
    return t;
}

// As with the independent limits, callers share this object, so values for one driver do not
// belong in it.
const dialog_template& dependent_position_template() {
    static const dialog_template t = make_dependent_position();
    return t;
}

}  // namespace tessaly
