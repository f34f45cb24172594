#include "acoustics/error_parameter.h"

#include <algorithm>
#include <cmath>

#include "acoustics/analysis_grid.h"

namespace tessaly {

void smooth_spectrum(float spectrum[], int first, int last, int width, level_bins levels) {
    if (width <= 1) return;
    // An even window reaches one bin further above than below.
    const int below = (width - 1) / 2;
    const int above = width / 2;
    // Means are collected apart and written back at the end, so every window reads the
    // unsmoothed values. A band is never longer than the long window.
    float smoothed[max_long_samples];
    const int count = last - first + 1;
    if (count < 1 || count > max_long_samples) return;
    for (int k = first; k <= last; ++k) {
        // Bins the window would reach beyond the levels, at the nearer end; as many are given
        // up on the other side, so the mean stays centred on k and keeps its balance of
        // lower and higher frequencies.
        const int cut = std::max({0, levels.first - (k - below), (k + above) - levels.last});
        const int from = k - std::max(below - cut, 0);
        const int to = k + std::max(above - cut, 0);
        float sum = 0.0f;
        for (int i = from; i <= to; ++i) sum += spectrum[i];
        smoothed[k - first] = sum / static_cast<float>(to - from + 1);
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
