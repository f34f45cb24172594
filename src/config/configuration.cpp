#include "config/configuration.h"

#include <cstring>

namespace tessaly {

namespace {

void copy3(const float (&from)[3], float (&to)[3])
{
    for (int axis = 0; axis < 3; ++axis)
        to[axis] = from[axis];
}

void copy3(const int32_t (&from)[3], int32_t (&to)[3])
{
    for (int axis = 0; axis < 3; ++axis)
        to[axis] = from[axis];
}

// The limits block and the loudspeaker block, field by field. Names and levels are not part
// of either block: the record keeps the name indexes, the engine keeps the levels.
template <typename From, typename To>
void copy_blocks(const From& from, To& to)
{
    copy3(from.room_dimensions, to.room_dimensions);
    copy3(from.listener.minimum, to.listener.minimum);
    copy3(from.listener.maximum, to.listener.maximum);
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

bool is_flag(int32_t value) { return value == 0 || value == 1; }

}  // namespace

void set_speaker_name(speaker_name_list& names, int index, const char* text)
{
    if (index < 0 || index >= max_names)
        return;
    char* entry = names.speaker_names[index];
    // Zero the whole entry so that the bytes after the terminator, which the files store,
    // do not depend on what the entry held before.
    std::memset(entry, 0, name_bytes);
    if (text == nullptr)
        return;
    for (int i = 0; i < name_bytes - 1 && text[i] != '\0'; ++i)
        entry[i] = text[i];
}

void stage_configuration(const room_configuration& record, configuration_staging& staging)
{
    copy_blocks(record, staging);
}

void apply_staging(const configuration_staging& staging, room_configuration& record)
{
    copy_blocks(staging, record);
}

void copy_configuration_to_engine(const room_configuration& record, room_configuration& engine_copy)
{
    copy_blocks(record, engine_copy);
}

void copy_configuration_from_engine(const room_configuration& engine_copy, room_configuration& record)
{
    copy_blocks(engine_copy, record);
    record.constraints = engine_copy.constraints;
}

bool run_settings_valid(const run_settings& s)
{
    using namespace limits;
    // Written as "inside" tests so that a NaN read from a file fails them.
    const bool low_ok = s.frequency_low >= frequency_low_min && s.frequency_low <= frequency_low_max;
    const bool high_ok = s.frequency_high >= frequency_high_min && s.frequency_high <= frequency_high_max
                         && s.frequency_high >= s.frequency_low + band_min_width;
    const bool solutions_ok = s.solutions >= solutions_min && s.solutions <= solutions_max;
    const bool confirm_ok = s.confirm_factor == 1 || s.confirm_factor == 2;
    const bool weights_ok = s.weight_short_term >= 0 && s.weight_short_term <= 100
                            && s.weight_long_term == 100 - s.weight_short_term;
    const bool starts_ok = is_flag(s.extreme_starts) && is_flag(s.repeatable_starts);
    const bool mode_ok = s.termination_mode == termination_within_1mm
                         || s.termination_mode == termination_error_tolerance
                         || s.termination_mode == termination_either;
    const bool iterations_ok = s.max_iterations >= iterations_min && s.max_iterations <= iterations_max;
    const bool tolerance_ok = s.error_tolerance >= tolerance_min && s.error_tolerance <= tolerance_max;
    return low_ok && high_ok && solutions_ok && confirm_ok && weights_ok && starts_ok && mode_ok
           && iterations_ok && tolerance_ok && is_flag(s.frequency_based_modal);
}

bool constraint_settings_valid(const constraint_settings& c)
{
    using namespace limits;
    const bool distance_ok = c.min_distance >= 0.0f && c.min_distance <= min_distance_max;
    const bool ratio_min_ok = c.stereo_ratio_min >= stereo_ratio_lowest && c.stereo_ratio_min <= stereo_ratio_highest;
    const bool ratio_max_ok = c.stereo_ratio_max >= c.stereo_ratio_min && c.stereo_ratio_max <= stereo_ratio_highest;
    return is_flag(c.min_distance_enabled) && distance_ok && is_flag(c.stereo_enabled) && ratio_min_ok
           && ratio_max_ok;
}

}  // namespace tessaly
