#include "acoustics/analysis_grid.h"

#include <cmath>
#include <limits>

#include "acoustics/rounding.h"

namespace tessaly {

namespace {

// Every float below becomes an integer only after it is known to lie in a range an int32
// holds; the comparisons are written so that a NaN fails them.

bool finite_length_above_zero(float v) { return v > 0.0f && v <= std::numeric_limits<float>::max(); }

// A frequency range's band on a spectrum of `length` bins of width df: bins whose frequency
// lies above the lowest frequency and at or below the highest (bin k is at (k - 1) * df).
// false, with an empty band, when it holds fewer than two bins or its computed bins reach
// beyond the spectrum.
bool set_band(int32_t& first, int32_t& last, float low_hz, float high_hz, float df, int length) {
    const float low_bins = low_hz / df;
    const float high_bins = high_hz / df;
    // No band bin lies beyond the longest spectrum; anything above it is refused below.
    const float bin_ceiling = static_cast<float>(max_long_samples);
    if (!(low_bins >= 0.0f && low_bins <= bin_ceiling && high_bins >= 0.0f && high_bins <= bin_ceiling)) {
        first = 2;
        last = 1;
        return false;
    }
    first = trunc_to_int(low_bins) + 2;
    last = trunc_to_int(high_bins) + 1;
    return last - first + 1 >= min_band_bins && last + spectrum_margin_bins <= length;
}

}  // namespace

int set_analysis_grid(analysis_grid& grid, const float room_dimensions[3], const acoustic_constants& constants,
                      const run_settings& settings) {
    int result = grid_ready;
    const auto refuse = [&result](int code) {
        if (result == grid_ready) result = code;
    };

    const float lx = room_dimensions[0], ly = room_dimensions[1], lz = room_dimensions[2];
    const bool room_usable =
        finite_length_above_zero(lx) && finite_length_above_zero(ly) && finite_length_above_zero(lz);
    if (!room_usable) refuse(grid_room_not_usable);
    if (!(constants.time_based_image_order >= 0)) refuse(grid_image_order_negative);

    const float fs = constants.sampling_rate;
    const float c = constants.speed_of_sound;
    const float dt = 1.0f / fs;

    // The smallest power of two of samples that covers 64 ms.
    const float short_log = std::log2(0.064f / dt) + 0.9999f;
    if (!(short_log < static_cast<float>(max_short_exponent + 1))) {
        refuse(grid_short_window_exceeded);
        grid.short_exponent = max_short_exponent + 1;
    } else {
        grid.short_exponent = short_log >= 0.0f ? trunc_to_int(short_log) : 0;
    }
    const int m = 1 << grid.short_exponent;

    // A room that is not one is taken as infinitely large: the long window then exceeds its
    // capacity below and every count stays at its bound.
    const float diag = room_usable ? std::sqrt(lx * lx + ly * ly + lz * lz) : std::numeric_limits<float>::infinity();

    // Images that can still arrive inside the short window, counted in room diagonals.
    const float orders = static_cast<float>(m) * c * dt / diag - 1.0f;
    // At least 2.
    if (!(orders < static_cast<float>(image_order_ceiling))) {
        grid.image_order[0] = image_order_ceiling;
    } else {
        grid.image_order[0] = orders > 2.0f ? nint(orders) : 2;
    }

    const bool short_band = set_band(grid.first_bin[short_term], grid.last_bin[short_term], settings.frequency_low,
                                     settings.frequency_high, fs / static_cast<float>(m), m);

    // The long window lasts as long as sound needs for (order + 1) room diagonals. The order
    // is counted in float: order + 1 would overflow an int at the largest order a file holds.
    grid.image_order[1] = constants.time_based_image_order;
    const float samples = (static_cast<float>(constants.time_based_image_order) + 1.0f) * diag / (c * dt) + 0.999999f;
    if (!(samples < static_cast<float>(max_long_samples + 1))) {
        refuse(grid_long_window_exceeded);
        grid.long_exponent = max_long_exponent + 1;
    } else {
        // At least one sample: a room of a few micrometres still has a window.
        const int whole = samples >= 1.0f ? trunc_to_int(samples) : 1;
        grid.long_exponent = trunc_to_int(std::log2(static_cast<float>(whole)) + 0.999999f);
    }
    const int n = 1 << grid.long_exponent;

    const bool long_band = set_band(grid.first_bin[long_term], grid.last_bin[long_term], settings.frequency_low,
                                    settings.frequency_high, fs / static_cast<float>(n), n);
    if (!short_band) refuse(grid_short_band_too_narrow);
    if (!long_band) refuse(grid_long_band_too_narrow);
    return result;
}

}  // namespace tessaly
