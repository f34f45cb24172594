/*
 * Runs five modal dialogs over the run and constraint settings. Each edit function builds a
 * handler that holds its own values, passes it with a template to run_modal, and calls the
 * handler's store only if the result is that dialog's OK control. While the dialog is open,
 * on_init fills the controls, and commands and scrolling change the held values and show them
 * again. The weighting, frequency and solutions dialogs clamp each scroll step, so their OK closes
 * at once. The termination and stereo dialogs read typed text, and their OK closes only after
 * every entry has passed its check.
 */
#include "dialogs/settings_dialogs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "config/number_readers.h"
#include "resources/drawmenu.h"
#include "resources/settings_dialogs.h"

namespace tessaly {
namespace {

const char* const input_caption = "Sorry, can not read dialog box input";

// Both weights are per cent of the error parameter.
constexpr int32_t weight_total = 100;

// The frequency bars run from 1000 - upper limit to 1000 - lower limit, so that the arrow
// pointing up raises the frequency on a bar whose positions grow downwards.
constexpr int frequency_bar_origin = 1000;
constexpr int frequency_page_hz = 20;
// The limits are cast to int because the bars and the clamping work in whole hertz; the cast drops
// any fraction.
constexpr int frequency_low_min_hz = static_cast<int>(limits::frequency_low_min);
constexpr int frequency_low_max_hz = static_cast<int>(limits::frequency_low_max);
constexpr int frequency_high_min_hz = static_cast<int>(limits::frequency_high_min);
constexpr int frequency_high_max_hz = static_cast<int>(limits::frequency_high_max);
constexpr int frequency_gap_hz = static_cast<int>(limits::band_min_width);
// Reset in the frequency dialog loads this fixed range, unlike Reset in the termination and stereo
// dialogs, which goes back to the values the dialog opened with.
constexpr int reset_low_hz = 20;
constexpr int reset_high_hz = 300;

// A search that confirms its solution is made twice.
constexpr int32_t confirmed = 2;
// Both values are also the multiplier used in show_searches, so they cannot be renumbered as plain
// flags.
constexpr int32_t unconfirmed = 1;

// Characters of a number the dialogs read from an edit box.
constexpr std::size_t number_field_chars = length_field_chars;

// The answer is not looked at: whichever button is pressed, the callers return to the open dialog
// without changing its controls.
void show_box(message_boxes& boxes, const char* text) {
    boxes.show(message_box_request{text, input_caption, box_icon::none, box_buttons::ok_cancel, box_answer::ok});
}

std::string whole_number_text(long value) { return std::to_string(value); }

bool is_button(int control, std::initializer_list<int> buttons) {
    return std::find(buttons.begin(), buttons.end(), control) != buttons.end();
}

// "Error parameter calculation": the up arrow moves weight from the long-term spectrum to
// the short-term one, so the two always make up the whole error parameter.
class error_weighting_handler final : public dialog_handler {
public:
    explicit error_weighting_handler(const run_settings& s)
        : short_term_(s.weight_short_term), long_term_(s.weight_long_term) {}

    void on_init(dialog_controls& d) override {
        show_values(d);
        d.set_scroll_range(ctl_weighting_scroll, 0, weight_total);
        d.set_scroll_position(ctl_weighting_scroll, short_term_);
    }

    // Either button ends the dialog with its own id, and edit_error_weighting tells them apart by
    // that result. Nothing is written to the settings here.
    void on_command(dialog_controls& d, int control) override {
        if (is_button(control, {ctl_weighting_ok, ctl_weighting_cancel})) d.end_dialog(control);
    }

    void on_scroll(dialog_controls& d, int control, scroll_action action, int) override {
        if (control != ctl_weighting_scroll) return;
        if (action == scroll_action::line_up) short_term_ = std::min(short_term_ + 1, weight_total);
        if (action == scroll_action::line_down) short_term_ = std::max(short_term_ - 1, 0);
        d.set_scroll_range(ctl_weighting_scroll, 0, weight_total);
        // The long-term weight is derived, not stepped, so the sum stays at 100: from 70 and 30,
        // one step up gives 71 and 29. This also runs for actions that change nothing, so a stored
        // pair such as 60 and 30 becomes 60 and 40 at the first scroll event on the bar.
        long_term_ = weight_total - short_term_;
        d.set_scroll_position(ctl_weighting_scroll, short_term_);
        show_values(d);
    }

    void store(run_settings& s) const {
        s.weight_short_term = short_term_;
        s.weight_long_term = long_term_;
    }

private:
    void show_values(dialog_controls& d) const {
        d.set_text(ctl_weighting_short_value, whole_number_text(short_term_));
        d.set_text(ctl_weighting_long_value, whole_number_text(long_term_));
    }

    int32_t short_term_;
    int32_t long_term_;
};

// One frequency of the range with its bar, value control and limits.
struct frequency_bar {
    int bar;
    int value_control;
    int lowest;
    int highest;
};

constexpr frequency_bar low_bar{ctl_frequency_low_scroll, ctl_frequency_low_value, frequency_low_min_hz,
                                frequency_low_max_hz};
constexpr frequency_bar high_bar{ctl_frequency_high_scroll, ctl_frequency_high_value, frequency_high_min_hz,
                                 frequency_high_max_hz};

// "Frequency range of optimization": whole hertz, the two ends at least 50 Hz apart.
class frequency_range_handler final : public dialog_handler {
public:
    // The ends are cut to whole hertz as the dialog opens: 20.7 is held as 20, and OK stores 20
    // even if no bar was moved.
    explicit frequency_range_handler(const run_settings& s)
        : low_(static_cast<int>(std::trunc(s.frequency_low))), high_(static_cast<int>(std::trunc(s.frequency_high))) {}

    void on_init(dialog_controls& d) override { show_values(d); }

    void on_command(dialog_controls& d, int control) override {
        if (control == ctl_frequency_reset) {
            low_ = reset_low_hz;
            high_ = reset_high_hz;
            show_values(d);
        } else if (is_button(control, {ctl_frequency_ok, ctl_frequency_cancel})) {
            d.end_dialog(control);
        }
    }

    void on_scroll(dialog_controls& d, int control, scroll_action action, int thumb) override {
        if (control != low_bar.bar && control != high_bar.bar) return;
        const bool low_used = control == low_bar.bar;
        // A reference, so that the switch below changes the member itself, whichever end the bar
        // belongs to.
        int& value = low_used ? low_ : high_;
        switch (action) {
            case scroll_action::line_up:
                value += 1;
                break;
            case scroll_action::line_down:
                value -= 1;
                break;
            case scroll_action::page_up:
                value += frequency_page_hz;
                break;
            case scroll_action::page_down:
                value -= frequency_page_hz;
                break;
            case scroll_action::thumb_track:
                // Turns a bar position back into hertz, the reverse of what show_bar sets: a thumb
                // at 920 means 80 Hz.
                value = frequency_bar_origin - thumb;
                break;
            default:
                break;
        }
        // The end that was not used gives way to keep the gap; then both ends are brought
        // back into their own limits. Clamping only the end that was used could leave the
        // other one outside its limits (a lowest frequency of 10 Hz after the highest went
        // down to 60 Hz), a range the rest of the program refuses.
        bool other_moved = false;
        // Ends exactly the gap apart pass. With a gap of 50, a low end of 40 and the high end
        // paged down from 100 to 80, 80 - 50 = 30 is below 40, so the low end is pulled to 30
        // before any clamping.
        if (high_ - frequency_gap_hz < low_) {
            other_moved = true;
            if (low_used) {
                high_ = low_ + frequency_gap_hz;
            } else {
                low_ = high_ - frequency_gap_hz;
            }
        }
        // The gap is not tested again after clamping. It holds if the limits leave room for it:
        // the high end's lowest and highest values must each be at least the gap above those of
        // the low end. Keep to that when changing the limits.
        clamp_end(low_used ? low_bar : high_bar);
        if (other_moved) clamp_end(low_used ? high_bar : low_bar);
        show_values(d);
    }

    void store(run_settings& s) const {
        s.frequency_low = static_cast<float>(low_);
        s.frequency_high = static_cast<float>(high_);
    }

private:
    int& value_of(const frequency_bar& b) { return b.bar == low_bar.bar ? low_ : high_; }

    void clamp_end(const frequency_bar& b) {
        int& v = value_of(b);
        v = std::clamp(v, b.lowest, b.highest);
    }

    void show_bar(dialog_controls& d, const frequency_bar& b, int value) const {
        d.set_text(b.value_control, whole_number_text(value));
        // Subtracting from the origin reverses the order, so the highest frequency gives the start
        // of the range and the lowest its end. 300 Hz sits at position 700 and 301 Hz at 699.
        d.set_scroll_range(b.bar, frequency_bar_origin - b.highest, frequency_bar_origin - b.lowest);
        d.set_scroll_position(b.bar, frequency_bar_origin - value);
    }

    void show_values(dialog_controls& d) const {
        show_bar(d, low_bar, low_);
        show_bar(d, high_bar, high_);
    }

    int low_;
    int high_;
};

// "Set number of solutions": the count of searches is the solutions times two when each is
// confirmed.
class number_of_solutions_handler final : public dialog_handler {
public:
    // The processor count is raised to at least 1 first, because std::clamp is undefined when its
    // upper bound is below its lower one. A stored 8 on 4 processors opens as 4, and with a count
    // of 0 both become 1.
    number_of_solutions_handler(const run_settings& s, int32_t searches_in_parallel, int32_t processors)
        : solutions_(s.solutions),
          confirm_factor_(s.confirm_factor),
          processors_(std::max(processors, 1)),
          parallel_(std::clamp(searches_in_parallel, 1, processors_)) {}

    void on_init(dialog_controls& d) override {
        show_solutions(d);
        show_parallel(d);
        // Any stored factor other than 2 shows as unchecked.
        d.set_checked(ctl_solutions_confirm, confirm_factor_ == confirmed);
        show_searches(d);
    }

    void on_command(dialog_controls& d, int control) override {
        if (control == ctl_solutions_confirm) {
            // The factor follows the state of the box rather than being toggled, so the two cannot
            // drift apart. The line with the number of searches depends on it and is written
            // again.
            confirm_factor_ = d.checked(ctl_solutions_confirm) ? confirmed : unconfirmed;
            show_searches(d);
        } else if (is_button(control, {ctl_solutions_ok, ctl_solutions_cancel})) {
            d.end_dialog(control);
        }
    }

    void on_scroll(dialog_controls& d, int control, scroll_action action, int) override {
        if (control == ctl_solutions_parallel_scroll) {
            if (action == scroll_action::line_up) parallel_ = std::min(parallel_ + 1, processors_);
            if (action == scroll_action::line_down) parallel_ = std::max(parallel_ - 1, 1);
            show_parallel(d);
            // The number of parallel searches has no part in the total, so the solutions controls
            // need no refresh.
            return;
        }
        if (control != ctl_solutions_scroll) return;
        if (action == scroll_action::line_up) solutions_ = std::min(solutions_ + 1, limits::solutions_max);
        if (action == scroll_action::line_down) solutions_ = std::max(solutions_ - 1, limits::solutions_min);
        show_solutions(d);
        show_searches(d);
    }

    // The parallel count is not a member of run_settings and goes back through its own reference.
    void store(run_settings& s, int32_t& searches_in_parallel) const {
        s.solutions = solutions_;
        s.confirm_factor = confirm_factor_;
        searches_in_parallel = parallel_;
    }

private:
    void show_parallel(dialog_controls& d) const {
        d.set_text(ctl_solutions_parallel_value, whole_number_text(parallel_));
        d.set_scroll_range(ctl_solutions_parallel_scroll, 1, processors_);
        d.set_scroll_position(ctl_solutions_parallel_scroll, parallel_);
    }

    void show_solutions(dialog_controls& d) const {
        d.set_text(ctl_solutions_value, whole_number_text(solutions_));
        d.set_scroll_range(ctl_solutions_scroll, limits::solutions_min, limits::solutions_max);
        d.set_scroll_position(ctl_solutions_scroll, solutions_);
    }

    // Must be called after any change to the solutions or the factor: 5 solutions with a factor of
    // 2 read as 10.
    void show_searches(dialog_controls& d) const {
        const long searches = static_cast<long>(solutions_) * confirm_factor_;
        d.set_text(ctl_solutions_found, whole_number_text(searches) + " solutions will be found");
    }

    int32_t solutions_;
    int32_t confirm_factor_;
    // Must stay declared before parallel_: members are initialised in declaration order, and the
    // clamp for parallel_ reads this one.
    int32_t processors_;
    int32_t parallel_;
};

// The part of run_settings this dialog edits, grouped so that Reset can restore it with one
// assignment.
struct termination_values {
    int32_t termination_mode;
    int32_t max_iterations;
    float error_tolerance;
};

// "Simplex Termination Criteria".
class termination_criteria_handler final : public dialog_handler {
public:
    termination_criteria_handler(const run_settings& s, message_boxes& boxes)
        : opening_{s.termination_mode, s.max_iterations, s.error_tolerance}, copy_(opening_), boxes_(boxes) {}

    void on_init(dialog_controls& d) override { show_values(d); }

    void on_command(dialog_controls& d, int control) override {
        switch (control) {
            case ctl_termination_within_1mm:
            case ctl_termination_within_error:
            case ctl_termination_either:
                // Only the buttons change here; the held mode is not updated until accept reads
                // them.
                d.select_radio(ctl_termination_within_1mm, ctl_termination_either, control);
                break;
            case ctl_termination_reset:
                // Throws away typed text as well as the chosen mode, since show_values rewrites
                // every control.
                copy_ = opening_;
                show_values(d);
                break;
            case ctl_termination_ok:
                accept(d);
                break;
            case ctl_termination_cancel:
                d.end_dialog(control);
                break;
            default:
                break;
        }
    }

    void store(run_settings& s) const {
        s.termination_mode = copy_.termination_mode;
        s.max_iterations = copy_.max_iterations;
        s.error_tolerance = copy_.error_tolerance;
    }

private:
    void show_values(dialog_controls& d) const {
        // Printed as unsigned, so a negative stored count shows as a large number, -1 as
        // 4294967295.
        d.set_text(ctl_termination_iterations, std::to_string(static_cast<uint32_t>(copy_.max_iterations)));
        char tolerance[32];
        // One decimal and an exponent: 0.00025 shows as 2.5E-04.
        std::snprintf(tolerance, sizeof tolerance, "%7.1E", static_cast<double>(copy_.error_tolerance));
        d.set_text(ctl_termination_tolerance, tolerance);
        // Stays 0, which is none of the three modes' buttons, when the stored mode is not one of
        // them.
        int radio = 0;
        if (copy_.termination_mode == termination_within_1mm) radio = ctl_termination_within_1mm;
        if (copy_.termination_mode == termination_error_tolerance) radio = ctl_termination_within_error;
        if (copy_.termination_mode == termination_either) radio = ctl_termination_either;
        d.select_radio(ctl_termination_within_1mm, ctl_termination_either, radio);
    }

    // The first entry that fails shows one message and returns with the dialog still open. The
    // mode may already have changed in copy_ by then, which does not matter: the next OK reads the
    // buttons again, Reset restores the opening mode and Cancel skips store.
    void accept(dialog_controls& d) {
        // With no button checked, none of these lines applies and the mode keeps its value.
        if (d.checked(ctl_termination_within_1mm)) copy_.termination_mode = termination_within_1mm;
        if (d.checked(ctl_termination_within_error)) copy_.termination_mode = termination_error_tolerance;
        if (d.checked(ctl_termination_either)) copy_.termination_mode = termination_either;

        const std::string tolerance_text = d.text(ctl_termination_tolerance).substr(0, number_field_chars);
        const float tolerance = static_cast<float>(leading_real(tolerance_text));
        const long iterations = unsigned_number(d.text(ctl_termination_iterations));
        // Both numbers are parsed before this test, but neither is used until it has passed; an
        // empty box gets its own message instead of the range one.
        if (tolerance_text.empty()) {
            show_box(boxes_, "Please check minimum error termination value");
            return;
        }
        // Written as "inside" tests so that a typed "nan" is refused too.
        if (!(tolerance >= limits::tolerance_min && tolerance <= limits::tolerance_max)) {
            show_box(boxes_, "Minimum error for termination out of bounds");
            return;
        }
        // Compared while still a long, so that a count too big for 32 bits is refused here and not
        // cut down by the cast below.
        if (iterations < limits::iterations_min || iterations > limits::iterations_max) {
            show_box(boxes_, "Maximum number of iterations requested out of range");
            return;
        }
        copy_.error_tolerance = tolerance;
        copy_.max_iterations = static_cast<int32_t>(iterations);
        d.end_dialog(ctl_termination_ok);
    }

    // Declared before copy_, which is initialised from it. Being const, it stays the state Reset
    // returns to, even after failed attempts at OK.
    const termination_values opening_;
    termination_values copy_;
    message_boxes& boxes_;
};

// "Stereo and other constraints".
class stereo_constraints_handler final : public dialog_handler {
public:
    stereo_constraints_handler(const constraint_settings& c, length_units units, message_boxes& boxes)
        : opening_(c), copy_(c), units_(units), boxes_(boxes) {}

    void on_init(dialog_controls& d) override { show_values(d); }

    void on_command(dialog_controls& d, int control) override {
        switch (control) {
            case ctl_stereo_reset:
                copy_ = opening_;
                show_values(d);
                break;
            case ctl_stereo_ok:
                accept(d);
                break;
            case ctl_stereo_cancel:
                d.end_dialog(control);
                break;
            default:
                break;
        }
    }

    void store(constraint_settings& c) const { c = copy_; }

private:
    void show_values(dialog_controls& d) {
        d.set_text(ctl_stereo_min_distance, format_length(copy_.min_distance, units_));
        d.set_checked(ctl_stereo_min_distance_enabled, copy_.min_distance_enabled != 0);
        d.set_text(ctl_stereo_ratio_min, real_text(copy_.stereo_ratio_min, 4));
        d.set_text(ctl_stereo_ratio_max, real_text(copy_.stereo_ratio_max, 4));
        d.set_checked(ctl_stereo_enabled, copy_.stereo_enabled != 0);
        // Read back from the controls after they are filled, so that accept compares like with
        // like even if a control returns its text differently from how it was set. Reset comes
        // through here too, which keeps these texts in step with copy_.
        distance_shown_ = d.text(ctl_stereo_min_distance);
        ratio_min_shown_ = d.text(ctl_stereo_ratio_min);
        ratio_max_shown_ = d.text(ctl_stereo_ratio_max);
    }

    void accept(dialog_controls& d) {
        // The check boxes are taken before the numbers are tested. A refused entry leaves them in
        // copy_, but they reach the record only through a later OK, which reads them again.
        copy_.min_distance_enabled = d.checked(ctl_stereo_min_distance_enabled) ? 1 : 0;
        copy_.stereo_enabled = d.checked(ctl_stereo_enabled) ? 1 : 0;

        const std::string distance_box = d.text(ctl_stereo_min_distance);
        const std::string distance_text = distance_box.substr(0, length_field_chars);
        // The whole text of the box is compared, and only a changed one is cut to length and
        // parsed. An untouched box yields the held value, marked as parsed, so it still goes
        // through the range test below.
        const parsed_length distance = distance_box == distance_shown_ ? parsed_length{copy_.min_distance, 1}
                                                                       : parse_length(distance_text, units_);
        // The number is checked even when its constraint is switched off, so a bad entry in a
        // disabled constraint also keeps the dialog open. The negated test refuses a value that is
        // not a number.
        if (distance_text.empty() || distance.ok != 1 ||
            !(distance.metres >= 0.0f && distance.metres <= limits::min_distance_max)) {
            show_box(boxes_, "Please check minimum distance value");
            return;
        }
        const std::string ratio_min_text = d.text(ctl_stereo_ratio_min);
        // A ratio held as 1.23456 is shown with fewer digits; parsing that text again would round
        // the setting each time the dialog closed with OK.
        const float ratio_min = ratio_min_text == ratio_min_shown_ ? copy_.stereo_ratio_min
                                                                   : static_cast<float>(leading_real(ratio_min_text));
        if (ratio_min_text.empty() ||
            !(ratio_min >= limits::stereo_ratio_lowest && ratio_min <= limits::stereo_ratio_highest)) {
            show_box(boxes_, "Please check minimum stereo ratio distance value");
            return;
        }
        const std::string ratio_max_text = d.text(ctl_stereo_ratio_max);
        const float ratio_max = ratio_max_text == ratio_max_shown_ ? copy_.stereo_ratio_max
                                                                   : static_cast<float>(leading_real(ratio_max_text));
        // Compared with the minimum just accepted, not the one held before, so both ends can be
        // moved in one go. Equal ends pass, and the minimum's own test already keeps the maximum
        // above the lowest ratio.
        if (ratio_max_text.empty() || !(ratio_max >= ratio_min && ratio_max <= limits::stereo_ratio_highest)) {
            show_box(boxes_, "Please check maximum stereo ratio distance value");
            return;
        }
        // Stored together, after the last check. Until then copy_ must hold the values behind the
        // remembered texts: if the distance were stored earlier and the ratio then refused, a box
        // typed back to its first text would be taken as unchanged and yield the new distance.
        copy_.min_distance = distance.metres;
        copy_.stereo_ratio_min = ratio_min;
        copy_.stereo_ratio_max = ratio_max;
        d.end_dialog(ctl_stereo_ok);
    }

    const constraint_settings opening_;
    constraint_settings copy_;
    length_units units_;
    message_boxes& boxes_;
    // The texts the boxes were filled with. The boxes show four significant digits (or
    // tenths of an inch); a box still holding its text keeps the value behind it exactly.
    std::string distance_shown_, ratio_min_shown_, ratio_max_shown_;
};

}  // namespace

int edit_error_weighting(dialog_host& dialogs, run_settings& settings) {
    error_weighting_handler handler(settings);
    const int result = dialogs.run_modal(error_parameter_template(), handler);
    if (result == ctl_weighting_ok) handler.store(settings);
    return result;
}

int edit_frequency_range(dialog_host& dialogs, run_settings& settings) {
    frequency_range_handler handler(settings);
    const int result = dialogs.run_modal(frequency_range_template(), handler);
    if (result == ctl_frequency_ok) handler.store(settings);
    return result;
}

int edit_number_of_solutions(dialog_host& dialogs, run_settings& settings, int32_t& searches_in_parallel,
                             int32_t processors) {
    // The handler limits the parallel count on its own copy, so after Cancel the caller's number
    // is still the one it passed in, even if it was above the processor count.
    number_of_solutions_handler handler(settings, searches_in_parallel, processors);
    const int result = dialogs.run_modal(number_of_solutions_template(), handler);
    if (result == ctl_solutions_ok) handler.store(settings, searches_in_parallel);
    return result;
}

int edit_termination_criteria(dialog_host& dialogs, message_boxes& boxes, run_settings& settings) {
    termination_criteria_handler handler(settings, boxes);
    const int result = dialogs.run_modal(termination_criteria_template(), handler);
    if (result == ctl_termination_ok) handler.store(settings);
    return result;
}

int edit_stereo_constraints(dialog_host& dialogs, message_boxes& boxes, constraint_settings& record,
                            constraint_settings& engine_copy, length_units units) {
    stereo_constraints_handler handler(record, units, boxes);
    const int result = dialogs.run_modal(stereo_constraints_template(), handler);
    // The store has to come before the copy, or the engine would keep working with the constraints
    // from before the edit. After Cancel the copy still runs and passes on the unedited record.
    if (result == ctl_stereo_ok) handler.store(record);
    engine_copy = record;
    return result;
}

}  // namespace tessaly
