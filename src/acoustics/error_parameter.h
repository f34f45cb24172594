// The error parameter: how far the two spectra deviate from flat over the band, weighted
// and combined into the single number the optimiser minimises.
#pragma once

namespace tessaly {

// Replaces spectrum[first..last] by its moving mean of `width` bins (1 = unchanged). Reads
// floor((width-1)/2) bins below and floor(width/2) above the band. Allocates nothing.
void smooth_spectrum(float spectrum[], int first, int last, int width);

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
