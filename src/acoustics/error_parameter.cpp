#include "acoustics/error_parameter.h"

#include <cmath>

#include "acoustics/analysis_grid.h"

namespace tessaly {

void smooth_spectrum(float spectrum[], int first, int last, int width) {
    if (width <= 1) return;
    // An even window reaches one bin further above than below.
    const int from = width % 2 == 0 ? 1 - width / 2 : -(width - 1) / 2;
    const int to = width % 2 == 0 ? width / 2 : (width - 1) / 2;
    // Means are collected apart and written back at the end, so every window reads the
    // unsmoothed values. A band is never longer than the long window.
    float smoothed[max_long_samples];
    const int count = last - first + 1;
    if (count < 1 || count > max_long_samples) return;
    for (int k = first; k <= last; ++k) {
        float sum = 0.0f;
        for (int i = k + from; i <= k + to; ++i) sum += spectrum[i];
        smoothed[k - first] = sum / static_cast<float>(width);
    }
    for (int k = first; k <= last; ++k) spectrum[k] = smoothed[k - first];
}

float spectrum_deviation(const float spectrum[], int first, int last) {
    return mean_and_deviation(spectrum + first, last - first + 1).deviation;
}

mean_deviation mean_and_deviation(const float values[], int n) {
    float sum = 0.0f;
    for (int i = 0; i < n; ++i) sum += values[i];
    const float mean = sum / static_cast<float>(n);
    float squares = 0.0f;
    for (int i = 0; i < n; ++i) squares += (mean - values[i]) * (mean - values[i]);
    return {mean, std::sqrt(squares / static_cast<float>(n - 1))};
}

float combine_error(float short_deviation, float long_deviation, int weight_short, int weight_long) {
    const float terms[2] = {short_deviation * static_cast<float>(weight_short) / 100.0f,
                            long_deviation * static_cast<float>(weight_long) / 100.0f};
    // Two terms that differ are penalised by a quarter of their spread.
    const mean_deviation md = mean_and_deviation(terms, 2);
    return md.mean + 0.25f * md.deviation;
}

}  // namespace tessaly
