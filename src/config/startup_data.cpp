#include "config/startup_data.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "config/free_format_reader.h"

namespace tessaly {

namespace {

// The frequency range a run starts with until a configuration file or a dialog sets another.
constexpr float startup_frequency_low_hz = 20.0f;
constexpr float startup_frequency_high_hz = 300.0f;

// The default stereo pair, kept as the texts it has always been written in.
constexpr const char* default_room_text = "5.791, 4.267, 3.048";
constexpr const char* default_independent_text = "0.,        0.914, 1.829, 0.610, 1.219, 0.305, 0.305";
constexpr const char* default_dependent_text = "0.,             0.0,0.0,0.0";
constexpr const char* default_listener_text = "2.438, 4.267, 2.1335, 2.1335, 1.140, 1.140";
constexpr const char* default_stereo_ratio_text = "0.88, 1.33";

constexpr float default_min_distance_m = 0.6096f;  // two feet
constexpr float default_stereo_ratio_min = 0.88f;
constexpr float default_stereo_ratio_max = 1.33f;

// The built-in texts are always readable; a reader that failed would leave zeros, which the
// tests of the default configuration would show.
void read_text(const char* text, std::span<float> values)
{
    free_format_reader reader(text);
    (void)reader.read_reals(values);
}

bool absorption_usable(float a) { return a >= 0.0f && a < absorption_upper_bound; }

bool smoothing_usable(int32_t w) { return w >= min_smoothing_width && w <= max_smoothing_width; }

}  // namespace

void set_builtin_defaults(run_settings& settings, constraint_settings& engine_constraints,
                          acoustic_constants& constants)
{
    settings.max_iterations = 500;
    settings.error_tolerance = 0.0001f;
    settings.termination_mode = termination_either;
    settings.weight_short_term = 50;
    settings.weight_long_term = 50;
    settings.solutions = 2;
    settings.confirm_factor = 2;
    settings.extreme_starts = 1;
    settings.repeatable_starts = 0;
    settings.frequency_based_modal = 0;
    // The start-up file sets these again once it has been opened; setting them here as well
    // means the defaults alone already form valid run settings.
    settings.frequency_low = startup_frequency_low_hz;
    settings.frequency_high = startup_frequency_high_hz;

    engine_constraints.min_distance_enabled = 1;
    engine_constraints.min_distance = default_min_distance_m;
    engine_constraints.stereo_enabled = 1;
    engine_constraints.stereo_ratio_min = default_stereo_ratio_min;
    engine_constraints.stereo_ratio_max = default_stereo_ratio_max;

    constants.sampling_rate = default_sampling_rate_hz;
    constants.speed_of_sound = default_speed_of_sound_m_s;
}

int read_startup_file(const std::string& path, acoustic_constants& constants, run_settings& settings)
{
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open())
        return -1;
    std::ostringstream contents;
    contents << file.rdbuf();
    if (file.bad())
        return -1;
    const std::string text = contents.str();

    // Read into locals first: a file that is not as described changes nothing.
    free_format_reader reader(text);
    int32_t image_order = 0;
    float absorption[3][2] = {};
    int32_t widths[2] = {};
    bool ok = reader.skip_line() && reader.skip_line();
    ok = ok && reader.read_integers({&image_order, 1});
    ok = ok && reader.skip_line();
    for (int axis = 0; axis < 3 && ok; ++axis)
        ok = reader.read_reals(absorption[axis]);
    ok = ok && reader.skip_line();
    ok = ok && reader.read_integers(widths);
    if (!ok)
        return -1;

    if (image_order < 0)
        return -1;
    for (const auto& axis : absorption)
        for (const float a : axis)
            if (!absorption_usable(a))
                return -1;
    if (!smoothing_usable(widths[0]) || !smoothing_usable(widths[1]))
        return -1;

    constants.time_based_image_order = image_order;
    for (int axis = 0; axis < 3; ++axis)
        for (int wall = 0; wall < 2; ++wall)
            constants.wall_absorption[axis][wall] = absorption[axis][wall];
    constants.smoothing_width_short = widths[0];
    constants.smoothing_width_long = widths[1];
    settings.frequency_low = startup_frequency_low_hz;
    settings.frequency_high = startup_frequency_high_hz;
    return 1;
}

void set_default_configuration(room_configuration& engine_copy)
{
    engine_copy = room_configuration{};

    read_text(default_room_text, engine_copy.room_dimensions);

    engine_copy.independent_count = 1;
    independent_driver& ils = engine_copy.independent[0];
    float ils_values[7];
    read_text(default_independent_text, ils_values);
    ils.level_db = ils_values[0];
    for (int axis = 0; axis < 3; ++axis) {
        ils.minimum[axis] = ils_values[1 + 2 * axis];
        ils.maximum[axis] = ils_values[2 + 2 * axis];
    }

    engine_copy.dependent_count = 1;
    dependent_driver& dls = engine_copy.dependent[0];
    dls.controlling_driver = 1;
    float dls_values[4];
    read_text(default_dependent_text, dls_values);
    dls.level_db = dls_values[0];
    for (int axis = 0; axis < 3; ++axis)
        dls.displacement[axis] = dls_values[1 + axis];
    dls.mode_flags = mirror_y;

    float listener_values[6];
    read_text(default_listener_text, listener_values);
    for (int axis = 0; axis < 3; ++axis) {
        engine_copy.listener.minimum[axis] = listener_values[2 * axis];
        engine_copy.listener.maximum[axis] = listener_values[2 * axis + 1];
    }

    engine_copy.constraints.stereo_enabled = 1;
    float ratios[2];
    read_text(default_stereo_ratio_text, ratios);
    engine_copy.constraints.stereo_ratio_min = ratios[0];
    engine_copy.constraints.stereo_ratio_max = ratios[1];
    engine_copy.constraints.min_distance_enabled = 1;
    engine_copy.constraints.min_distance = default_min_distance_m;
}

}  // namespace tessaly
