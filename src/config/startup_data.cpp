/*
 * Provides the values a run starts from: settings and constants built into the code, a default
 * room read from short texts, and a start-up file that replaces part of them. read_startup_file
 * walks the file's fixed layout with a free_format_reader, checks the values as they are read, and
 * writes to the caller's structures only after the last check. Its refusals go through one lambda
 * that stores the reason and returns -1; success returns 1. startup_file_problem runs the same
 * reading on throwaway structures to get just the reason.
 */
#include "config/startup_data.h"

#include "config/file_reader.h"
#include "config/free_format_reader.h"

namespace tessaly {

namespace {

// The frequency range a run starts with until a configuration file or a dialog sets another.
constexpr float startup_frequency_low_hz = 20.0f;
constexpr float startup_frequency_high_hz = 300.0f;

// The default stereo pair, kept as the texts it has always been written in.
constexpr const char* default_room_text = "5.791, 4.267, 3.048";
// The level, then the lowest and highest position on each axis: x 0.914 to 1.829, y 0.610 to
// 1.219, z held at 0.305.
constexpr const char* default_independent_text = "0.,        0.914, 1.829, 0.610, 1.219, 0.305, 0.305";
constexpr const char* default_dependent_text = "0.,             0.0,0.0,0.0";
// Lowest and highest per axis, with no level in front; equal ends, as 2.1335 for y, leave a single
// position.
constexpr const char* default_listener_text = "2.438, 4.267, 2.1335, 2.1335, 1.140, 1.140";
constexpr const char* default_stereo_ratio_text = "0.88, 1.33";

constexpr float default_min_distance_m = 0.6096f;  // two feet
// The same ratios stand in default_stereo_ratio_text, which set_default_configuration reads; a
// change has to be made in both.
constexpr float default_stereo_ratio_min = 0.88f;
constexpr float default_stereo_ratio_max = 1.33f;

// The built-in texts are always readable; a reader that failed would leave zeros, which the
// tests of the default configuration would show.
void read_text(const char* text, std::span<float> values) {
    // The size of the span says how many values are taken, so it must not exceed the count in the
    // text.
    free_format_reader reader(text);
    (void)reader.read_reals(values);
}

bool absorption_usable(float a) { return a >= 0.0f && a < absorption_upper_bound; }

bool smoothing_usable(int32_t w) { return w >= min_smoothing_width && w <= max_smoothing_width; }

constexpr const char* wall_texts[3] = {"the absorption of the two x walls", "the absorption of the two y walls",
                                       "the absorption of the two z walls"};

std::string line_text(const std::string& path, std::size_t line) {
    return path + ", line " + std::to_string(line) + ": ";
}

// Why the reader stopped: the text ended before a line the layout needs (or the file was cut
// at the cap first), or a value on a line did not read. Comment lines hold nothing, so only
// their absence can be reported.
std::string unreadable_text(const std::string& path, bool cut, const free_format_reader& reader, const char* holds,
                            bool whole_numbers) {
    const free_format_reader::read_failure& f = reader.failure();
    // Tested first because here the cap ended the text, not the file, and the last line read says
    // nothing about the file's end.
    if (f.ended && cut)
        return path + ": the values do not lie within its first " + std::to_string(startup_read_cap) + " bytes";
    if (f.ended) {
        std::string text =
            f.place.line == 0 ? path + " is empty" : path + " ends after line " + std::to_string(f.place.line);
        if (holds != nullptr) text += std::string(", before ") + holds;
        return text;
    }
    const char* reason = f.status == number_status::out_of_range ? "is out of range"
                         : whole_numbers                         ? "is not a whole number"
                                                                 : "is not a number";
    return line_text(path, f.place.line) + "\"" + std::string(f.place.text) + "\" " + reason;
}

}  // namespace

void set_builtin_defaults(run_settings& settings, constraint_settings& engine_constraints,
                          acoustic_constants& constants) {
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

int read_startup_file(const std::string& path, acoustic_constants& constants, run_settings& settings,
                      std::string* problem) {
    // problem may be null, in which case the reason is dropped and only -1 tells of the failure.
    const auto refuse = [problem](std::string why) {
        if (problem != nullptr) *problem = std::move(why);
        return -1;
    };
    const file_read file = read_regular_file(path, startup_read_cap);
    if (file.status != file_read_status::ok) return refuse(file.problem);
    // A view into file.bytes, not a copy, so file must stay alive and unchanged while the reader
    // and the texts it hands out are in use.
    std::string_view text = file.bytes;
    // Beyond the cap only whole lines are read: a value cut in two would read as another.
    if (file.more_follows) {
        // Keeps everything up to the last newline and drops the rest: of a line "0.25" cut to
        // "0.2" nothing is read. With no newline at all the text becomes empty, and the first
        // skip_line fails.
        const std::size_t last_end = text.rfind('\n');
        text = text.substr(0, last_end == std::string_view::npos ? 0 : last_end + 1);
    }

    // Read into locals first: a file that is not as described changes nothing.
    free_format_reader reader(text);
    // places() speaks of the last successful read, so this serves only the values just read; the
    // two values of one read may stand on different lines.
    const auto at = [&](std::size_t value) { return line_text(path, reader.places()[value].line); };
    int32_t image_order = 0;
    float absorption[3][2] = {};
    int32_t widths[2] = {};

    // The layout is two ignored lines, the image order, one ignored line, three pairs of
    // absorptions, one ignored line and the two widths. Each read starts on a new line, so these
    // calls must keep this order.
    if (!reader.skip_line() || !reader.skip_line())
        return refuse(unreadable_text(path, file.more_follows, reader, nullptr, false));
    if (!reader.read_integers({&image_order, 1}))
        return refuse(unreadable_text(path, file.more_follows, reader, "the image order", true));
    if (image_order < 0 || image_order > max_image_order)
        return refuse(at(0) + "the image order " + std::to_string(image_order) + " is outside 0 to " +
                      std::to_string(max_image_order));
    if (!reader.skip_line()) return refuse(unreadable_text(path, file.more_follows, reader, nullptr, false));
    for (int axis = 0; axis < 3; ++axis) {
        if (!reader.read_reals(absorption[axis]))
            return refuse(unreadable_text(path, file.more_follows, reader, wall_texts[axis], false));
        for (int wall = 0; wall < 2; ++wall)
            if (!absorption_usable(absorption[axis][wall]))
                return refuse(at(static_cast<std::size_t>(wall)) + "the wall absorption " +
                              std::string(reader.places()[static_cast<std::size_t>(wall)].text) +
                              " is not at least 0 and below 1");
    }
    if (!reader.skip_line()) return refuse(unreadable_text(path, file.more_follows, reader, nullptr, false));
    if (!reader.read_integers(widths))
        return refuse(unreadable_text(path, file.more_follows, reader, "the two smoothing widths", true));
    for (std::size_t i = 0; i < 2; ++i)
        if (!smoothing_usable(widths[i]))
            return refuse(at(i) + "the smoothing width " + std::to_string(widths[i]) + " is outside " +
                          std::to_string(min_smoothing_width) + " to " + std::to_string(max_smoothing_width));

    // Nothing below can fail, so the caller's structures get either all the values or none.
    constants.time_based_image_order = image_order;
    for (int axis = 0; axis < 3; ++axis)
        for (int wall = 0; wall < 2; ++wall) constants.wall_absorption[axis][wall] = absorption[axis][wall];
    constants.smoothing_width_short = widths[0];
    constants.smoothing_width_long = widths[1];
    // The file holds no frequency range; the built-in one is set here, replacing what settings
    // held before.
    settings.frequency_low = startup_frequency_low_hz;
    settings.frequency_high = startup_frequency_high_hz;
    return 1;
}

// An empty result means the file can be used.
std::string startup_file_problem(const std::string& path) {
    acoustic_constants constants{};
    run_settings settings{};
    std::string problem;
    return read_startup_file(path, constants, settings, &problem) == 1 ? std::string() : problem;
}

void set_default_configuration(room_configuration& engine_copy) {
    // Clears everything first, so fields not set below hold their initial values and nothing of
    // the caller's earlier configuration remains.
    engine_copy = room_configuration{};

    read_text(default_room_text, engine_copy.room_dimensions);

    engine_copy.independent_count = 1;
    independent_driver& ils = engine_copy.independent[0];
    float ils_values[7];
    read_text(default_independent_text, ils_values);
    ils.level_db = ils_values[0];
    for (int axis = 0; axis < 3; ++axis) {
        // Entry 0 is the level, so the pairs start at 1: y has its minimum in entry 3 (0.610) and
        // its maximum in entry 4 (1.219).
        ils.minimum[axis] = ils_values[1 + 2 * axis];
        ils.maximum[axis] = ils_values[2 + 2 * axis];
    }

    engine_copy.dependent_count = 1;
    dependent_driver& dls = engine_copy.dependent[0];
    dls.controlling_driver = 1;
    float dls_values[4];
    read_text(default_dependent_text, dls_values);
    dls.level_db = dls_values[0];
    for (int axis = 0; axis < 3; ++axis) dls.displacement[axis] = dls_values[1 + axis];
    dls.mode_flags = mirror_y;

    float listener_values[6];
    read_text(default_listener_text, listener_values);
    for (int axis = 0; axis < 3; ++axis) {
        // The pairs start at 0 here, so y uses entries 2 and 3.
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
