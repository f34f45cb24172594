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

// Sets the built-in defaults of the run settings (the frequency range included), the engine's
// constraint settings and the sampling rate and speed of sound. The window side takes the
// constraints over with copy_configuration_from_engine.
void set_builtin_defaults(run_settings& settings, constraint_settings& engine_constraints,
                          acoustic_constants& constants);

// Reads ls_room.ini (nine lines; lines 1, 2, 4 and 8 are comments; the others are read with
// free_format_reader). 1 on success and then frequency_low is 20 and frequency_high 300; -1
// when the file cannot be opened, or read as described, or holds a value outside the ranges
// above or a negative image order (then nothing is changed).
int read_startup_file(const std::string& path, acoustic_constants& constants, run_settings& settings);

// Fills the engine's working copy with the default stereo pair; every other field is zero.
void set_default_configuration(room_configuration& engine_copy);

// What a start-up file may hold. Absorption coefficients below 1: a wall that absorbs
// everything would give its image sources no energy, and so no level in dB. Smoothing windows
// of at most nine bins stay inside the bins the spectra keep on either side of the band.
constexpr float absorption_upper_bound = 1.0f;  // exclusive
constexpr int32_t min_smoothing_width = 1, max_smoothing_width = 9;

}  // namespace tessaly
