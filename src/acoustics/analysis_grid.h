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

constexpr int max_long_samples = 4096;  // N
constexpr int max_short_samples = 256;  // M
constexpr int max_long_exponent = 12;
constexpr int max_short_exponent = 8;

// Spectrum types as array indexes: short-term (type 1) and long-term (type 2).
constexpr int short_term = 0;
constexpr int long_term = 1;

// Bins computed beyond the band on either side, for the smoothing at the band's edges.
constexpr int spectrum_margin_bins = 5;

// The error parameter is a sample standard deviation over the band's bins: one bin gives
// 0 / 0.
constexpr int min_band_bins = 2;

// The largest image order the grid stores for the frequency-based mode. A smaller room
// needs more orders than any table holds (the arrival list is full at order 49 for one
// source); the count is held at this ceiling so that it stays an integer the capacity check
// can refuse.
constexpr int32_t image_order_ceiling = 1 << 20;

struct analysis_grid {
    int32_t short_exponent;
    int32_t long_exponent;
    int32_t first_bin[2];  // 1-based, [short_term], [long_term]
    int32_t last_bin[2];
    int32_t image_order[2];  // [0] frequency-based modal mode, [1] time-based mode

    int short_length() const { return 1 << short_exponent; }  // M
    int long_length() const { return 1 << long_exponent; }    // N
};

// set_analysis_grid's result: the grid is ready, or the first reason why no run may start
// on it. In every case the grid is filled with exponents of at most one above their capacity
// and bands that index inside the tables, so that the views may show it and no integer is
// ever made from an out-of-range float.
constexpr int grid_ready = 0;
constexpr int grid_long_window_exceeded = -11;   // N would exceed 4096 samples
constexpr int grid_short_window_exceeded = -12;  // M would exceed 256 samples
constexpr int grid_room_not_usable = -13;        // a dimension is not a finite length above 0 m
constexpr int grid_image_order_negative = -14;   // the time-based image order is below 0
constexpr int grid_short_band_too_narrow = -15;  // fewer than 2 bins, or bins beyond M
constexpr int grid_long_band_too_narrow = -16;   // fewer than 2 bins, or bins beyond N

int set_analysis_grid(analysis_grid& grid, const float room_dimensions[3], const acoustic_constants& constants,
                      const run_settings& settings);

// Bins on which the spectra of a type are computed: the band and its margin, never below 1.
inline int computed_first_bin(const analysis_grid& g, int type) {
    int lo = g.first_bin[type] - spectrum_margin_bins;
    return lo < 1 ? 1 : lo;
}
inline int computed_last_bin(const analysis_grid& g, int type) { return g.last_bin[type] + spectrum_margin_bins; }

}  // namespace tessaly
