/*
 * Computes the layout of a table with one row per seat, so that its height and everything below it
 * follow from max_seats. The header labels come first, then the rows in a loop, then the choice
 * and the buttons at positions derived from the last row. The finished template is built once, on
 * the first call.
 */
#include "resources/seats_dialog.h"

#include <string>

#include "config/configuration.h"
#include "resources/drawmenu.h"

namespace tessaly {
namespace {

using c = dialog_control;

// One row a seat: the check box that puts it in use, then its x, y and z boxes.
constexpr int first_row_y = 34;
// Must stay above the 13 units of an edit box, or rows overlap.
constexpr int row_step = 16;
constexpr int offset_x[3] = {70, 130, 190};
constexpr int offset_width = 50;

dialog_template make_listening_seats() {
    dialog_template t;
    t.name = "Listening seats";
    t.caption = "Listening seats";
    t.cx = 260;
    // The 62 covers what follows the rows: 4 of gap, 34 down to the buttons, their 14 and a margin
    // of 10.
    t.cy = first_row_y + max_seats * row_step + 62;
    t.controls = {
        c{-1, c::static_text, "Offset of each seat from the listener:", 10, 8, 220, 9},
        c{-1, c::static_text_centred, "x", offset_x[0], 22, offset_width, 9},
        c{-1, c::static_text_centred, "y", offset_x[1], 22, offset_width, 9},
        c{-1, c::static_text_centred, "z", offset_x[2], 22, offset_width, 9},
    };
    for (int k = 0; k < max_seats; ++k) {
        const int y = first_row_y + k * row_step;
        t.controls.push_back(
            c{ctl_seats_first_in_use + k, c::check_box, "Seat " + std::to_string(k + 1), 10, y + 1, 56, 10});
        // Offset ids run row by row, three to a seat: k = 2 with axis = 1 gives first_offset + 7.
        // The ids from there up to 3 * max_seats - 1 further on must therefore stay free of other
        // controls.
        for (int axis = 0; axis < 3; ++axis)
            t.controls.push_back(
                c{ctl_seats_first_offset + 3 * k + axis, c::edit, "", offset_x[axis], y, offset_width, 13});
    }
    const int choice_y = first_row_y + max_seats * row_step + 4;
    t.controls.push_back(c{-1, c::static_text, "Error parameter of the seats:", 10, choice_y, 110, 9});
    t.controls.push_back(c{ctl_seats_mean, c::radio_button, "Mean of the seats", 124, choice_y - 1, 90, 10});
    t.controls.push_back(c{ctl_seats_worst, c::radio_button, "Worst seat", 124, choice_y + 13, 90, 10});
    const int button_y = choice_y + 34;
    t.controls.push_back(c{ctl_seats_cancel, c::push_button, "&Cancel", 60, button_y, 50, 14});
    t.controls.push_back(c{ctl_seats_ok, c::default_push_button, "&OK", 150, button_y, 50, 14});
    return t;
}

}  // namespace

const dialog_template& listening_seats_template() {
    static const dialog_template t = make_listening_seats();
    return t;
}

}  // namespace tessaly
