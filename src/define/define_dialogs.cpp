/*
 * Runs the modal dialogs that collect a room, its woofers, the listener's limits and the
 * loudspeakers. The chain's entry functions at the end build a handler on the stack, pass it to
 * run_modal and reduce the outcome to Next, Back or Cancel. On Next the derived accept reads its
 * boxes in turn, mostly straight into the shared staging, and ends the dialog when all pass;
 * otherwise the dialog stays open and what was read so far stays staged. The room must be accepted
 * first, because later dialogs check against its dimensions, and the independent count before a
 * dependent loudspeaker names its controller.
 */
#include "define/define_dialogs.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "config/units.h"
#include "define/length_boxes.h"
#include "define/name_list.h"
#include "define/wizards.h"
#include "platform/message_box.h"
#include "resources/define_dialogs.h"
#include "resources/drawmenu.h"

namespace tessaly {
namespace {

constexpr int axes = 3;
// The order is that of the staging arrays and of the control ids, which are reached as first id
// plus axis; index 2 has to stay the height, which the woofer spacing and the centre-front mode
// pick out by number.
const char* const axis_names[axes] = {"length", "width", "height"};

// Two cabinets of five woofers are independent loudspeaker 1 and nine dependent ones, which
// the ten dependent entries still hold.
constexpr int32_t max_woofers_per_cabinet = 5;
// A loudspeaker's own box keeps its centre a centimetre off every wall.
constexpr float loudspeaker_wall_clearance_m = 0.01f;
// Below this sum of the displacement's magnitudes a dependent loudspeaker sits exactly on
// its controlling loudspeaker (or its mirror image), and the displacement is not applied.
constexpr float no_displacement_m = 1e-6f;

// Any setting other than 1 counts as feet and inches, the same reading room_dimensions_handler
// uses for its radio buttons.
length_units units_of(const define_context& c) {
    return c.metric_units() == 1 ? length_units::metres : length_units::feet_and_inches;
}

// Returns nothing, so an accept can write "return warn(...)" to show the message and leave without
// ending the dialog.
void warn(define_context& c, const std::string& text, const char* caption) {
    show_message(c.boxes, text, caption, box_icon::warning);
}

// The digits arrive as a wider number, up to 21474836479 in magnitude; a plain cast could turn
// such an entry into a small, plausible count.
int32_t saturated(long long value) {
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

bool is_blank(char ch) { return ch == ' ' || ch == '\t'; }

// Reads from `i` an optional sign and the digits after it, as far as they go; the value is
// held at the ends of the 32-bit range rather than wrapping round.
long long signed_digits(std::string_view text, std::size_t& i, bool& any_digit) {
    bool negative = false;
    // The sign is consumed even when no digit follows, so a lone "-" gives 0 with any_digit false.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    any_digit = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        any_digit = true;
        // Once the value has passed the 32-bit maximum further digits are skipped but still
        // consumed, so `i` ends behind the whole number. The largest product is 2147483647 * 10 +
        // 9, well inside a long long; eleven nines stop at 9999999999, which saturated turns into
        // 2147483647.
        if (value <= std::numeric_limits<int32_t>::max()) value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

// Leading blanks, a sign and the digits up to the first other character; no digits read 0.
int32_t leading_whole_number(std::string_view text) {
    // The rest of the text is ignored: "3 pairs" reads 3, "2.5" reads 2 and an empty box reads 0.
    // The result alone does not tell a typed 0 from a text without digits.
    std::size_t i = 0;
    while (i < text.size() && is_blank(text[i])) ++i;
    bool any_digit = false;
    return saturated(signed_digits(text, i, any_digit));
}

// A whole number with blanks around it; a text that is not one reads 0.
int32_t whole_number(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && is_blank(text[i])) ++i;
    bool any_digit = false;
    const long long value = signed_digits(text, i, any_digit);
    while (i < text.size() && is_blank(text[i])) ++i;
    // The index must have reached the end, so "2.5" and "2 woofers" read 0 while " 2 " reads 2.
    // Both callers refuse 0, which makes it serve as the mark of an unreadable entry.
    return any_digit && i == text.size() ? saturated(value) : 0;
}

// A length as format_length writes it that reads back no larger than `limit_m`, so that a
// largest value quoted in a message is accepted when it is typed back: format_length rounds
// to the nearest step it shows, which may lie above the limit.
std::string length_text_at_most(float limit_m, length_units units) {
    std::string text = format_length(limit_m, units);
    float step_m = 0.0f;
    // With a limit of 1.23456 m the first text is "1.235", which reads back too large by 0.00044;
    // the next try formats 1.23412 as "1.234", which is under the limit and ends the loop. The
    // count of attempts bounds the search, should the rounding not settle.
    for (int attempt = 0; attempt < 32; ++attempt) {
        const float back_m = parse_length(text, units).metres;
        if (back_m <= limit_m) break;
        // Each retry steps twice as far below the limit as the last, so that the rounding
        // soon lands on the grid step below.
        step_m = step_m == 0.0f ? back_m - limit_m : 2.0f * step_m;
        text = format_length(limit_m - step_m, units);
    }
    return text;
}

std::string numbered_title(const char* text, int number) { return text + std::to_string(number) + " "; }

// Next, Back and Cancel of every dialog in the chain; Escape and the close button cancel.
class chain_handler : public dialog_handler {
public:
    // The handler keeps references into the chain and its context, so both must outlive it; c_ and
    // s_ are shortcuts to the same objects, and a write through s_ is at once visible to the later
    // dialogs.
    explicit chain_handler(define_chain& chain) : chain_(chain), c_(chain.context), s_(chain.context.state.staging) {}

    void on_command(dialog_controls& d, int control) override {
        if (control == ctl_define_next) {
            // Next does not close the dialog here: accept does so itself, or returns with the
            // dialog still open for a correction.
            accept(d);
        } else if (control == ctl_define_back) {
            // Back and Cancel skip accept, so the boxes are not read. The staging keeps what it
            // held, including values an earlier refused Next had already stored.
            d.end_dialog(define_back);
        } else if (control == ctl_define_cancel || control == ctl_new_cancel) {
            d.end_dialog(define_cancel);
        } else {
            on_control(d, control);
        }
    }

protected:
    // Reads the boxes into the staging; ends the dialog with define_next when all is well.
    virtual void accept(dialog_controls& d) = 0;
    virtual void on_control(dialog_controls&, int) {}

    // The name box's delete button. The deleted entry is renumbered away in the record and in
    // the names chosen in this definition alike, since the list itself changes for good.
    void delete_name(dialog_controls& d) {
        // The selection must be read before the call, since the deletion changes the list it
        // refers to. The list may also come back unchanged, and the count is what shows it:
        // renumbering the chosen names without a deletion would make them point at the wrong
        // entries.
        const int selected = d.selected_item(ctl_name_box);
        const int32_t before = c_.names.speaker_name_count;
        delete_selected_name(d, ctl_name_box, c_.names, c_.boxes, c_.record);
        if (c_.names.speaker_name_count < before) renumber_after_delete(chain_.chosen_names, selected);
    }

    define_chain& chain_;
    define_context& c_;
    configuration_staging& s_;
    length_boxes lengths_;
};

// Stands outside chain_handler because it is run without a define_chain and writes no staging; its
// answer is the dialog result alone.
class new_configuration_handler final : public dialog_handler {
public:
    void on_init(dialog_controls& d) override {
        d.select_radio(ctl_new_first_choice, ctl_new_last_choice, ctl_new_first_choice);
    }

    void on_command(dialog_controls& d, int control) override {
        if (control >= ctl_new_first_choice && control <= ctl_new_last_choice) {
            d.select_radio(ctl_new_first_choice, ctl_new_last_choice, control);
        } else if (control == ctl_new_ok) {
            // The id of the checked radio button doubles as the dialog result, so the choice ids
            // must stay one unbroken run. With none checked the dialog stays open.
            for (int choice = ctl_new_first_choice; choice <= ctl_new_last_choice; ++choice)
                if (d.checked(choice)) d.end_dialog(choice);
        } else if (control == ctl_new_cancel) {
            d.end_dialog(ctl_new_cancel);
        }
    }
};

class room_dimensions_handler final : public chain_handler {
public:
    using chain_handler::chain_handler;

    void on_init(dialog_controls& d) override {
        define_state& st = c_.state;
        const int32_t metric = c_.metric_units();
        // On the first visit in another mode the boxes are left as the template has them. From the
        // second visit on, the staged dimensions are shown, so that coming back to the dialog
        // brings up what was entered before.
        if (chain_.mode == define_mode_whole || st.room_dialog_visited) show_dimensions(d, metric);
        show_units(d, metric);
        // Set on opening rather than on Next, so a visit left with Back counts as well.
        st.room_dialog_visited = true;
    }

private:
    void on_control(dialog_controls& d, int control) override {
        if (control != ctl_room_metres && control != ctl_room_feet) return;
        const int32_t in_use = c_.metric_units();
        // Compares two truths: the metres button with metric 1, or the feet button with any other
        // setting, means the button pressed matches the units in use.
        if ((control == ctl_room_metres) == (in_use == 1)) {
            // The units already in use: nothing to switch, and what was typed stays.
            show_units(d, in_use);
            return;
        }
        // The menu toggle asks before it switches, so the units may stay as they were.
        const int32_t metric = c_.toggle_metric_units();
        show_units(d, metric);
        // The boxes are refilled from the staging, not converted from their text, so an entry
        // typed since the last Next gives way to the staged dimension.
        show_dimensions(d, metric);
    }

    void accept(dialog_controls& d) override {
        const length_units units = units_of(c_);
        for (int axis = 0; axis < axes; ++axis) {
            const parsed_length p = lengths_.read(d, ctl_room_length + axis, units);
            std::string fault;
            if (p.ok != 1) {
                fault = "?";
            } else {
                // Stored before the range is checked, so a refused dimension remains staged until
                // a later Next replaces it; only define_next vouches for all three.
                s_.room_dimensions[axis] = p.metres;
                // Both bounds are exclusive. The tests are written negated so that a NaN, for
                // which each comparison is false, is refused too.
                if (!(p.metres > limits::room_min_m))
                    fault = std::string(" too ") + "small" + "?";
                else if (!(p.metres < limits::room_max_m))
                    fault = std::string(" too ") + "large" + "?";
            }
            // The first fault ends the pass and the axes after it are not read. The pieces join to
            // texts such as "Can not read dimensions ... width too small?", or "... width?" when
            // the text is unreadable.
            if (!fault.empty()) {
                warn(c_, "Can not read dimensions ... " + std::string(axis_names[axis]) + fault,
                     "Define room dimensions");
                return;
            }
        }
        d.end_dialog(define_next);
    }

    static void show_units(dialog_controls& d, int32_t metric) {
        d.select_radio(ctl_room_metres, ctl_room_feet, metric == 1 ? ctl_room_metres : ctl_room_feet);
    }

    void show_dimensions(dialog_controls& d, int32_t metric) {
        const length_units units = metric == 1 ? length_units::metres : length_units::feet_and_inches;
        for (int axis = 0; axis < axes; ++axis) lengths_.show(d, ctl_room_length + axis, s_.room_dimensions[axis], units);
    }
};

class woofer_spacing_handler final : public chain_handler {
public:
    using chain_handler::chain_handler;

    void on_init(dialog_controls&) override {}

    // The results stay in the handler and not in the staging; woofer_spacing_dialog copies them to
    // the state after Next, so a refused or cancelled entry leaves the state as it was.
    int32_t woofers = 0;
    float spacing_m = 0.0f;

private:
    void accept(dialog_controls& d) override {
        const char* caption = "Define woofers";
        woofers = whole_number(d.text(ctl_woofer_count));
        // An unreadable count has become 0 and is caught here too. Both count checks come before
        // the spacing limit is worked out, which therefore sees 2 to 5 woofers.
        if (woofers <= 1) return warn(c_, "Expecting multiple woofers", caption);
        if (woofers > max_woofers_per_cabinet)
            return warn(c_, "Tessaly is not configured to deal with that many woofers", caption);
        const length_units units = units_of(c_);
        const parsed_length p = lengths_.read(d, ctl_woofer_spacing, units);
        if (p.ok != 1) return warn(c_, "Can not read woofer spacing", caption);
        // The wizard stacks the woofers upwards from the lowest one, so a negative spacing
        // would turn the cabinet upside down and a large one lifts the top woofer through
        // the ceiling, where no arrangement of the search could be evaluated.
        const float largest_m = largest_woofer_spacing_m(s_.room_dimensions[2], woofers);
        // Both ends are allowed, zero spacing included, which is why the quoted maximum goes
        // through length_text_at_most: rounded up, it would be refused when typed back as shown.
        if (!(p.metres >= 0.0f && p.metres <= largest_m))
            return warn(c_,
                        "With " + std::to_string(woofers) + " woofers in each cabinet the spacing must lie between "
                            + format_length(0.0f, units) + " and " + length_text_at_most(largest_m, units)
                            + " to keep every woofer in the room",
                        caption);
        spacing_m = p.metres;
        d.end_dialog(define_next);
    }
};

class listener_limits_handler final : public chain_handler {
public:
    using chain_handler::chain_handler;

    void on_init(dialog_controls& d) override {
        const length_units units = units_of(c_);
        for (int axis = 0; axis < axes; ++axis) {
            // Minima and maxima are each a run of three control ids in axis order.
            lengths_.show(d, ctl_listener_first_minimum + axis, s_.listener.minimum[axis], units);
            lengths_.show(d, ctl_listener_first_maximum + axis, s_.listener.maximum[axis], units);
        }
    }

private:
    void accept(dialog_controls& d) override {
        const length_units units = units_of(c_);
        // Boxes 0 to 2 are the minima and 3 to 5 the maxima, so box 4 is the maximum of axis 1,
        // the width. This needs the ids of the maxima to follow directly on those of the minima.
        for (int box = 0; box < 2 * axes; ++box) {
            const int axis = box % axes;
            const bool maximum = box >= axes;
            const parsed_length p = lengths_.read(d, ctl_listener_first_minimum + box, units);
            std::string fault;
            if (p.ok != 1) {
                fault = "Error reading dialog";
            } else {
                (maximum ? s_.listener.maximum : s_.listener.minimum)[axis] = p.metres;
                const float room = s_.room_dimensions[axis];
                const float v = p.metres;
                // The test against the room comes first so that a limit outside it gets the
                // message naming the axis; the clearance test then sees values from 0 to the room
                // dimension. A limit exactly at the clearance is refused as well.
                if (!(v >= 0.0f && v <= room))
                    fault = "Problem with limits ... " + std::string(axis_names[axis]) + " outside room?";
                else if (v <= limits::wall_clearance_m || v >= room - limits::wall_clearance_m)
                    fault = "It is inadvisable to place the listener so close to a boundary";
            }
            if (!fault.empty()) return warn(c_, fault, "Define room dimensions");
        }
        d.end_dialog(define_next);
    }
};

// The fault of one count as typed, or nullptr.
const char* count_fault(int32_t count, std::string& text) {
    // Zero passes, as a definition may have no dependent loudspeakers; accept deals with zero
    // independent ones itself.
    if (count < 0) return "can not read loudspeaker number";
    if (count > max_loudspeakers) {
        text = "Program configured only to a maximum of " + std::to_string(max_loudspeakers) + " loudspeakers";
        // The pointer leads into the caller's string, so `text` must live, unchanged, until the
        // message has been shown.
        return text.c_str();
    }
    return nullptr;
}

class number_of_loudspeakers_handler final : public chain_handler {
public:
    using chain_handler::chain_handler;

    void on_init(dialog_controls& d) override {
        d.set_text(ctl_count_independent, std::to_string(s_.independent_count));
        d.set_text(ctl_count_dependent, std::to_string(s_.dependent_count));
    }

private:
    void accept(dialog_controls& d) override {
        std::string text;
        s_.independent_count = leading_whole_number(d.text(ctl_count_independent));
        const char* fault = count_fault(s_.independent_count, text);
        // The second count is read only if the first is in order; otherwise the staged dependent
        // count stays as it was. An empty dependent box reads 0 and is accepted.
        if (fault == nullptr) {
            s_.dependent_count = leading_whole_number(d.text(ctl_count_dependent));
            fault = count_fault(s_.dependent_count, text);
        }
        // Placed last so that it overrides the other messages: with no independent loudspeaker, a
        // fault in the dependent count would be beside the point.
        if (s_.independent_count <= 0) fault = "Must have at least one independant loudspeaker";
        if (fault != nullptr) return warn(c_, fault, "Define number of loudspeakers");
        d.end_dialog(define_next);
    }
};

class independent_limits_handler final : public chain_handler {
public:
    // `n` counts from 1, as in the title; the staging and the chosen names are indexed with n - 1.
    independent_limits_handler(define_chain& chain, int n) : chain_handler(chain), n_(n) {}

    void on_init(dialog_controls& d) override {
        d.set_text(ctl_define_title, numbered_title("Please enter limits for independent driver ", n_));
        const independent_driver& ils = s_.independent[n_ - 1];
        const length_units units = units_of(c_);
        for (int axis = 0; axis < axes; ++axis) {
            // One code per axis covers both ends, so each end is tied either by its own code or by
            // constrain_both.
            const int32_t tie = ils.constrain_to_listener[axis];
            show_limit(d, axis, false, tie == constrain_minimum || tie == constrain_both, ils.minimum[axis], units);
            show_limit(d, axis, true, tie == constrain_maximum || tie == constrain_both, ils.maximum[axis], units);
        }
        fill_name_box(d, ctl_name_box, c_.names, chain_.chosen_names.independent[n_ - 1].name_index);
    }

private:
    static int edit_box(int axis, bool maximum) {
        // The edit boxes and tie boxes form four runs of three ids, one id per axis; the maximum
        // of the height is the first maximum id plus 2.
        return (maximum ? ctl_independent_first_maximum : ctl_independent_first_minimum) + axis;
    }
    static int tie_box(int axis, bool maximum) {
        return (maximum ? ctl_independent_first_maximum_tied : ctl_independent_first_minimum_tied) + axis;
    }

    // A limit tied to the listener has no value of its own to show.
    void show_limit(dialog_controls& d, int axis, bool maximum, bool tied, float value, length_units units) {
        d.set_checked(tie_box(axis, maximum), tied);
        d.set_enabled(edit_box(axis, maximum), !tied);
        if (tied)
            lengths_.set_text(d, edit_box(axis, maximum), std::string());
        else
            lengths_.show(d, edit_box(axis, maximum), value, units);
    }

    void on_control(dialog_controls& d, int control) override {
        if (control == ctl_name_delete) return delete_name(d);
        // Finds the axis and end whose tie box was pressed. Just the edit box is switched: its
        // text and the staging are untouched until Next, when a ticked tie makes accept pass over
        // that text.
        for (int axis = 0; axis < axes; ++axis)
            for (bool maximum : {false, true})
                if (control == tie_box(axis, maximum))
                    d.set_enabled(edit_box(axis, maximum), !d.checked(control));
    }

    // An untied limit must keep its clearance from the walls. One whose other end is tied to
    // the listener need not, but it must still lie in the room: a configuration with a limit
    // outside it could be saved but neither loaded again nor run.
    bool read_limit(dialog_controls& d, int axis, bool maximum, int32_t tie, float& limit, length_units units) {
        const parsed_length p = lengths_.read(d, edit_box(axis, maximum), units);
        if (p.ok != 1) return false;
        // The limit is stored as soon as it is readable, before the range decides, so a refusal
        // leaves the new value staged.
        limit = p.metres;
        // In a maximum's call, `tie` tells whether the minimum is tied. In a room 5 m long a
        // maximum of 5 m then passes, while with an untied minimum it must be below 5 m.
        if (tie != constrain_none) return p.metres >= 0.0f && p.metres <= s_.room_dimensions[axis];
        return p.metres > loudspeaker_wall_clearance_m && p.metres < s_.room_dimensions[axis];
    }

    void accept(dialog_controls& d) override {
        int32_t& name_index = chain_.chosen_names.independent[n_ - 1].name_index;
        const int name = chosen_name(d, ctl_name_box, c_.names, c_.boxes);
        // The index is a reference into the chain's chosen names, so this takes effect at once. A
        // negative result is stored as 0, keeping the index usable, and leaves the dialog open
        // before any limit is read.
        name_index = name < 0 ? 0 : name;
        if (name < 0) return;

        independent_driver& ils = s_.independent[n_ - 1];
        const length_units units = units_of(c_);
        for (int axis = 0; axis < axes; ++axis) {
            int32_t& tie = ils.constrain_to_listener[axis];
            bool ok = true;
            if (d.checked(tie_box(axis, false))) {
                tie = constrain_minimum;
                // A tied end has no value of its own; zero replaces whatever limit was staged
                // before.
                ils.minimum[axis] = 0.0f;
            } else {
                tie = constrain_none;
                ok = read_limit(d, axis, false, tie, ils.minimum[axis], units);
            }
            // After a bad minimum the maximum is not read, and its staged value stays.
            if (ok && d.checked(tie_box(axis, true))) {
                // The codes are added, and on_init compares the sum with constrain_both, so the
                // minimum and maximum codes have to add up to it and constrain_none has to be
                // zero.
                tie += constrain_maximum;
                ils.maximum[axis] = 0.0f;
            } else if (ok) {
                ok = read_limit(d, axis, true, tie, ils.maximum[axis], units);
            }
            if (!ok)
                return warn(c_, "Can not read dimensions ... please check format", "Define listener position");
        }
        d.end_dialog(define_next);
    }

    int n_;
};

class dependent_position_handler final : public chain_handler {
public:
    dependent_position_handler(define_chain& chain, int number) : chain_handler(chain), number_(number) {}

    void on_init(dialog_controls& d) override {
        d.set_text(ctl_define_title, numbered_title("Please enter configuration for dependent driver ", number_));
        // Like the limits dialog, this one gets a number counted from 1, here among the dependent
        // loudspeakers.
        const dependent_driver& dls = s_.dependent[number_ - 1];
        d.set_text(ctl_dependent_controller, std::to_string(dls.controlling_driver));
        const length_units units = units_of(c_);
        const int32_t flags = dls.mode_flags;
        if (flags & centre_front) {
            // Only the height is used: the position in the plan follows the listener.
            d.set_checked(ctl_dependent_centre_front, true);
            lengths_.show(d, ctl_dependent_first_displacement + 2, dls.displacement[2], units);
            for (int axis = 0; axis < 2; ++axis) {
                // An empty text is no fault to parse_length, which gives 0 for it in either units.
                lengths_.set_text(d, ctl_dependent_first_displacement + axis, "");
                d.set_enabled(ctl_dependent_first_displacement + axis, false);
            }
        } else {
            for (int axis = 0; axis < axes; ++axis)
                lengths_.show(d, ctl_dependent_first_displacement + axis, dls.displacement[axis], units);
            // The mirrors are independent bits, so any combination may be set; the reference point
            // is a single bit, shown as a pair of radio buttons.
            d.set_checked(ctl_dependent_first_mirror, (flags & mirror_x) != 0);
            d.set_checked(ctl_dependent_first_mirror + 1, (flags & mirror_y) != 0);
            d.set_checked(ctl_dependent_first_mirror + 2, (flags & mirror_z) != 0);
            d.select_radio(ctl_dependent_about_room_centre, ctl_dependent_about_listener,
                           (flags & mirror_about_listener) ? ctl_dependent_about_listener
                                                           : ctl_dependent_about_room_centre);
        }
        d.set_checked(ctl_dependent_out_of_phase, (flags & phase_inverted) != 0);
        fill_name_box(d, ctl_name_box, c_.names, chain_.chosen_names.dependent[number_ - 1].name_index);
    }

private:
    void on_control(dialog_controls& d, int control) override {
        switch (control) {
        case ctl_name_delete:
            delete_name(d);
            break;
        case ctl_dependent_centre_front:
            for (int axis = 0; axis < 2; ++axis)
                d.set_enabled(ctl_dependent_first_displacement + axis, !d.checked(ctl_dependent_centre_front));
            break;
        case ctl_dependent_zero:
            // A plain "0" suits both units, as a bare number counts as feet there. With all three
            // left at zero, accept drops the displaced flag.
            for (int axis = 0; axis < axes; ++axis) lengths_.set_text(d, ctl_dependent_first_displacement + axis, "0");
            break;
        case ctl_dependent_about_room_centre:
        case ctl_dependent_about_listener:
            d.select_radio(ctl_dependent_about_room_centre, ctl_dependent_about_listener, control);
            break;
        default:
            break;
        }
    }

    void accept(dialog_controls& d) override {
        int32_t& name_index = chain_.chosen_names.dependent[number_ - 1].name_index;
        const int name = chosen_name(d, ctl_name_box, c_.names, c_.boxes);
        name_index = name < 0 ? 0 : name;
        if (name < 0) return;

        dependent_driver& dls = s_.dependent[number_ - 1];
        // The flags are built afresh, so boxes unticked since the last time lose their bits. Each
        // is added at most once, which makes the sums the same as setting bits.
        int32_t flags = displaced;
        if (d.checked(ctl_dependent_about_listener)) flags += mirror_about_listener;
        if (d.checked(ctl_dependent_centre_front)) flags += centre_front;
        // Stored once before the controller is checked and again when complete; a refused
        // controller thus leaves the staging without the phase and mirror bits.
        dls.mode_flags = flags;

        dls.controlling_driver = whole_number(d.text(ctl_dependent_controller));
        // Controllers are numbered from 1. With two independent loudspeakers "3" is refused, and
        // so is "1.5", which whole_number turns into 0.
        if (dls.controlling_driver < 1 || dls.controlling_driver > s_.independent_count)
            return warn(c_, "Can not identify independent loudspeaker", "Define listener position");

        if (d.checked(ctl_dependent_out_of_phase)) flags += phase_inverted;
        if (d.checked(ctl_dependent_first_mirror)) flags += mirror_x;
        if (d.checked(ctl_dependent_first_mirror + 1)) flags += mirror_y;
        if (d.checked(ctl_dependent_first_mirror + 2)) flags += mirror_z;
        dls.mode_flags = flags;

        const length_units units = units_of(c_);
        float magnitudes = 0.0f;
        for (int axis = 0; axis < axes; ++axis) {
            const parsed_length p = lengths_.read(d, ctl_dependent_first_displacement + axis, units);
            // An unreadable text keeps the old displacement, whereas a readable one is stored even
            // if the next test refuses it.
            if (p.ok == 1) dls.displacement[axis] = p.metres;
            // A displacement may be negative, hence the magnitude: in a room 5 m long, -4.9 m
            // passes and 5 m does not.
            if (p.ok != 1 || !(std::fabs(p.metres) < s_.room_dimensions[axis]))
                return warn(c_, "Error reading dialog ... please try again", "Define dependent loudspeaker positions");
            magnitudes += std::fabs(p.metres);
        }
        // Comes after the full flags are stored and removes one bit from them. Magnitudes are
        // summed because signed values such as 1 and -1 would cancel and pass for no displacement.
        if (magnitudes < no_displacement_m) dls.mode_flags &= ~displaced;
        d.end_dialog(define_next);
    }

    int number_;
};

// Next and Back as they are; anything else (the host's own cancel included) is Cancel.
int chain_result(int result) { return result == define_next || result == define_back ? result : define_cancel; }

// The loudspeaker whose dialog is open, for as long as it is open.
class open_loudspeaker {
public:
    open_loudspeaker(define_state& st, int number) : st_(st) { st_.open_loudspeaker = number; }
    // The number is reset to 0 on each way out of the dialog function, an exception that unwinds
    // through it included.
    ~open_loudspeaker() { st_.open_loudspeaker = 0; }
    // A copy's destructor would reset the number while the dialog is still open.
    open_loudspeaker(const open_loudspeaker&) = delete;
    open_loudspeaker& operator=(const open_loudspeaker&) = delete;

private:
    define_state& st_;
};

}  // namespace

int32_t choose_new_configuration(dialog_host& dialogs) {
    new_configuration_handler handler;
    const int result = dialogs.run_modal(new_configuration_template(), handler);
    // Cancel, or any result outside the run of choices, becomes 0.
    return result >= ctl_new_first_choice && result <= ctl_new_last_choice ? result : 0;
}

int room_dimensions_dialog(define_chain& chain) {
    room_dimensions_handler handler(chain);
    // Nothing is copied back, because the handler has written the staging itself.
    return chain_result(chain.context.dialogs.run_modal(room_dimensions_template(), handler));
}

int woofer_spacing_dialog(define_chain& chain) {
    woofer_spacing_handler handler(chain);
    const int result = chain_result(chain.context.dialogs.run_modal(woofer_spacing_template(), handler));
    // The handler's values are checked ones only after Next; on Back or Cancel they may hold its
    // zeros or half of a refused entry.
    if (result == define_next) {
        chain.context.state.woofers_per_cabinet = handler.woofers;
        chain.context.state.woofer_spacing = handler.spacing_m;
    }
    return result;
}

int listener_limits_dialog(define_chain& chain) {
    listener_limits_handler handler(chain);
    return chain_result(chain.context.dialogs.run_modal(listener_limits_template(), handler));
}

int number_of_loudspeakers_dialog(define_chain& chain) {
    number_of_loudspeakers_handler handler(chain);
    return chain_result(chain.context.dialogs.run_modal(number_of_loudspeakers_template(), handler));
}

int independent_limits_dialog(define_chain& chain, int n) {
    // Declared before the handler, so the number is in place while the dialog is set up and is
    // cleared after the handler is gone.
    const open_loudspeaker open(chain.context.state, n);
    independent_limits_handler handler(chain, n);
    return chain_result(chain.context.dialogs.run_modal(independent_limits_template(), handler));
}

int dependent_position_dialog(define_chain& chain, int d) {
    // The same field takes the number of either kind of loudspeaker, so by itself it does not tell
    // a dependent from an independent one.
    const open_loudspeaker open(chain.context.state, d);
    dependent_position_handler handler(chain, d);
    return chain_result(chain.context.dialogs.run_modal(dependent_position_template(), handler));
}

}  // namespace tessaly
