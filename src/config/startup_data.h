// Start-up data: the acoustic constants no dialog edits (read from ls_room.ini), the
// built-in defaults of the run settings and the default configuration.
#pragma once

#include <cstdint>
#include <string>

#include "config/configuration.h"

namespace tessaly {

struct acoustic_constants {
    // [axis][wall]: wall 0 at coordinate 0, wall 1 at the room dimension.
    float wall_absorption[3][2];
    int32_t time_based_image_order;
    int32_t smoothing_width_short;  // bins
    int32_t smoothing_width_long;   // bins
    float sampling_rate;   // Hz
    float speed_of_sound;  // m/s
};

constexpr float default_sampling_rate_hz = 1000.0f;
constexpr float default_speed_of_sound_m_s = 340.0f;

// Sets the built-in defaults of the run settings, both copies of the constraint settings
// and the sampling rate and speed of sound.
void set_builtin_defaults(run_settings& settings, constraint_settings& engine_constraints,
                          acoustic_constants& constants);

// Reads ls_room.ini. 1 on success, -1 when the file cannot be opened or read as described
// (then nothing is changed). Sets frequency_low 20 and frequency_high 300.
int read_startup_file(const std::string& path, acoustic_constants& constants, run_settings& settings);

// Fills the engine's working copy with the default stereo pair; every other field is zero.
void set_default_configuration(room_configuration& engine_copy);

// Free-format reading shared by the start-up file and the default configuration's texts:
// values separated by blanks or commas.
}  // namespace tessaly
