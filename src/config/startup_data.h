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
    float sampling_rate;            // Hz
    float speed_of_sound;           // m/s

    bool operator==(const acoustic_constants&) const = default;
};

constexpr float default_sampling_rate_hz = 1000.0f;
constexpr float default_speed_of_sound_m_s = 340.0f;

// Sets the built-in defaults of the run settings (the frequency range included), the engine's
// constraint settings and the sampling rate and speed of sound. The window side takes the
// constraints over with copy_configuration_from_engine.
void set_builtin_defaults(run_settings& settings, constraint_settings& engine_constraints,
                          acoustic_constants& constants);

// Reads ls_room.ini (nine lines; lines 1, 2, 4 and 8 are comments; the others are read with
// free_format_reader) through the regular-file reader. 1 on success and then frequency_low is
// 20 and frequency_high 300; -1 when the file cannot be opened or is not a regular file, or
// cannot be read as described, or holds a value outside the ranges below (then nothing is
// changed). `problem`, when given, then receives a sentence naming the file and, for a value,
// its line and text: "<path>, line 5: \"high\" is not a number".
int read_startup_file(const std::string& path, acoustic_constants& constants, run_settings& settings,
                      std::string* problem = nullptr);

// Why read_startup_file refuses the file at `path` (the same sentence); empty when it reads.
// For a caller that has only the -1 of an engine start to go on.
std::string startup_file_problem(const std::string& path);

// Fills the engine's working copy with the default stereo pair; every other field is zero.
void set_default_configuration(room_configuration& engine_copy);

// What a start-up file may hold. Absorption coefficients below 1: a wall that absorbs
// everything would give its image sources no energy, and so no level in dB. Smoothing windows
// of at most nine bins stay inside the bins the spectra keep on either side of the band.
constexpr float absorption_upper_bound = 1.0f;  // exclusive
constexpr int32_t min_smoothing_width = 1, max_smoothing_width = 9;
// A time-based run above order 49 needs more arrivals than the arrival table holds even for a
// single loudspeaker, and a frequency-based run fits an order above 1000 into its 4096-sample
// long window only in a room whose diagonal is under 1.4 m. A larger order is no setting
// anyone means, and its arithmetic would leave 32 bits.
constexpr int32_t max_image_order = 1000;

}  // namespace tessaly
