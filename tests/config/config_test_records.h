// Records for the configuration tests whose every field holds a value of its own, so that a
// copy or a file layout that misses or swaps a field shows.
#pragma once

#include <cstdint>
#include <string>

#include "config/configuration.h"
#include "config/configuration_file.h"

namespace tessaly::test {

// Gives each field the next value of a running counter, starting from `seed`.
class distinct_values {
public:
    explicit distinct_values(int seed) : next_(seed) {}
    float real() { return 0.25f * static_cast<float>(next_++); }
    int32_t integer() { return next_++; }

private:
    int next_;
};

inline void fill3(float (&v)[3], distinct_values& d) {
    for (float& x : v) x = d.real();
}

// Room dimensions lie this far above the counter's values, so that every limit the counter
// gives lies within the room while the dimensions stay distinct from all other fields.
constexpr float distinct_room_offset_m = 1000.0f;

// Every field distinct; the counts, controlling loudspeakers and name indexes are kept in the
// ranges a configuration file must hold, and the room holds every limit.
inline room_configuration distinct_room(int seed) {
    distinct_values d(seed);
    room_configuration r{};
    for (float& x : r.room_dimensions) x = distinct_room_offset_m + d.real();
    fill3(r.listener.minimum, d);
    fill3(r.listener.maximum, d);
    r.independent_count = 3;
    r.dependent_count = 4;
    for (int k = 0; k < max_loudspeakers; ++k) {
        independent_driver& ils = r.independent[k];
        fill3(ils.minimum, d);
        fill3(ils.maximum, d);
        for (int32_t& c : ils.constrain_to_listener) c = d.integer();
        ils.level_db = d.real();
    }
    for (int k = 0; k < max_loudspeakers; ++k) {
        dependent_driver& dls = r.dependent[k];
        dls.controlling_driver = k < r.dependent_count ? 1 + k % r.independent_count : d.integer();
        fill3(dls.displacement, d);
        dls.mode_flags = d.integer();
        dls.level_db = d.real();
    }
    // The name indexes follow the entry number, not the counter, and get loops of their own:
    // g++ 12.2 vectorises a loop that stores both the counter and the entry number into one
    // record wrongly (the entry-number lanes take the counter's start and step; -O3 with a
    // vectorised remainder, or -O2 once the inner loops are unrolled), which gave the last
    // two independent loudspeakers name indexes 95 and 105 in a Release build.
    for (int k = 0; k < max_loudspeakers; ++k) r.independent[k].name_index = (seed + k) % max_names;
    for (int k = 0; k < max_loudspeakers; ++k) r.dependent[k].name_index = (seed + 50 + k) % max_names;
    r.constraints = {d.integer(), d.real(), d.integer(), d.real(), d.real()};
    return r;
}

inline run_settings valid_settings() {
    run_settings s{};
    s.frequency_low = 30;
    s.frequency_high = 250;
    s.solutions = 7;
    s.confirm_factor = 1;
    s.weight_short_term = 30;
    s.weight_long_term = 70;
    s.extreme_starts = 0;
    s.repeatable_starts = 1;
    s.termination_mode = termination_error_tolerance;
    s.max_iterations = 1234;
    s.error_tolerance = 0.003f;
    s.frequency_based_modal = 1;
    return s;
}

// Holds the fields a load checks within the counts, and the constraint settings, to values a
// run can use, still depending on `seed`; the entries beyond the counts keep their distinct,
// unusable values.
inline void make_usable(room_configuration& r, int seed) {
    for (int k = 0; k < r.independent_count; ++k)
        for (int axis = 0; axis < 3; ++axis)
            r.independent[k].constrain_to_listener[axis] = (seed + 3 * k + axis) % (constrain_both + 1);
    for (int d = 0; d < r.dependent_count; ++d) r.dependent[d].mode_flags = (seed + 5 * d) % (2 * centre_front);
    const float step = 0.01f * static_cast<float>(seed % 100);
    r.constraints = {seed % 2, 0.5f + step, 1 - seed % 2, 0.6f + step, 1.7f + step};
}

// A file's worth of data that a load accepts, with names and the bytes after their
// terminators all set.
inline configuration_file_data valid_file_data(int seed) {
    configuration_file_data data{};
    data.room = distinct_room(seed);
    make_usable(data.room, seed);
    data.settings = valid_settings();
    data.names.speaker_name_count = 12;
    for (int i = 0; i < max_names; ++i) {
        for (int b = 0; b < name_bytes - 1; ++b)
            data.names.speaker_names[i][b] = static_cast<char>('A' + (i + b + seed) % 26);
        data.names.speaker_names[i][(i + seed) % (name_bytes - 1) + 1] = '\0';
        data.names.speaker_names[i][name_bytes - 1] = '\0';
    }
    return data;
}

}  // namespace tessaly::test
