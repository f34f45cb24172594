#include "acoustics/fft.h"

#include <cmath>
#include <utility>

#include "acoustics/rounding.h"

namespace tessaly {

void fft(float re[], float im[], int n) {
    int stages = 0;
    for (int rest = n; rest > 1; rest /= 2) ++stages;
    n = 1 << stages;

    // The twiddle angle is accumulated in single precision, one cos and sin per group.
    float e = two_pi_f / static_cast<float>(n);
    int span = n;
    for (int stage = 0; stage < stages; ++stage) {
        const int half = span / 2;
        float a = 0.0f;
        for (int j = 1; j <= half; ++j) {
            const float c = std::cos(a);
            const float s = std::sin(a);
            a += e;
            for (int i = j; i <= n; i += span) {
                const int l = i + half;
                const float xt = re[i] - re[l];
                const float yt = im[i] - im[l];
                re[i] = re[i] + re[l];
                im[i] = im[i] + im[l];
                re[l] = c * xt + s * yt;
                im[l] = c * yt - s * xt;
            }
        }
        e = 2.0f * e;
        span = half;
    }

    // Decimation in frequency leaves the bins in bit-reversed order.
    int j = 1;
    for (int i = 1; i <= n - 1; ++i) {
        if (i < j) {
            std::swap(re[i], re[j]);
            std::swap(im[i], im[j]);
        }
        int k = n / 2;
        while (k < j) {
            j -= k;
            k /= 2;
        }
        j += k;
    }
}

void power_spectrum_db(float re[], const float im[], int lo, int hi) {
    for (int k = lo; k <= hi; ++k) {
        const float power = re[k] * re[k] + im[k] * im[k];
        re[k] = power > 0.0f ? 10.0f * std::log10(power) + 120.0f : zero_power_floor_db;
    }
}

}  // namespace tessaly
