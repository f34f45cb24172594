// The error parameter: how far the two spectra deviate from flat over the band, weighted
// and combined into the single number the optimiser minimises.
#pragma once

namespace tessaly {

// The bins of a spectrum that hold levels (1-based, inclusive): those computed around the
// band, which a smoothing window may read.
struct level_bins {
    int first;
    int last;
};

// The frequency-based long-term spectrum is a modal sum, which is zero at 0 Hz (every mode's
// term has the frequency as a factor): bin 1 holds the floor level there, not a level.
constexpr int first_modal_level_bin = 2;

// Replaces spectrum[first..last] by its moving mean of `width` bins (1 = unchanged): odd
// widths centred, even widths one bin further above than below, floor((width-1)/2) bins
// below and floor(width/2) above. Near an end of `levels` the window gives up the same number
// of bins on either side, so that it reads only bins that hold levels and stays centred;
// a window that fits is the plain moving mean. `levels` covers the band. Allocates nothing.
void smooth_spectrum(float spectrum[], int first, int last, int width, level_bins levels);

// Sample standard deviation of spectrum[first..last].
float spectrum_deviation(const float spectrum[], int first, int last);

struct mean_deviation {
    float mean;
    float deviation;  // divisor n - 1
};
mean_deviation mean_and_deviation(const float values[], int n);  // values[0..n-1]

// E1 = SD1 * W1 / 100, E2 = SD2 * W2 / 100; error = mean + 0.25 * deviation of (E1, E2).
float combine_error(float short_deviation, float long_deviation, int weight_short, int weight_long);

}  // namespace tessaly
