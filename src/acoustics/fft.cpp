#include "acoustics/fft.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

#include "acoustics/rounding.h"
#include "config/precondition.h"

namespace tessaly {

namespace {

int stage_count(int n) {
    int stages = 0;
    for (int rest = n; rest > 1; rest /= 2) ++stages;
    return stages;
}

// One butterfly: the sum stays at i, the twiddled difference goes to l.
inline void butterfly(float re[], float im[], int i, int l, float c, float s) {
    const float xt = re[i] - re[l];
    const float yt = im[i] - im[l];
    re[i] = re[i] + re[l];
    im[i] = im[i] + im[l];
    re[l] = c * xt + s * yt;
    im[l] = c * yt - s * xt;
}

// Decimation in frequency leaves the bins in bit-reversed order: exchange(i, j) for each pair
// i < j of a position and its reversal, in a fixed order.
template <typename exchange_pair>
void for_each_bit_reversal(int n, exchange_pair exchange) {
    int j = 1;
    for (int i = 1; i <= n - 1; ++i) {
        if (i < j) exchange(i, j);
        int k = n / 2;
        while (k < j) {
            j -= k;
            k /= 2;
        }
        j += k;
    }
}

void reverse_bits(float re[], float im[], int n) {
    for_each_bit_reversal(n, [&](int i, int j) {
        std::swap(re[i], re[j]);
        std::swap(im[i], im[j]);
    });
}

// The butterflies of every stage, with the group's twiddle factor from `twiddle(stage, j)`,
// asked for in order.
template <typename twiddle_source>
void transform(float re[], float im[], int stages, twiddle_source twiddle) {
    const int n = 1 << stages;
    int span = n;
    for (int stage = 0; stage < stages; ++stage) {
        const int half = span / 2;
        for (int j = 1; j <= half; ++j) {
            float c, s;
            twiddle(stage, j, c, s);
            for (int i = j; i <= n; i += span) butterfly(re, im, i, i + half, c, s);
        }
        span = half;
    }
    reverse_bits(re, im, n);
}

// The twiddle angle is accumulated in single precision, one cos and sin per group; the
// plan stores exactly these values.
class accumulated_angle {
public:
    explicit accumulated_angle(int n) : e_(two_pi_f / static_cast<float>(n)) {}
    void operator()(int stage, int j, float& c, float& s) {
        if (stage != stage_) {
            if (stage_ >= 0) e_ = 2.0f * e_;
            stage_ = stage;
        }
        if (j == 1) a_ = 0.0f;
        c = std::cos(a_);
        s = std::sin(a_);
        a_ += e_;
    }

private:
    float e_;
    float a_ = 0.0f;
    int stage_ = -1;
};

}  // namespace

void fft(float re[], float im[], int n) {
    TESSALY_PRECONDITION(n >= 1);
    const int stages = stage_count(n);
    transform(re, im, stages, accumulated_angle(1 << stages));
}

fft_plan::fft_plan() : cos_(max_fft_length), sin_(max_fft_length) { swaps_.reserve(max_fft_length); }

void fft_plan::prepare(int n) {
    // The tables hold max_fft_length entries; the release build transforms a longer n at
    // that length.
    TESSALY_PRECONDITION(n >= 1 && n <= max_fft_length);
    const int stages = stage_count(n < max_fft_length ? n : max_fft_length);
    n_ = 1 << stages;
    accumulated_angle angle(n_);
    int entry = 0;
    for (int stage = 0, half = n_ / 2; stage < stages; ++stage, half /= 2) {
        for (int j = 1; j <= half; ++j, ++entry) angle(stage, j, cos_[entry], sin_[entry]);
    }
    // The pairs the bit reversal exchanges, in the order it exchanges them.
    swaps_.clear();
    for_each_bit_reversal(n_, [&](int i, int j) {
        swaps_.push_back(i);
        swaps_.push_back(j);
    });
}

// The butterflies of one block of a stage: groups 0 .. half - 1, the upper halves at b.
void butterfly_block(float* __restrict a_re, float* __restrict a_im, float* __restrict b_re, float* __restrict b_im,
                     const float* __restrict c, const float* __restrict s, int half) {
    for (int g = 0; g < half; ++g) {
        const float xt = a_re[g] - b_re[g];
        const float yt = a_im[g] - b_im[g];
        a_re[g] = a_re[g] + b_re[g];
        a_im[g] = a_im[g] + b_im[g];
        b_re[g] = c[g] * xt + s[g] * yt;
        b_im[g] = c[g] * yt - s[g] * xt;
    }
}

// The last stages have blocks of a few groups each: one loop over all blocks, the group
// count a constant so that each block's groups unroll, instead of a loop per block.
template <int half>
void small_stage(float re[], float im[], int length, const float* c, const float* s) {
    for (int first = 1; first <= length; first += 2 * half)
        butterfly_block(re + first, im + first, re + first + half, im + first + half, c, s, half);
}

// With the twiddles tabulated, each block of a stage runs through its groups in one
// contiguous loop the compiler vectorises. The butterflies of a stage are independent and
// each is the same arithmetic as in the transform above, so the bits are the same.
void fft(float re[], float im[], int n, const fft_plan& plan) {
    const int stages = stage_count(n);
    const int length = 1 << stages;
    // Another length's factors would give another transform, silently.
    TESSALY_PRECONDITION(n >= 1 && plan.length() == length);
    // Stage t starts after the groups of the stages before it: n - n / 2^t entries.
    const float* cosines = plan.cosines();
    const float* sines = plan.sines();
    int span = length;
    for (int stage = 0; stage < stages; ++stage) {
        const int half = span / 2;
        const float* c = cosines + (length - (length >> stage));
        const float* s = sines + (length - (length >> stage));
        if (half == 1) {
            small_stage<1>(re, im, length, c, s);
        } else if (half == 2) {
            small_stage<2>(re, im, length, c, s);
        } else if (half == 4) {
            small_stage<4>(re, im, length, c, s);
        } else {
            for (int first = 1; first <= length; first += span)
                butterfly_block(re + first, im + first, re + first + half, im + first + half, c, s, half);
        }
        span = half;
    }
    const std::vector<int>& swaps = plan.bit_reversal_swaps();
    for (size_t p = 0; p < swaps.size(); p += 2) {
        std::swap(re[swaps[p]], re[swaps[p + 1]]);
        std::swap(im[swaps[p]], im[swaps[p + 1]]);
    }
}

real_fft_plan::real_fft_plan() : cos_(max_fft_length / 2), sin_(max_fft_length / 2) {}

void real_fft_plan::prepare(int n) {
    TESSALY_PRECONDITION(n >= 1 && n <= max_fft_length);
    const int stages = stage_count(n < max_fft_length ? n : max_fft_length);
    n_ = 1 << stages;
    // A single sample has no half: the half plan, unused below 4 samples, takes length 1.
    half_.prepare(n_ >= 2 ? n_ / 2 : 1);
    for (int k = 0; k < n_ / 2; ++k) {
        const double angle = 2.0 * 3.14159265358979323846 * k / n_;
        cos_[k] = static_cast<float>(std::cos(angle));
        sin_[k] = static_cast<float>(std::sin(angle));
    }
}

void real_fft(float re[], float im[], int n, const real_fft_plan& plan) {
    const int length = 1 << stage_count(n);
    TESSALY_PRECONDITION(n >= 1 && plan.length() == length);
    if (length < 4) {
        for (int k = 1; k <= length; ++k) im[k] = 0.0f;
        fft(re, im, length);
        return;
    }
    const int h = length / 2;
    // Pair the samples in place: z[m] = x[2m - 1] + i x[2m], m = 1 .. h. Each write lands at or
    // below the sample it comes from, and after every read of that slot.
    for (int m = 1; m <= h; ++m) {
        im[m] = re[2 * m];
        re[m] = re[2 * m - 1];
    }
    fft(re, im, h, plan.half());

    // Split, 0-based: with A = Z[k], B = conj(Z[h - k]), E = (A + B) / 2 is the transform of
    // the even samples and O = (A - B) / 2i that of the odd ones; X[k] = E + W^k O and
    // X[k + h] = E - W^k O, W = exp(-2 pi i / n). Bins k and h - k are done together, as
    // each needs the other's Z.
    const float* c = plan.cosines();
    const float* s = plan.sines();
    const auto split = [&](int k, float a_re, float a_im, float b_re, float b_im) {
        const float e_re = 0.5f * (a_re + b_re);
        const float e_im = 0.5f * (a_im + b_im);
        const float o_re = 0.5f * (a_im - b_im);
        const float o_im = -0.5f * (a_re - b_re);
        // W^k O with W^k = cos - i sin.
        const float t_re = c[k] * o_re + s[k] * o_im;
        const float t_im = c[k] * o_im - s[k] * o_re;
        re[k + 1] = e_re + t_re;
        im[k + 1] = e_im + t_im;
        re[k + h + 1] = e_re - t_re;
        im[k + h + 1] = e_im - t_im;
    };
    {
        const float z_re = re[1], z_im = im[1];
        split(0, z_re, z_im, z_re, -z_im);
    }
    for (int k = 1; k <= h / 2; ++k) {
        const int j = h - k;
        const float k_re = re[k + 1], k_im = im[k + 1];
        const float j_re = re[j + 1], j_im = im[j + 1];
        split(k, k_re, k_im, j_re, -j_im);
        if (j != k) split(j, j_re, j_im, k_re, -k_im);
    }
}

// 10 log10(p) = 10 (e log10(2) + ln(m) log10(e)) with p = m 2^e, m in [sqrt(1/2), sqrt(2)),
// and ln(m) = 2 atanh(s), s = (m - 1) / (m + 1), |s| < 0.172, summed to s^9 (the next term is
// below 3e-9 relative). Powers below the normal range are scaled by 2^64 first.
void power_spectrum_db_polynomial(float re[], const float im[], int lo, int hi) {
    constexpr float smallest_normal = 1.17549435e-38f;
    constexpr float two_to_64 = 18446744073709551616.0f;
    constexpr float largest = 3.40282347e38f;
    constexpr uint32_t sqrt2_mantissa = 0x3fb504f3u;  // the bits of sqrt(2)
    constexpr float log10_2 = 0.301029996f;
    constexpr float log10_e = 0.434294482f;
    for (int k = lo; k <= hi; ++k) {
        const float power = re[k] * re[k] + im[k] * im[k];
        const bool tiny = power < smallest_normal;
        const uint32_t bits = std::bit_cast<uint32_t>(tiny ? power * two_to_64 : power);
        const uint32_t mantissa = (bits & 0x007fffffu) | 0x3f800000u;  // m in [1, 2)
        const uint32_t high = mantissa > sqrt2_mantissa ? 1u : 0u;     // then use m / 2
        const float m = std::bit_cast<float>(mantissa - (high << 23));
        const int exponent = static_cast<int>(bits >> 23) - 127 - (tiny ? 64 : 0) + static_cast<int>(high);
        const float s = (m - 1.0f) / (m + 1.0f);
        const float s2 = s * s;
        const float ln_m =
            2.0f * s * (1.0f + s2 * (1.0f / 3.0f + s2 * (1.0f / 5.0f + s2 * (1.0f / 7.0f + s2 * (1.0f / 9.0f)))));
        const float level = 10.0f * (static_cast<float>(exponent) * log10_2 + ln_m * log10_e) + 120.0f;
        const float finite = power > largest ? power : level;
        re[k] = power > 0.0f ? finite : zero_power_floor_db;
    }
}

void power_spectrum_db(float re[], const float im[], int lo, int hi) {
    for (int k = lo; k <= hi; ++k) {
        const float power = re[k] * re[k] + im[k] * im[k];
        re[k] = power > 0.0f ? 10.0f * std::log10(power) + 120.0f : zero_power_floor_db;
    }
}

}  // namespace tessaly
