// The loudspeakers' dialogs of the define chain: how many there are, the limits of each
// independent one and the position of each dependent one.
#include "define/define_dialogs.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "config/number_readers.h"
#include "config/units.h"
#include "define/chain_handler.h"
#include "define/name_list.h"
#include "resources/define_dialogs.h"
#include "resources/drawmenu.h"

namespace tessaly {
namespace {

// A loudspeaker's own box keeps its centre a centimetre off every wall.
constexpr float loudspeaker_wall_clearance_m = 0.01f;
// Below this sum of the displacement's magnitudes a dependent loudspeaker sits exactly on
// its controlling loudspeaker (or its mirror image), and the displacement is not applied.
constexpr float no_displacement_m = 1e-6f;

// The fault of one count as typed, or nullptr.
const char* count_fault(int32_t count, std::string& text) {
    // The message with the maximum is built in the caller's `text`, so the returned pointer is
    // good only while that string lives unchanged. Zero and max_loudspeakers itself both pass; a
    // chain with no dependent loudspeakers is legal.
    if (count < 0) return "can not read loudspeaker number";
    if (count > max_loudspeakers) {
        text = "Program configured only to a maximum of " + std::to_string(max_loudspeakers) + " loudspeakers";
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
        // The count is stored before it is checked, so a refused number stays in the staging while
        // the dialog remains open. The chain reaches the loudspeakers' own dialogs only after both
        // counts pass, which keeps their array indexes in range.
        s_.independent_count = leading_whole_number(d.text(ctl_count_independent));
        const char* fault = count_fault(s_.independent_count, text);
        // The dependent count is left unread when the independent one is refused, so one message
        // is shown at a time.
        if (fault == nullptr) {
            s_.dependent_count = leading_whole_number(d.text(ctl_count_dependent));
            fault = count_fault(s_.dependent_count, text);
        }
        // Zero passes count_fault but is refused here. This test comes last and wins: an
        // independent count of -1 gives this message, not the one about reading the number.
        if (s_.independent_count <= 0) fault = "Must have at least one independant loudspeaker";
        if (fault != nullptr) return warn(c_, fault, "Define number of loudspeakers");
        d.end_dialog(define_next);
    }
};

class independent_limits_handler final : public chain_handler {
public:
    // `n` counts from 1 and must not exceed the staged independent_count; the arrays are indexed
    // with n - 1.
    independent_limits_handler(define_chain& chain, int n) : chain_handler(chain), n_(n) {}

    void on_init(dialog_controls& d) override {
        d.set_text(ctl_define_title, numbered_title("Please enter limits for independent driver ", n_));
        const independent_driver& ils = s_.independent[n_ - 1];
        const length_units units = units_of(c_);
        for (int axis = 0; axis < axes; ++axis) {
            // One tie value per axis covers both ends, so constrain_both has to tick the minimum's
            // box as well as the maximum's.
            const int32_t tie = ils.constrain_to_listener[axis];
            show_limit(d, axis, false, tie == constrain_minimum || tie == constrain_both, ils.minimum[axis], units);
            show_limit(d, axis, true, tie == constrain_maximum || tie == constrain_both, ils.maximum[axis], units);
        }
        fill_name_box(d, ctl_name_box, c_.names, chain_.chosen_names.independent[n_ - 1].name_index);
    }

private:
    static int edit_box(int axis, bool maximum) {
        // The control ids must run consecutively in axis order: the minimum of axis 2 is the first
        // minimum's id plus 2. The tie boxes follow the same rule.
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
        // Only the enabling changes, not the text. A value hidden by ticking the tie comes back
        // when it is unticked, while a box left empty by on_init stays empty until something is
        // typed.
        for (int axis = 0; axis < axes; ++axis)
            for (bool maximum : {false, true})
                if (control == tie_box(axis, maximum)) d.set_enabled(edit_box(axis, maximum), !d.checked(control));
    }

    // An untied limit must keep its clearance from the walls. One whose other end is tied to
    // the listener need not, but it must still lie in the room: a configuration with a limit
    // outside it could be saved but neither loaded again nor run.
    bool read_limit(dialog_controls& d, int axis, bool maximum, int32_t tie, float& limit, length_units units) {
        const parsed_length p = lengths_.read(d, edit_box(axis, maximum), units);
        if (p.ok != 1) return false;
        // The value is stored before the range is tested, so a limit that reads well but lies out
        // of range is in the staging when the message appears.
        limit = p.metres;
        if (tie != constrain_none) return p.metres >= 0.0f && p.metres <= s_.room_dimensions[axis];
        return p.metres > loudspeaker_wall_clearance_m && p.metres < s_.room_dimensions[axis];
    }

    void accept(dialog_controls& d) override {
        int32_t& name_index = chain_.chosen_names.independent[n_ - 1].name_index;
        const int name = chosen_name(d, ctl_name_box, c_.names, c_.boxes);
        // A negative result clears the chosen name and leaves the dialog open before any limit has
        // been touched.
        name_index = name < 0 ? 0 : name;
        if (name < 0) return;

        independent_driver& ils = s_.independent[n_ - 1];
        const length_units units = units_of(c_);
        for (int axis = 0; axis < axes; ++axis) {
            int32_t& tie = ils.constrain_to_listener[axis];
            bool ok = true;
            if (d.checked(tie_box(axis, false))) {
                tie = constrain_minimum;
                // A tied end is stored as zero, so the number it held before is gone from the
                // staging once this runs.
                ils.minimum[axis] = 0.0f;
            } else {
                tie = constrain_none;
                ok = read_limit(d, axis, false, tie, ils.minimum[axis], units);
            }
            if (ok && d.checked(tie_box(axis, true))) {
                // The tie already holds constrain_none or constrain_minimum from the step above,
                // so adding turns a tied minimum into the both-ends value that on_init looks for.
                tie += constrain_maximum;
                ils.maximum[axis] = 0.0f;
            } else if (ok) {
                // The minimum must be settled first, because read_limit picks its range test from
                // the tie. With the minimum tied in a 5 m room, a maximum of exactly 5 m is
                // accepted; with it untied, 5 m is refused.
                ok = read_limit(d, axis, true, tie, ils.maximum[axis], units);
            }
            // Stops at the first refused axis; the axes before it have already been written to the
            // staging.
            if (!ok) return warn(c_, "Can not read dimensions ... please check format", "Define listener position");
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
        const dependent_driver& dls = s_.dependent[number_ - 1];
        // Controlling loudspeakers are numbered from 1, so an entry still all zero shows 0, which
        // accept refuses until a real number is typed.
        d.set_text(ctl_dependent_controller, std::to_string(dls.controlling_driver));
        const length_units units = units_of(c_);
        const int32_t flags = dls.mode_flags;
        if (flags & centre_front) {
            // Only the height is used: the position in the plan follows the listener.
            d.set_checked(ctl_dependent_centre_front, true);
            lengths_.show(d, ctl_dependent_first_displacement + 2, dls.displacement[2], units);
            for (int axis = 0; axis < 2; ++axis) {
                lengths_.set_text(d, ctl_dependent_first_displacement + axis, "");
                d.set_enabled(ctl_dependent_first_displacement + axis, false);
            }
        } else {
            for (int axis = 0; axis < axes; ++axis)
                lengths_.show(d, ctl_dependent_first_displacement + axis, dls.displacement[axis], units);
            d.set_checked(ctl_dependent_first_mirror, (flags & mirror_x) != 0);
            d.set_checked(ctl_dependent_first_mirror + 1, (flags & mirror_y) != 0);
            d.set_checked(ctl_dependent_first_mirror + 2, (flags & mirror_z) != 0);
            // The two buttons stand for a single flag: with mirror_about_listener clear, the room
            // centre is selected.
            d.select_radio(
                ctl_dependent_about_room_centre, ctl_dependent_about_listener,
                (flags & mirror_about_listener) ? ctl_dependent_about_listener : ctl_dependent_about_room_centre);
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
                // The height box is left out of the loop and stays usable in either state.
                for (int axis = 0; axis < 2; ++axis)
                    d.set_enabled(ctl_dependent_first_displacement + axis, !d.checked(ctl_dependent_centre_front));
                break;
            case ctl_dependent_zero:
                // Going through lengths_ drops the remembered values, so accept parses these zeros
                // instead of returning the old displacements. Three zeros also make it clear the
                // displaced flag.
                for (int axis = 0; axis < axes; ++axis)
                    lengths_.set_text(d, ctl_dependent_first_displacement + axis, "0");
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
        // Starts from displaced alone instead of the stored flags, so a box that has been unticked
        // loses its bit. Displaced is assumed here and taken away at the end if the lengths turn
        // out to be zero.
        int32_t flags = displaced;
        if (d.checked(ctl_dependent_about_listener)) flags += mirror_about_listener;
        if (d.checked(ctl_dependent_centre_front)) flags += centre_front;
        // Stored once before the controller is checked and again when complete; after a refused
        // controller the staging holds these flags without the phase and mirror bits.
        dls.mode_flags = flags;

        dls.controlling_driver = whole_number(d.text(ctl_dependent_controller));
        // The controller must be one of the independent loudspeakers already counted: with two of
        // them, 1 and 2 pass while 0 and 3 are refused.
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
            if (p.ok == 1) dls.displacement[axis] = p.metres;
            // Displacements may be negative, so the magnitude is compared: along a 5 m side -4.9
            // passes and -5 does not. Written as a negated less-than, the test refuses a NaN too.
            if (p.ok != 1 || !(std::fabs(p.metres) < s_.room_dimensions[axis]))
                return warn(c_, "Error reading dialog ... please try again", "Define dependent loudspeaker positions");
            // Magnitudes are summed so that opposite displacements cannot cancel: 0.5, -0.5 and 0
            // give 1.0 and stay displaced, where a plain sum would give 0.
            magnitudes += std::fabs(p.metres);
        }
        // Works on the stored flags, so it has to come after their final assignment above.
        if (magnitudes < no_displacement_m) dls.mode_flags &= ~displaced;
        d.end_dialog(define_next);
    }

    int number_;
};

}  // namespace

int number_of_loudspeakers_dialog(define_chain& chain) {
    number_of_loudspeakers_handler handler(chain);
    return chain_result(chain.context.dialogs.run_modal(number_of_loudspeakers_template(), handler));
}

int independent_limits_dialog(define_chain& chain, int n) {
    // Must be a named object: it then lasts until the modal run has returned, whereas an unnamed
    // temporary would be destroyed before the dialog opened.
    const open_loudspeaker open(chain.context.state, n);
    independent_limits_handler handler(chain, n);
    return chain_result(chain.context.dialogs.run_modal(independent_limits_template(), handler));
}

// `d` counts from 1 up to the staged dependent_count, separately from the independent
// loudspeakers, so both kinds have a number 1.
int dependent_position_dialog(define_chain& chain, int d) {
    const open_loudspeaker open(chain.context.state, d);
    dependent_position_handler handler(chain, d);
    return chain_result(chain.context.dialogs.run_modal(dependent_position_template(), handler));
}

}  // namespace tessaly
