/*
 * Edits the listening seats and their mode in a modal dialog, with offsets held in metres and
 * shown in the user's units. The handler works on its own copy of the record's seats: opening the
 * dialog fills the boxes from it, and OK rebuilds the list from the ticked rows. The first
 * unreadable length or refused seat stops that with a message and leaves the dialog open. Once the
 * dialog has ended with OK, edit_listening_seats stores the list in the record and the engine's
 * copy.
 */
#include "dialogs/seats_dialog.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "resources/drawmenu.h"
#include "resources/seats_dialog.h"

namespace tessaly {
namespace {

const char* const input_caption = "Sorry, can not read dialog box input";
constexpr const char* axis_names[3] = {"x", "y", "z"};

int in_use_box(int row) { return ctl_seats_first_in_use + row; }
// Ids run row by row, x, y, z within each: row 1, axis 2 is the first id plus 5.
int offset_box(int row, int axis) { return ctl_seats_first_offset + 3 * row + axis; }

void show_box(message_boxes& boxes, const std::string& text) {
    boxes.show(message_box_request{text, input_caption, box_icon::none, box_buttons::ok_cancel, box_answer::ok});
}

// A length the user can have meant: some digit, and nothing parse_length cannot read. A box
// left empty or holding only a sign would otherwise read as 0 and move nobody.
bool readable(std::string_view text, const parsed_length& length) {
    return length.ok == 1 && text.find_first_of("0123456789") != std::string_view::npos;
}

class listening_seats_handler final : public dialog_handler {
public:
    listening_seats_handler(const room_configuration& record, length_units units, message_boxes& boxes)
        : room_(record), units_(units), boxes_(boxes), copy_(record.seats) {}

    void on_init(dialog_controls& d) override {
        const int count = std::clamp(copy_.count, 0, max_seats);
        for (int row = 0; row < max_seats; ++row) {
            d.set_checked(in_use_box(row), row < count);
            for (int axis = 0; axis < 3; ++axis) {
                const float metres = row < count ? copy_.offset[row][axis] : 0.0f;
                d.set_text(offset_box(row, axis), format_length(metres, units_));
                // Read back from the control, so that accept compares like with like even if the
                // control altered the text it was given.
                shown_[row][axis] = d.text(offset_box(row, axis));
                shown_metres_[row][axis] = metres;
            }
        }
        d.select_radio(ctl_seats_mean, ctl_seats_worst, copy_.mode == seats_worst ? ctl_seats_worst : ctl_seats_mean);
    }

    void on_command(dialog_controls& d, int control) override {
        if (control == ctl_seats_mean || control == ctl_seats_worst) {
            d.select_radio(ctl_seats_mean, ctl_seats_worst, control);
        } else if (control == ctl_seats_ok) {
            accept(d);
        } else if (control == ctl_seats_cancel) {
            d.end_dialog(control);
        }
    }

    void store(listening_seats& seats) const { seats = copy_; }

private:
    void accept(dialog_controls& d) {
        // Collected apart from copy_, so that returning halfway leaves the earlier seats whole.
        listening_seats read{};
        read.mode = d.checked(ctl_seats_worst) ? seats_worst : seats_mean;
        for (int row = 0; row < max_seats; ++row) {
            // An unticked row is skipped before its text is read, so unreadable text there does
            // not block OK.
            if (!d.checked(in_use_box(row))) continue;
            float offset[3];
            for (int axis = 0; axis < 3; ++axis) {
                const std::string box = d.text(offset_box(row, axis));
                // A box still holding the text it was filled with keeps the value behind it
                // exactly, rather than the four significant digits shown.
                if (box == shown_[row][axis]) {
                    offset[axis] = shown_metres_[row][axis];
                    continue;
                }
                const std::string text = box.substr(0, length_field_chars);
                const parsed_length length = parse_length(text, units_);
                if (!readable(text, length)) {
                    show_box(boxes_, std::string("Please check the ") + axis_names[axis] + " offset of seat " +
                                         std::to_string(row + 1));
                    return;
                }
                offset[axis] = length.metres;
            }
            // Numbered by the row on screen, counting from 1, not by the place the seat will take
            // in the list.
            const std::string problem = seat_problem(room_, row + 1, offset);
            if (!problem.empty()) {
                show_box(boxes_, problem);
                return;
            }
            // Ticked rows are packed without gaps: rows 0 and 2 become entries 0 and 1. Each row
            // adds at most one, so count cannot pass max_seats.
            std::copy(offset, offset + 3, read.offset[read.count++]);
        }
        copy_ = read;
        d.end_dialog(ctl_seats_ok);
    }

    const room_configuration& room_;
    length_units units_;
    message_boxes& boxes_;
    listening_seats copy_;
    std::string shown_[max_seats][3];
    float shown_metres_[max_seats][3]{};
};

}  // namespace

int edit_listening_seats(dialog_host& dialogs, message_boxes& boxes, room_configuration& record,
                         listening_seats& engine_copy, length_units units) {
    listening_seats_handler handler(record, units, boxes);
    const int result = dialogs.run_modal(listening_seats_template(), handler);
    if (result == ctl_seats_ok) {
        // The record comes first because the engine's copy is taken from it; after Cancel neither
        // is touched.
        handler.store(record.seats);
        engine_copy = record.seats;
    }
    return result;
}

}  // namespace tessaly
