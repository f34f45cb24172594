/*
 * Runs a configuration through a fixed series of checks and gives the document path of the first
 * value that fails, or an empty string when none does. Each helper covers one group of fields and
 * returns as soon as it meets a bad one; refused_json_field calls the next helper only while the
 * path is still empty. Nothing is changed or stored, so the order of the tests alone decides which
 * of several bad values is named. Later tests use earlier results as bounds: the counts limit the
 * loops, and the room's dimensions limit the positions.
 */
#include "config/configuration_json_fields.h"

#include <cmath>

#include "config/byte_io.h"
#include "config/configuration_json_keys.h"

namespace tessaly {

namespace {

namespace keys = json_keys;

// Both ends belong to the range: with 0 and 100 as limits, 100 passes and 101 is outside.
bool outside(int32_t value, int32_t low, int32_t high) { return value < low || value > high; }
bool is_switch(int32_t value) { return value == 0 || value == 1; }
// Written as "inside" tests so that a NaN is outside every range.
bool inside(float value, float low, float high) { return value >= low && value <= high; }

// The modes that the document has words for; a bit beyond these is refused.
constexpr int32_t named_mode_flags =
    displaced | mirror_x | mirror_y | mirror_z | phase_inverted | mirror_about_listener | centre_front;

// Builds the path of one coordinate: the listener's minimum on axis 2 gives
// "listener.minimum_m.z".
std::string axis_of(const std::string& parent, const char* point, int axis) {
    return keys::member(keys::member(parent, point), keys::axes[axis]);
}

// The counts first, then the loudspeakers within them: every later check relies on the counts.
std::string loudspeaker_field(const room_configuration& room) {
    // At least one independent loudspeaker is required, while the dependent table may be empty.
    // The upper limit keeps the loops below within the tables.
    if (outside(room.independent_count, 1, max_loudspeakers)) return keys::member(keys::independent, keys::count);
    if (outside(room.dependent_count, 0, max_loudspeakers)) return keys::member(keys::dependent, keys::count);
    for (int k = 0; k < room.independent_count; ++k)
        for (int axis = 0; axis < 3; ++axis)
            if (outside(room.independent[k].constrain_to_listener[axis], constrain_none, constrain_both))
                return axis_of(keys::entry(keys::independent, k), keys::constrain_to_listener, axis);
    for (int d = 0; d < room.dependent_count; ++d) {
        const dependent_driver& dls = room.dependent[d];
        const std::string entry = keys::entry(keys::dependent, d);
        // The controlling loudspeaker is numbered from 1, unlike the entries in the path: with two
        // independent loudspeakers 1 and 2 pass, and 0 and 3 are refused.
        if (outside(dls.controlling_driver, 1, room.independent_count)) return keys::member(entry, keys::controlling);
        // Clearing the named bits leaves zero unless an unnamed one is set, so any mix of named
        // flags passes, and so does no flag at all.
        if ((dls.mode_flags & ~named_mode_flags) != 0) return keys::member(entry, keys::mode);
        // A displacement may be negative or zero; only a NaN or an infinity is refused.
        for (int axis = 0; axis < 3; ++axis)
            if (!std::isfinite(dls.displacement[axis])) return axis_of(entry, keys::displacement, axis);
    }
    return {};
}

// Every entry's name index, in use or not, and the name list.
std::string name_field(const configuration_file_data& data) {
    // Runs to the table's full size rather than to the count, because the document carries the
    // unused entries too and a bad index there is refused as well.
    for (int k = 0; k < max_loudspeakers; ++k)
        if (outside(data.room.independent[k].name_index, 0, max_names - 1))
            return keys::member(keys::entry(keys::independent, k), keys::name_index);
    for (int d = 0; d < max_loudspeakers; ++d)
        if (outside(data.room.dependent[d].name_index, 0, max_names - 1))
            return keys::member(keys::entry(keys::dependent, d), keys::name_index);
    // A count may equal max_names, when the list is full; an index, which starts at 0, has to stay
    // one below it.
    if (outside(data.names.speaker_name_count, 0, max_names)) return keys::member(keys::names, keys::count);
    for (int i = 0; i < max_names; ++i)
        if (!name_terminated(data.names.speaker_names[i])) return keys::entry(keys::names, i);
    return {};
}

std::string run_field(const run_settings& s) {
    using namespace limits;
    const auto in_run = [](const char* key) { return keys::member(keys::run, key); };
    if (!inside(s.frequency_low, frequency_low_min, frequency_low_max)) return in_run(keys::frequency_low);
    // The low end has passed its own test by now, so a band that is too narrow is put down to the
    // high end, even when each value is within its own limits.
    if (!inside(s.frequency_high, frequency_high_min, frequency_high_max) ||
        !(s.frequency_high >= s.frequency_low + band_min_width))
        return in_run(keys::frequency_high);
    if (outside(s.solutions, solutions_min, solutions_max)) return in_run(keys::solutions);
    if (s.confirm_factor != 1 && s.confirm_factor != 2) return in_run(keys::confirm_factor);
    if (outside(s.weight_short_term, 0, 100)) return in_run(keys::weight_short_term);
    // The two weights are percentages that add up to 100: a short-term weight of 30 accepts only
    // 70 here. The short-term weight is tested first, so a mismatch is always reported on the
    // long-term one.
    if (s.weight_long_term != 100 - s.weight_short_term) return in_run(keys::weight_long_term);
    if (!is_switch(s.extreme_starts)) return in_run(keys::extreme_starts);
    if (!is_switch(s.repeatable_starts)) return in_run(keys::repeatable_starts);
    if (!is_switch(s.frequency_based_modal)) return in_run(keys::frequency_based_modal);
    if (s.termination_mode != termination_within_1mm && s.termination_mode != termination_error_tolerance &&
        s.termination_mode != termination_either)
        return in_run(keys::termination);
    if (outside(s.max_iterations, iterations_min, iterations_max)) return in_run(keys::max_iterations);
    if (!inside(s.error_tolerance, tolerance_min, tolerance_max)) return in_run(keys::error_tolerance);
    return {};
}

std::string constraint_field(const constraint_settings& c) {
    using namespace limits;
    const auto in_constraints = [](const char* key) { return keys::member(keys::constraints, key); };
    if (!is_switch(c.min_distance_enabled)) return in_constraints(keys::min_distance_enabled);
    if (!is_switch(c.stereo_enabled)) return in_constraints(keys::stereo_enabled);
    // The distance and the ratios are tested whether or not their switches are on, so a constraint
    // that is turned off still needs values in range.
    if (!inside(c.min_distance, 0.0f, min_distance_max)) return in_constraints(keys::min_distance);
    if (!inside(c.stereo_ratio_min, stereo_ratio_lowest, stereo_ratio_highest))
        return in_constraints(keys::stereo_ratio_min);
    // The minimum just accepted serves as the lower limit, so a maximum below it is named as the
    // bad field; equal values pass.
    if (!inside(c.stereo_ratio_max, c.stereo_ratio_min, stereo_ratio_highest))
        return in_constraints(keys::stereo_ratio_max);
    return {};
}

// The room, then the listener's box and the loudspeakers' limits that their rules leave in
// use (odd rules tie the minimum to the listener, 2 and above the maximum).
std::string room_field(const room_configuration& room) {
    // An infinity is above 0, so the comparison alone would let it through. These dimensions are
    // the upper limits of every position below and have to be sound first.
    for (int axis = 0; axis < 3; ++axis)
        if (!(std::isfinite(room.room_dimensions[axis]) && room.room_dimensions[axis] > 0.0f))
            return keys::member(keys::room, keys::dimensions[axis]);
    for (int axis = 0; axis < 3; ++axis) {
        const float dimension = room.room_dimensions[axis];
        // A limit may lie on either wall: 0 and the full dimension are both accepted.
        if (!inside(room.listener.minimum[axis], 0.0f, dimension)) return axis_of(keys::listener, keys::minimum, axis);
        if (!inside(room.listener.maximum[axis], 0.0f, dimension)) return axis_of(keys::listener, keys::maximum, axis);
    }
    for (int k = 0; k < room.independent_count; ++k)
        for (int axis = 0; axis < 3; ++axis) {
            const independent_driver& ils = room.independent[k];
            const int32_t rule = ils.constrain_to_listener[axis];
            const float dimension = room.room_dimensions[axis];
            const std::string entry = keys::entry(keys::independent, k);
            // Rule 1 skips the minimum and tests the maximum, rule 2 does the reverse, and rule 3
            // skips both. A skipped limit may hold any value, even a NaN, without being refused.
            // The rule itself was held to its range by loudspeaker_field.
            if (rule % 2 != 1 && !inside(ils.minimum[axis], 0.0f, dimension))
                return axis_of(entry, keys::minimum, axis);
            if (rule < constrain_maximum && !inside(ils.maximum[axis], 0.0f, dimension))
                return axis_of(entry, keys::maximum, axis);
        }
    return {};
}

}  // namespace

std::string refused_json_field(const configuration_file_data& data) {
    // One after the other: the later checks index the tables by the counts the first one holds.
    std::string field = loudspeaker_field(data.room);
    if (field.empty()) field = name_field(data);
    if (field.empty()) field = run_field(data.settings);
    if (field.empty()) field = constraint_field(data.room.constraints);
    if (field.empty()) field = room_field(data.room);
    // Only whether there is a sentence matters here; the path names the seats block as a whole,
    // not the seat at fault.
    if (field.empty() && !seats_problem(data.room).empty()) field = keys::seats;
    return field;
}

}  // namespace tessaly
