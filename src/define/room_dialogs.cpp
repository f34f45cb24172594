// The room's dialogs of the define chain: its dimensions, the woofers of a cabinet and the
// listener's limits.
#include "define/define_dialogs.h"

#include <cstdint>
#include <string>

#include "config/number_readers.h"
#include "config/units.h"
#include "define/chain_handler.h"
#include "define/wizards.h"
#include "resources/define_dialogs.h"
#include "resources/drawmenu.h"

namespace tessaly {
namespace {

// Two cabinets of five woofers are independent loudspeaker 1 and nine dependent ones, which
// the ten dependent entries still hold.
constexpr int32_t max_woofers_per_cabinet = 5;

// A length as format_length writes it that reads back no larger than `limit_m`, so that a
// largest value quoted in a message is accepted when it is typed back: format_length rounds
// to the nearest step it shows, which may lie above the limit.
std::string length_text_at_most(float limit_m, length_units units) {
    std::string text = format_length(limit_m, units);
    float step_m = 0.0f;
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

class room_dimensions_handler final : public chain_handler {
public:
    using chain_handler::chain_handler;

    void on_init(dialog_controls& d) override {
        define_state& st = c_.state;
        const int32_t metric = c_.metric_units();
        if (chain_.mode == define_mode_whole || st.room_dialog_visited) show_dimensions(d, metric);
        show_units(d, metric);
        st.room_dialog_visited = true;
    }

private:
    void on_control(dialog_controls& d, int control) override {
        if (control != ctl_room_metres && control != ctl_room_feet) return;
        const int32_t in_use = c_.metric_units();
        if ((control == ctl_room_metres) == (in_use == 1)) {
            // The units already in use: nothing to switch, and what was typed stays.
            show_units(d, in_use);
            return;
        }
        // The menu toggle asks before it switches, so the units may stay as they were.
        const int32_t metric = c_.toggle_metric_units();
        show_units(d, metric);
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
                s_.room_dimensions[axis] = p.metres;
                if (!(p.metres > limits::room_min_m))
                    fault = std::string(" too ") + "small" + "?";
                else if (!(p.metres < limits::room_max_m))
                    fault = std::string(" too ") + "large" + "?";
            }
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
        for (int axis = 0; axis < axes; ++axis)
            lengths_.show(d, ctl_room_length + axis, s_.room_dimensions[axis], units);
    }
};

class woofer_spacing_handler final : public chain_handler {
public:
    using chain_handler::chain_handler;

    void on_init(dialog_controls&) override {}

    int32_t woofers = 0;
    float spacing_m = 0.0f;

private:
    void accept(dialog_controls& d) override {
        const char* caption = "Define woofers";
        woofers = whole_number(d.text(ctl_woofer_count));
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
        if (!(p.metres >= 0.0f && p.metres <= largest_m))
            return warn(c_,
                        "With " + std::to_string(woofers) + " woofers in each cabinet the spacing must lie between " +
                            format_length(0.0f, units) + " and " + length_text_at_most(largest_m, units) +
                            " to keep every woofer in the room",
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
            lengths_.show(d, ctl_listener_first_minimum + axis, s_.listener.minimum[axis], units);
            lengths_.show(d, ctl_listener_first_maximum + axis, s_.listener.maximum[axis], units);
        }
    }

private:
    void accept(dialog_controls& d) override {
        const length_units units = units_of(c_);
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

}  // namespace

int room_dimensions_dialog(define_chain& chain) {
    room_dimensions_handler handler(chain);
    return chain_result(chain.context.dialogs.run_modal(room_dimensions_template(), handler));
}

int woofer_spacing_dialog(define_chain& chain) {
    woofer_spacing_handler handler(chain);
    const int result = chain_result(chain.context.dialogs.run_modal(woofer_spacing_template(), handler));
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

}  // namespace tessaly
