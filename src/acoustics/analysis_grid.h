// The numerical grid every response is computed on: FFT lengths, optimisation bands and
// image orders, fixed from the room, the frequency range and the start-up constants.
//
// Sample and bin arrays throughout the acoustic model are indexed from 1, as the formulas
// are written: element 0 is unused, bin k of a spectrum of L samples is (k - 1) * fs / L Hz.
#pragma once

#include <cstdint>

#include "config/configuration.h"
#include "config/startup_data.h"

namespace tessaly {

constexpr int max_long_samples = 4096;   // N
constexpr int max_short_samples = 256;   // M
constexpr int max_long_exponent = 12;
constexpr int max_short_exponent = 8;

// Spectrum types as array indexes: short-term (type 1) and long-term (type 2).
constexpr int short_term = 0;
constexpr int long_term = 1;

// Bins computed beyond the band on either side, for the smoothing at the band's edges.
constexpr int spectrum_margin_bins = 5;

struct analysis_grid {
    int32_t short_exponent;
    int32_t long_exponent;
    int32_t first_bin[2];    // 1-based, [short_term], [long_term]
    int32_t last_bin[2];
    int32_t image_order[2];  // [0] frequency-based modal mode, [1] time-based mode

    int short_length() const { return 1 << short_exponent; }  // M
    int long_length() const { return 1 << long_exponent; }    // N
};

void set_analysis_grid(analysis_grid& grid, const float room_dimensions[3],
                       const acoustic_constants& constants, const run_settings& settings);

// Bins on which the spectra of a type are computed: the band and its margin, never below 1.
inline int computed_first_bin(const analysis_grid& g, int type) {
    int lo = g.first_bin[type] - spectrum_margin_bins;
    return lo < 1 ? 1 : lo;
}
inline int computed_last_bin(const analysis_grid& g, int type) {
    return g.last_bin[type] + spectrum_margin_bins;
}

}  // namespace tessaly
