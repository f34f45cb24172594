/*
 * Turns the arguments of tessaly-batch into one batch_options value and later lays that value over
 * a loaded configuration. The parsing loop hands each option to a reader that takes the option's
 * values and stores them at once; checks of options against each other wait until the whole line
 * is read, so the order typed does not matter to them. Optional fields keep "not given" apart from
 * a given 0 or false, which the apply functions rely on to leave the configuration's own values
 * alone. The arrangement text of --evaluate is stored unread, since reading it needs the number of
 * points expected.
 */
#include "app/batch_options.h"

#include <cmath>
#include <map>

#include "app/batch_argument_reader.h"
#include "app/batch_option_modes.h"
#include "app/batch_print_options.h"
#include "config/free_format_reader.h"
#include "optimizer/parallel_run.h"
#include "optimizer/run_state_codes.h"
#include "optimizer/temporary_results_file.h"
#include "resources/drawmenu.h"

namespace tessaly {

namespace {

// The same reading as the data files': a tiny or huge value is a number out of range, not
// "not a number".
number_status read_real(const std::string& text, float& value) { return parse_real(text, value); }

// Ends a sentence the caller has begun with the quoted value. Meant for a failed status:
// number_status::ok would also come out as "is not a number".
const char* real_fault(number_status status) {
    return status == number_status::out_of_range ? "is out of range" : "is not a number";
}

// The cast drops any fraction, towards zero: 20.7 gives "20".
std::string whole(float v) { return std::to_string(static_cast<long>(v)); }

// The views --view accepts. 305 is not among them, but read_option refuses it earlier with a
// message of its own.
bool is_exported_view(int32_t view) {
    return view == view_startup || view == cmd_view_data || view == cmd_view_room || view == cmd_view_spectra ||
           view == cmd_view_configuration || view == cmd_view_grp || view == cmd_view_error;
}

// "WIDTHxHEIGHT", each a whole number of pixels within the picture limits.
bool read_view_size(const std::string& text, int32_t& width, int32_t& height, std::string& error) {
    // Splits at the first x of either case: "1280x800" gives "1280" and "800". A second x stays in
    // the text of the height.
    const std::string::size_type x = text.find_first_of("xX");
    long w = 0, h = 0;
    if (x == std::string::npos || !read_integer(text.substr(0, x), w) || !read_integer(text.substr(x + 1), h)) {
        error = "--size needs WIDTHxHEIGHT in whole pixels, such as 1280x800, not \"" + text + "\"";
        return false;
    }
    const std::string range =
        " is outside its range " + std::to_string(view_size_min) + " to " + std::to_string(view_size_max);
    // The limits are tested on the long values, before the casts to int32_t below could cut a huge
    // number down to one that looks valid. Nothing is stored until both sides pass, so a refused
    // size leaves width and height as they were.
    if (w < view_size_min || w > view_size_max) {
        error = "--size: the width " + std::to_string(w) + range;
        return false;
    }
    if (h < view_size_min || h > view_size_max) {
        error = "--size: the height " + std::to_string(h) + range;
        return false;
    }
    width = static_cast<int32_t>(w);
    height = static_cast<int32_t>(h);
    return true;
}

// The combinations the single options cannot judge alone.
bool check_view_options(const batch_options& o, bool size_given, std::string& error) {
    // Without --view, --size still has a use if --views-dir is given. The flag size_given is
    // needed because the size fields start at 1280x800: the fields alone cannot tell a typed
    // --size 1280x800 from none.
    if (!o.view) {
        if (!o.output_path.empty()) {
            error = "--output names the picture of --view: give --view too";
            return false;
        }
        if (size_given && o.views_dir.empty()) {
            error =
                "--size is the size of the --view picture or of the --views-dir pictures: give --view or "
                "--views-dir too";
            return false;
        }
        return true;
    }
    if (o.output_path.empty()) {
        error = "--view needs --output FILE (.png or .pdf)";
        return false;
    }
    if (!ends_with_ignoring_case(o.output_path, ".png") && !ends_with_ignoring_case(o.output_path, ".pdf")) {
        error = "--output \"" + o.output_path + "\" must end in .png (an image) or .pdf (a PDF page)";
        return false;
    }
    if (!o.save_config_path.empty()) {
        error = "--view draws the screen of a run or an evaluation; --save-config makes neither";
        return false;
    }
    // mode_of looks at the start-up view before it looks at --evaluate, so without this refusal
    // the pair would count as a plain start-up screen and the evaluation would go unmentioned.
    if (*o.view == view_startup && o.evaluate) {
        error = "--view 98 draws the start-up screen, which shows no results: it cannot be given with --evaluate";
        return false;
    }
    if (*o.view == cmd_view_configuration && o.evaluate) {
        error =
            "--view 304 draws the configuration report, which shows no results: it cannot be given with "
            "--evaluate";
        return false;
    }
    return true;
}

// One option and its values, read into `o`. false, with the message, when it is unknown or
// its value is not usable.
bool read_option(const std::string& option, argument_reader& r, batch_options& o, bool& size_given,
                 std::string& error) {
    // Holds a value that is taken as text before it is judged. The reader was built on the same
    // error string as this function's, so a false from one of its calls is passed on without a
    // message being set here.
    std::string text;
    if (option == "--help" || option == "-h") {
        // Does not end the parsing: a bad option after --help is still refused.
        o.help = true;
    } else if (option == "--version") {
        o.version = true;
    } else if (option == "--config") {
        if (!r.path_of(option, o.config_path)) return false;
    } else if (option == "--data-dir") {
        if (!r.path_of(option, o.data_dir, "the name of a directory")) return false;
    } else if (option == "--results") {
        if (!r.path_of(option, o.results_path)) return false;
        if (o.results_path.size() > max_results_path_chars) {
            error = "--results: the path is longer than 256 characters";
            return false;
        }
    } else if (option == "--save-config") {
        if (!r.path_of(option, o.save_config_path)) return false;
    } else if (option == "--evaluate") {
        if (!r.value_of(option, text)) return false;
        o.evaluate = text;
    } else if (option == "--view") {
        // The wide range 0 to 999 lets the two tests below answer a wrong number with a message
        // about views instead of one about a range. They may dereference o.view because a
        // successful read has set it.
        if (!r.integer_in(option, 0, 999, o.view)) return false;
        // A wizard's use is not stored in a configuration file: only the window that ran
        // the wizard knows what to report.
        if (*o.view == cmd_view_wizard_info) {
            error = "--view 305: the wizard report exists only in the window session that ran the wizard";
            return false;
        }
        if (!is_exported_view(*o.view)) {
            error = "--view " + std::to_string(*o.view) +
                    " is not a screen tessaly-batch can draw: 98 (start-up screen), 301 (Data view), "
                    "302 (Room view), 303 (Spectra view), 304 (configuration report), 306 (GRP "
                    "view) or 307 (error-parameter graph)";
            return false;
        }
    } else if (option == "--output") {
        if (!r.path_of(option, o.output_path)) return false;
    } else if (option == "--size") {
        if (!r.value_of(option, text)) return false;
        if (!read_view_size(text, o.view_width, o.view_height, error)) return false;
        size_given = true;
    } else if (option == "--log-frequency" || option == "--no-log-frequency") {
        o.log_frequency = option == "--log-frequency";
    } else if (option == "--classic-views" || option == "--no-classic-views") {
        o.classic_views = option == "--classic-views";
    } else if (option == "--json") {
        o.json = true;
    } else if (option == "--quiet") {
        o.quiet = true;
    } else if (option == "--sensitivity") {
        o.sensitivity = true;
    } else if (option == "--seat") {
        if (!r.value_of(option, text)) return false;
        float offset[3];
        std::string why;
        // One triple is read by the same parser as an arrangement, with points = 1: "0.5,0,0"
        // fills the offset with 0.5, 0 and 0.
        if (!parse_arrangement(text, 1, offset, why)) {
            error = "--seat " + text + ": " + why;
            return false;
        }
        // Tested before the push, so the list holds at most max_seats entries; apply_seat_options
        // copies it by index into the room and counts on that.
        if (o.seats.size() == static_cast<std::size_t>(max_seats)) {
            error = "--seat is given more than " + std::to_string(max_seats) +
                    " times: a configuration holds at most " + std::to_string(max_seats) + " seats";
            return false;
        }
        o.seats.push_back({offset[0], offset[1], offset[2]});
    } else if (option == "--worst-seat" || option == "--no-worst-seat") {
        o.seat_mode = option == "--worst-seat" ? seats_worst : seats_mean;
    } else if (option == "--jobs") {
        // integer_in fills an optional, while o.jobs is a plain number whose default is 1; hence
        // the detour through a local.
        std::optional<int32_t> jobs;
        if (!r.integer_in(option, 0, max_parallel_searches, jobs)) return false;
        o.jobs = *jobs;
    } else if (option == "--solutions") {
        if (!r.integer_in(option, limits::solutions_min, limits::solutions_max, o.solutions)) return false;
    } else if (option == "--confirm") {
        // The field holds a factor, not a switch: 2 with the confirmation and 1 without it, where
        // the switches below store 1 and 0.
        o.confirm_factor = 2;
    } else if (option == "--no-confirm") {
        o.confirm_factor = 1;
    } else if (option == "--repeatable") {
        o.repeatable_starts = 1;
    } else if (option == "--no-repeatable") {
        o.repeatable_starts = 0;
    } else if (option == "--extreme") {
        o.extreme_starts = 1;
    } else if (option == "--no-extreme") {
        o.extreme_starts = 0;
    } else if (option == "--frequency-based") {
        o.frequency_based_modal = 1;
    } else if (option == "--time-based") {
        o.frequency_based_modal = 0;
    } else if (option == "--iterations") {
        if (!r.integer_in(option, limits::iterations_min, limits::iterations_max, o.max_iterations)) return false;
    } else if (option == "--tolerance") {
        if (!r.value_of(option, text)) return false;
        float v = 0;
        const number_status status = read_real(text, v);
        if (status == number_status::out_of_range) {
            error = "--tolerance " + text + " is out of range";
            return false;
        }
        if (status != number_status::ok) {
            error = "--tolerance needs a number, not \"" + text + "\"";
            return false;
        }
        if (v < limits::tolerance_min || v > limits::tolerance_max) {
            error = "--tolerance " + text + " is outside its range 1e-10 to 1.0 (per cent)";
            return false;
        }
        o.error_tolerance = v;
    } else if (option == "--termination") {
        std::optional<int32_t> mode;
        if (!r.integer_in(option, 1, 11, mode)) return false;
        // The range above still lets 2 to 9 through; this test leaves the three modes that exist.
        if (*mode != termination_within_1mm && *mode != termination_error_tolerance && *mode != termination_either) {
            error = "--termination must be 1 (within 1 mm), 10 (per-cent error) or 11 (either)";
            return false;
        }
        o.termination_mode = mode;
    } else if (option == "--weights") {
        // Only the short-term weight is stored. apply_overrides derives the long-term one from it.
        if (!r.integer_in(option, 0, 100, o.weight_short_term)) return false;
    } else if (option == "--band") {
        // Both ends are read into locals and stored together after the width test, so the band is
        // overridden as a pair or not at all.
        std::optional<int32_t> low, high;
        if (!r.integer_in("--band LOW", static_cast<long>(limits::frequency_low_min),
                          static_cast<long>(limits::frequency_low_max), low))
            return false;
        if (!r.integer_in("--band HIGH", static_cast<long>(limits::frequency_high_min),
                          static_cast<long>(limits::frequency_high_max), high))
            return false;
        if (static_cast<float>(*high) < static_cast<float>(*low) + limits::band_min_width) {
            error = "--band: the highest frequency must be at least " + whole(limits::band_min_width) +
                    " Hz above the lowest";
            return false;
        }
        o.frequency_low = static_cast<float>(*low);
        o.frequency_high = static_cast<float>(*high);
    } else {
        // Two results are told apart here: false means a print option with an unusable value,
        // whose message is already set, while true with matched still false means that no one
        // knows the option.
        bool matched = false;
        if (!read_print_option(option, r, o, error, matched)) return false;
        if (!matched) {
            error = "unknown option \"" + option + "\" (see --help)";
            return false;
        }
    }
    return true;
}

// A switch and its opposite set one field, and so count as one option.
std::string option_group(const std::string& option) {
    // Gives the key under which repeats are found: "-h" becomes "--help", and "--no-confirm" loses
    // its first five characters and becomes "--confirm". The rfind from position 0 tests the start
    // of the text only. Unknown spellings do not get here, as read_option has refused them before.
    if (option == "-h") return "--help";
    if (option == "--time-based") return "--frequency-based";
    if (option.rfind("--no-", 0) == 0) return "--" + option.substr(5);
    return option;
}

// What was typed when a group first appeared, kept for the message should a later option of the
// group disagree.
struct first_given {
    std::string spelling;
    std::string values;
};

// Different spellings in one group are opposites, such as --confirm and --no-confirm; equal
// spellings differ in their values, such as --jobs 2 and --jobs 4. "-h" beside "--help" does not
// come this far, since setting the same flag again changes nothing.
std::string conflict_message(const first_given& first, const std::string& option, const std::string& values) {
    if (first.spelling != option) return first.spelling + " and " + option + " contradict each other: give one of them";
    return option + " is given twice with different values, \"" + first.values + "\" and \"" + values +
           "\": give it once";
}

}  // namespace

// Options are written straight into `o` as they are read, so after a false return it may hold part
// of the command line and should not be used.
bool parse_batch_options(const std::vector<std::string>& arguments, batch_options& o, std::string& error) {
    argument_reader r(arguments, error);
    bool size_given = false;
    // Each option as first given, by group, and the groups in the order given.
    std::map<std::string, first_given> given;
    // Holds the first spelling of each group, in the order typed, so that
    // check_options_have_effect names the first idle option as the user wrote it.
    std::vector<std::string> spellings;
    while (!r.done()) {
        // The index of the option itself. Its values then run from start + 1 up to the reader's
        // position after read_option, which is one past the last value taken.
        const std::size_t start = r.position();
        const std::string option = r.next();
        // A repeat that leaves every field as it was repeats the same value, however written.
        const batch_options before = o;
        if (!read_option(option, r, o, size_given, error)) return false;
        const std::string values = r.taken(start + 1, r.position());
        // try_emplace leaves an existing entry untouched, so `first` still shows the earlier
        // spelling and values when the group comes again.
        const auto [first, is_new] = given.try_emplace(option_group(option), first_given{option, values});
        // Each --seat adds a seat: the one option that is given again and again.
        if (option == "--seat" && !is_new) continue;
        // A repeat is judged by its effect on the fields, not by its text: --tolerance 1 followed
        // by --tolerance 1.0 passes, while --confirm followed by --no-confirm changes the factor
        // from 2 to 1 and is refused.
        if (is_new) {
            spellings.push_back(option);
        } else if (!(o == before)) {
            error = conflict_message(first->second, option, values);
            return false;
        }
    }
    if (o.evaluate && !o.save_config_path.empty()) {
        error = "--evaluate and --save-config cannot be given together";
        return false;
    }
    // The first check that fails ends the chain and its message stands. The test for idle options
    // comes last, when contradictory combinations have already had their more exact messages.
    return check_view_options(o, size_given, error) && check_print_options(o, error) &&
           check_options_have_effect(o, spellings, error);
}

// A run that ended well still carries run_running, hence its place under exit_finished. A code
// without a case counts as stopped, so a new kind of failure needs its own case to be reported as
// one.
int exit_status_for_run_state(int32_t code) {
    switch (code) {
        case run_running:
            return exit_finished;
        case run_stereo_failed:
        case run_min_distance_failed:
        case run_source_outside_room:
        case run_source_on_listener:
        case run_error_not_finite:
            return exit_constraint_failure;
        default:
            return exit_stopped;
    }
}

// The mode is applied even when no --seat is given, so --worst-seat alone changes how the
// configuration's own seats combine.
std::string apply_seat_options(const batch_options& o, room_configuration& room) {
    if (o.seat_mode) room.seats.mode = *o.seat_mode;
    if (o.seats.empty()) return {};
    // The seats given replace the configuration's instead of adding to them. The count is set
    // before the loop, and each offset is copied before seat_problem judges it, so a refusal
    // leaves the room partly changed. Seats are numbered from 1 in messages: index 1 is reported
    // as "--seat 2".
    room.seats.count = static_cast<int32_t>(o.seats.size());
    for (std::size_t k = 0; k < o.seats.size(); ++k) {
        for (int c = 0; c < 3; ++c) room.seats.offset[k][c] = o.seats[k][static_cast<std::size_t>(c)];
        const int number = static_cast<int>(k) + 1;
        std::string problem = seat_problem(room, number, room.seats.offset[k]);
        if (!problem.empty()) return "--seat " + std::to_string(number) + ": " + problem;
    }
    return {};
}

// Each test asks whether the option was given, not whether its value is nonzero: the 0 of
// --no-repeatable or --time-based is still written over the configuration's setting.
void apply_overrides(const batch_options& o, run_settings& s) {
    if (o.solutions) s.solutions = *o.solutions;
    if (o.confirm_factor) s.confirm_factor = *o.confirm_factor;
    if (o.repeatable_starts) s.repeatable_starts = *o.repeatable_starts;
    if (o.extreme_starts) s.extreme_starts = *o.extreme_starts;
    if (o.frequency_based_modal) s.frequency_based_modal = *o.frequency_based_modal;
    if (o.max_iterations) s.max_iterations = *o.max_iterations;
    if (o.error_tolerance) s.error_tolerance = *o.error_tolerance;
    if (o.termination_mode) s.termination_mode = *o.termination_mode;
    // One option sets both weights so that they add up to 100: --weights 30 gives 30 and 70.
    if (o.weight_short_term) {
        s.weight_short_term = *o.weight_short_term;
        s.weight_long_term = 100 - *o.weight_short_term;
    }
    if (o.frequency_low) s.frequency_low = *o.frequency_low;
    if (o.frequency_high) s.frequency_high = *o.frequency_high;
}

// `vector` must have room for 3 * points values. They are stored as they are read, so after a
// failure the first ones may already be overwritten.
bool parse_arrangement(const std::string& text, int points, float vector[], std::string& error) {
    std::vector<std::string> groups;
    std::string::size_type start = 0;
    // Empty pieces are kept. "1,2,3;" therefore makes two groups, the second empty, and is refused
    // when one point is expected; an empty text makes one empty group.
    for (;;) {
        const std::string::size_type end = text.find(';', start);
        groups.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (static_cast<int>(groups.size()) != points) {
        error = "--evaluate needs " + std::to_string(points) +
                " positions x,y,z separated by ';' (each independent loudspeaker, then the listener), got " +
                std::to_string(groups.size());
        return false;
    }
    for (int g = 0; g < points; ++g) {
        std::string group = groups[static_cast<std::size_t>(g)];
        std::vector<std::string> values;
        std::string::size_type s = 0;
        for (;;) {
            const std::string::size_type e = group.find(',', s);
            std::string v = group.substr(s, e == std::string::npos ? std::string::npos : e - s);
            // Blanks around a number are allowed.
            const auto first = v.find_first_not_of(' ');
            const auto last = v.find_last_not_of(' ');
            // A value that is empty or all blanks becomes an empty string rather than being
            // dropped, so "1,,3" still counts as three values and the fault is found when the
            // middle one is read.
            values.push_back(first == std::string::npos ? std::string() : v.substr(first, last - first + 1));
            if (e == std::string::npos) break;
            s = e + 1;
        }
        // The last point is the listener: with points = 3, groups 0 and 1 are loudspeakers 1 and
        // 2, and group 2 is the listener.
        const std::string which = g == points - 1 ? "the listener" : "loudspeaker " + std::to_string(g + 1);
        if (values.size() != 3) {
            error = "--evaluate: position " + std::to_string(g + 1) + " (" + which + ") needs three values x,y,z";
            return false;
        }
        for (int c = 0; c < 3; ++c) {
            float v = 0;
            const number_status status = read_real(values[static_cast<std::size_t>(c)], v);
            if (status != number_status::ok) {
                error = "--evaluate: \"" + values[static_cast<std::size_t>(c)] + "\" in position " +
                        std::to_string(g + 1) + " (" + which + ") " + real_fault(status);
                return false;
            }
            // Three values per point, one after the other: the z of the second point (g = 1, c =
            // 2) goes to index 5.
            vector[3 * g + c] = v;
        }
    }
    return true;
}

}  // namespace tessaly
