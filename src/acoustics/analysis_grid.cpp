#include "acoustics/analysis_grid.h"

#include <cmath>

#include "acoustics/rounding.h"

namespace tessaly {

namespace {

// A frequency range's band on a spectrum of bin width df: bins whose frequency lies above
// the lowest frequency and at or below the highest (bin k is at (k - 1) * df).
void set_band(int32_t& first, int32_t& last, float low_hz, float high_hz, float df) {
    first = trunc_to_int(low_hz / df) + 2;
    last = trunc_to_int(high_hz / df) + 1;
}

}  // namespace

void set_analysis_grid(analysis_grid& grid, const float room_dimensions[3],
                       const acoustic_constants& constants, const run_settings& settings) {
    const float fs = constants.sampling_rate;
    const float c = constants.speed_of_sound;
    const float dt = 1.0f / fs;

    // The smallest power of two of samples that covers 64 ms.
    grid.short_exponent = trunc_to_int(std::log2(0.064f / dt) + 0.9999f);
    const int m = 1 << grid.short_exponent;

    const float lx = room_dimensions[0], ly = room_dimensions[1], lz = room_dimensions[2];
    const float diag = std::sqrt(lx * lx + ly * ly + lz * lz);

    // Images that can still arrive inside the short window, counted in room diagonals.
    int order = nint(static_cast<float>(m) * c * dt / diag - 1.0f);
    grid.image_order[0] = order <= 2 ? 2 : order;

    set_band(grid.first_bin[short_term], grid.last_bin[short_term], settings.frequency_low,
             settings.frequency_high, fs / static_cast<float>(m));

    // The long window lasts as long as sound needs for (order + 1) room diagonals.
    grid.image_order[1] = constants.time_based_image_order;
    const int samples = trunc_to_int(
        static_cast<float>(constants.time_based_image_order + 1) * diag / (c * dt) + 0.999999f);
    grid.long_exponent = trunc_to_int(std::log2(static_cast<float>(samples)) + 0.999999f);
    const int n = 1 << grid.long_exponent;

    set_band(grid.first_bin[long_term], grid.last_bin[long_term], settings.frequency_low,
             settings.frequency_high, fs / static_cast<float>(n));
}

}  // namespace tessaly
