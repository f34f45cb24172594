/*
 * Moves room configurations between the record, the staging copy and the engine's copy, and judges
 * whether settings, limits and seats are usable. The four copy functions share one field-by-field
 * template, so they agree on which limits and loudspeaker fields travel. The checks keep no state:
 * they return a sentence for the first fault they meet, or an empty string. The limits and seat
 * checks take the room dimensions as given, so room_dimensions_problem comes before them, as it
 * does when a file is decoded.
 */
#include "config/configuration.h"

#include <cmath>
#include <cstring>

#include "config/units.h"

namespace tessaly {

namespace {

// Array references fix the length at 3 in the type, so passing an array of another size does not
// compile.
void copy3(const float (&from)[3], float (&to)[3]) {
    for (int axis = 0; axis < 3; ++axis) to[axis] = from[axis];
}

void copy3(const int32_t (&from)[3], int32_t (&to)[3]) {
    for (int axis = 0; axis < 3; ++axis) to[axis] = from[axis];
}

// The limits block and the loudspeaker block, field by field. Names and levels are not part
// of either block: the record keeps the name indexes, the engine keeps the levels.
template <typename From, typename To>
void copy_blocks(const From& from, To& to) {
    copy3(from.room_dimensions, to.room_dimensions);
    copy3(from.listener.minimum, to.listener.minimum);
    copy3(from.listener.maximum, to.listener.maximum);
    // The counts are copied unchecked; the loops below run to the table size and do not depend on
    // them.
    to.independent_count = from.independent_count;
    to.dependent_count = from.dependent_count;
    // Every entry, in use or not: unused entries travel unchanged into the saved file.
    for (int k = 0; k < max_loudspeakers; ++k) {
        copy3(from.independent[k].minimum, to.independent[k].minimum);
        copy3(from.independent[k].maximum, to.independent[k].maximum);
        copy3(from.independent[k].constrain_to_listener, to.independent[k].constrain_to_listener);
    }
    for (int d = 0; d < max_loudspeakers; ++d) {
        to.dependent[d].controlling_driver = from.dependent[d].controlling_driver;
        copy3(from.dependent[d].displacement, to.dependent[d].displacement);
        to.dependent[d].mode_flags = from.dependent[d].mode_flags;
    }
}

// Switches are 32-bit integers that may come from a file, so a value such as 7 can occur and must
// not pass for true.
bool is_flag(int32_t value) { return value == 0 || value == 1; }

constexpr const char* axis_letters[3] = {"x", "y", "z"};
constexpr const char* dimension_names[3] = {"length", "width", "height"};

// Written as an "inside" test so that a NaN fails it.
bool inside(float value, float dimension) { return value >= 0.0f && value <= dimension; }

// A real outside its range; a NaN or an infinity is named as such rather than printed.
std::string real_outside(const std::string& what, float value, const char* unit, float low, float high) {
    if (!std::isfinite(value)) return what + " is not a finite number";
    // `unit` brings its own leading space and follows the value alone; the two bounds are printed
    // bare.
    return what + " " + real_text(value, 5) + unit + " is outside " + real_text(low, 5) + " to " + real_text(high, 5);
}

std::string outside_text(const std::string& box, int axis) {
    return box + " limits lie outside the room (" + axis_letters[axis] + ")";
}

}  // namespace

void set_speaker_name(speaker_name_list& names, int index, const char* text) {
    // An index outside 0 to 99 is ignored without a report. speaker_name_count stays as it is,
    // whichever entry is written.
    if (index < 0 || index >= max_names) return;
    char* entry = names.speaker_names[index];
    // Zero the whole entry so that the bytes after the terminator, which the files store,
    // do not depend on what the entry held before.
    std::memset(entry, 0, name_bytes);
    // A null text leaves an empty name. `text` must not point into this same entry, which has been
    // wiped by now.
    if (text == nullptr) return;
    // Stops after 24 characters, so the last byte keeps its zero from the memset and terminates
    // the name even when the text is cut.
    for (int i = 0; i < name_bytes - 1 && text[i] != '\0'; ++i) entry[i] = text[i];
}

// The staging type has no constraints or seats, so editing a definition there cannot change them.
void stage_configuration(const room_configuration& record, configuration_staging& staging) {
    copy_blocks(record, staging);
}

// Overwrites both blocks in the record without checking the staged values; names, levels,
// constraints and seats stay as they were.
void apply_staging(const configuration_staging& staging, room_configuration& record) { copy_blocks(staging, record); }

void copy_configuration_to_engine(const room_configuration& record, room_configuration& engine_copy) {
    copy_blocks(record, engine_copy);
    // The constraints do not travel in this direction, though the copy back brings them: whatever
    // the record holds for them is replaced by the engine's values on the way back.
    engine_copy.seats = record.seats;
}

void copy_configuration_from_engine(const room_configuration& engine_copy, room_configuration& record) {
    copy_blocks(engine_copy, record);
    record.constraints = engine_copy.constraints;
    record.seats = engine_copy.seats;
}

std::string run_settings_problem(const run_settings& s) {
    using namespace limits;
    const auto number = [](double v) { return real_text(v, 5); };
    // Written as "inside" tests so that a NaN read from a file fails them.
    if (!(s.frequency_low >= frequency_low_min && s.frequency_low <= frequency_low_max))
        return "The lowest frequency " + number(s.frequency_low) + " Hz is outside " + number(frequency_low_min) +
               " to " + number(frequency_low_max);
    // The lower bound is the greater of 80 Hz and the lowest frequency plus 50. A lowest of 20
    // gives 70, so 80 decides; a lowest of 100 asks for at least 150.
    if (!(s.frequency_high >= frequency_high_min && s.frequency_high <= frequency_high_max &&
          s.frequency_high >= s.frequency_low + band_min_width))
        return "The highest frequency " + number(s.frequency_high) + " Hz is outside " + number(frequency_high_min) +
               " to " + number(frequency_high_max) + " or less than " + number(band_min_width) + " Hz above the lowest";
    if (s.solutions < solutions_min || s.solutions > solutions_max)
        return "The number of solutions " + std::to_string(s.solutions) + " is outside " +
               std::to_string(solutions_min) + " to " + std::to_string(solutions_max);
    // search_count multiplies this by the solutions, so this test and the one above hold a run to
    // between 1 and 198 searches.
    if (s.confirm_factor != 1 && s.confirm_factor != 2)
        return "The confirm factor " + std::to_string(s.confirm_factor) + " is neither 1 nor 2";
    // The long-term weight needs no range test of its own, being the complement: 30 passes only
    // with 70. The short-term range is tested first, so that the subtraction cannot overflow on a
    // wild value from a file.
    if (s.weight_short_term < 0 || s.weight_short_term > 100 || s.weight_long_term != 100 - s.weight_short_term)
        return "The error weights " + std::to_string(s.weight_short_term) + " and " +
               std::to_string(s.weight_long_term) + " do not make up 100 per cent";
    if (!is_flag(s.extreme_starts) || !is_flag(s.repeatable_starts) || !is_flag(s.frequency_based_modal))
        return "A switch of the starting positions or the modal calculation is neither 0 nor 1";
    if (s.termination_mode != termination_within_1mm && s.termination_mode != termination_error_tolerance &&
        s.termination_mode != termination_either)
        return "The termination mode " + std::to_string(s.termination_mode) + " is none of 1, 10 and 11";
    if (s.max_iterations < iterations_min || s.max_iterations > iterations_max)
        return "The iteration limit " + std::to_string(s.max_iterations) + " is outside " +
               std::to_string(iterations_min) + " to " + std::to_string(iterations_max);
    if (!(s.error_tolerance >= tolerance_min && s.error_tolerance <= tolerance_max))
        return "The error tolerance " + number(s.error_tolerance) + " is outside " + number(tolerance_min) + " to " +
               number(tolerance_max);
    return {};
}

// Builds the whole sentence and drops it, so that the verdict and the text cannot disagree.
bool run_settings_valid(const run_settings& s) { return run_settings_problem(s).empty(); }

std::string constraint_settings_problem(const constraint_settings& c) {
    using namespace limits;
    if (!is_flag(c.min_distance_enabled))
        return "The minimum distance switch " + std::to_string(c.min_distance_enabled) + " is neither 0 nor 1";
    if (!is_flag(c.stereo_enabled))
        return "The stereo ratio switch " + std::to_string(c.stereo_enabled) + " is neither 0 nor 1";
    // The values are checked whether or not their switch is on: the dialog shows and keeps
    // them, and switching the constraint on must not bring an unusable value into a run.
    if (!(c.min_distance >= 0.0f && c.min_distance <= min_distance_max))
        return real_outside("The minimum distance", c.min_distance, " m", 0.0f, min_distance_max);
    if (!(c.stereo_ratio_min >= stereo_ratio_lowest && c.stereo_ratio_min <= stereo_ratio_highest))
        return real_outside("The minimum stereo ratio", c.stereo_ratio_min, "", stereo_ratio_lowest,
                            stereo_ratio_highest);
    // Must follow the test of the minimum, which serves here as the lower bound: with a minimum of
    // 2, a maximum of 1.5 is reported as outside 2 to 5. Equal values pass.
    if (!(c.stereo_ratio_max >= c.stereo_ratio_min && c.stereo_ratio_max <= stereo_ratio_highest))
        return real_outside("The maximum stereo ratio", c.stereo_ratio_max, "", c.stereo_ratio_min,
                            stereo_ratio_highest);
    return {};
}

bool constraint_settings_valid(const constraint_settings& c) { return constraint_settings_problem(c).empty(); }

std::string room_dimensions_problem(const float (&room_dimensions)[3]) {
    for (int axis = 0; axis < 3; ++axis) {
        const float d = room_dimensions[axis];
        // Infinity is above 0, so the comparison alone would let it through. The range room_min_m
        // to room_max_m is not applied here: a room of 0.1 m passes.
        if (!(std::isfinite(d) && d > 0.0f))
            return std::string("The room ") + dimension_names[axis] + " is not a finite length above 0";
    }
    return {};
}

std::string limits_outside_room(const room_configuration& room) {
    const float(&dims)[3] = room.room_dimensions;
    for (int axis = 0; axis < 3; ++axis)
        if (!inside(room.listener.minimum[axis], dims[axis]) || !inside(room.listener.maximum[axis], dims[axis]))
            return outside_text("Listener", axis);
    // The count is clamped, not reported, so that a record with a count of 5000 is still read only
    // within its 10 entries. Judging the count is left to the caller.
    const int count = room.independent_count < 0                  ? 0
                      : room.independent_count > max_loudspeakers ? max_loudspeakers
                                                                  : room.independent_count;
    for (int k = 0; k < count; ++k) {
        const independent_driver& ils = room.independent[k];
        for (int axis = 0; axis < 3; ++axis) {
            // The same reading of the rule as the search's: odd values tie the minimum, 2 and
            // above the maximum.
            const int32_t rule = ils.constrain_to_listener[axis];
            // Rule 0 tests both limits, 1 only the maximum, 2 only the minimum and 3 neither.
            // Decoding a file refuses rules outside 0 to 3 before this runs.
            const bool minimum_in_use = rule % 2 != 1;
            const bool maximum_in_use = rule < constrain_maximum;
            if ((minimum_in_use && !inside(ils.minimum[axis], dims[axis])) ||
                (maximum_in_use && !inside(ils.maximum[axis], dims[axis])))
                return outside_text("Independent loudspeaker " + std::to_string(k + 1), axis);
        }
    }
    return {};
}

std::string seat_problem(const room_configuration& room, int number, const float offset[3]) {
    // Built before the tests because each message below begins with it; `number` serves as a label
    // and does not index anything.
    const std::string seat = "Seat " + std::to_string(number) + " (" + real_text(offset[0], 5) + ", " +
                             real_text(offset[1], 5) + ", " + real_text(offset[2], 5) + ")";
    for (int axis = 0; axis < 3; ++axis) {
        // Tested apart from the range, since a NaN or an infinity would otherwise fail below with
        // a message that blames the listener's box.
        if (!std::isfinite(offset[axis])) return seat + " has an offset that is not a finite length";
        const float dimension = room.room_dimensions[axis];
        // The seat is the listener's position plus the offset: the box's two ends bound it.
        const float lowest = room.listener.minimum[axis] + offset[axis];
        // With a listener's box from 1 to 4 m and an offset of 0.6 the seat ranges from 1.6 to 4.6
        // m. In a room of 4.5 m it fails the upper test, as 4.6 exceeds 4.499.
        const float highest = room.listener.maximum[axis] + offset[axis];
        // Negated like the test below, so that a NaN among the box limits or the dimension refuses
        // the seat. The message gives the listener's coordinate at which the seat goes out, not
        // the seat's own.
        if (!(lowest >= seat_clearance_m))
            return seat + " leaves the room (" + axis_letters[axis] + ") where the listener's box reaches " +
                   real_text(room.listener.minimum[axis], 5) + " m";
        if (!(highest <= dimension - seat_clearance_m))
            return seat + " leaves the room (" + axis_letters[axis] + ") where the listener's box reaches " +
                   real_text(room.listener.maximum[axis], 5) + " m";
    }
    return {};
}

std::string seats_problem(const room_configuration& room) {
    const listening_seats& seats = room.seats;
    // Settled first, because the loop below uses the count as its bound on the offset table.
    if (seats.count < 0 || seats.count > max_seats)
        return "The number of seats " + std::to_string(seats.count) + " is outside 0 to " + std::to_string(max_seats);
    // Applies even with a count of 0; a zeroed seats block has mode 0 and passes.
    if (seats.mode != seats_mean && seats.mode != seats_worst)
        return "The seats' error mode " + std::to_string(seats.mode) + " is neither 0 (mean) nor 1 (worst seat)";
    // Offsets beyond the count are not looked at, so old contents there cause no refusal.
    for (int k = 0; k < seats.count; ++k) {
        std::string problem = seat_problem(room, k + 1, seats.offset[k]);
        if (!problem.empty()) return problem;
    }
    return {};
}

}  // namespace tessaly
