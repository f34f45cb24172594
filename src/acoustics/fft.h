// Forward complex FFT, radix-2 decimation in frequency, in place.
//
// Sign and scaling: X[k] = sum_{t=1..n} x[t] * exp(-2*pi*i*(t-1)*(k-1)/n), unscaled.
// Layout: separate real and imaginary arrays indexed 1..n (element 0 unused).
// Preconditions: n >= 1; an n that is not a power of two is rounded down to one.
#pragma once

#include <vector>

namespace tessaly {

void fft(float re[], float im[], int n);

// The twiddle factors of one transform length, tabulated once: exactly the cos and sin of the
// angles the transform accumulates in single precision, so a transform with the plan gives
// the same bits as one without it; and the exchanges of the bit reversal. Holds room for
// every length up to max_fft_length; only the constructor allocates.
constexpr int max_fft_length = 4096;

class fft_plan {
public:
    fft_plan();
    // n (1 to max_fft_length) rounded down to a power of two, as the transform rounds it.
    void prepare(int n);
    int length() const { return n_; }
    const float* cosines() const { return cos_.data(); }
    const float* sines() const { return sin_.data(); }
    // The index pairs the final bit reversal exchanges, flattened.
    const std::vector<int>& bit_reversal_swaps() const { return swaps_; }

private:
    int n_ = 0;
    std::vector<float> cos_, sin_;  // stage after stage, one entry per butterfly group
    std::vector<int> swaps_;
};

// The same transform with the plan's factors; plan.length() must equal n rounded down.
void fft(float re[], float im[], int n, const fft_plan& plan);

// A real sequence's transform through one complex transform of half the length: the
// samples are paired as z[t] = x[2t - 1] + i x[2t], and the spectrum of x follows from that of
// z by one split step. The same spectrum as fft to float rounding, with half the butterflies.
// Holds room for every length up to max_fft_length; only the constructor allocates.
class real_fft_plan {
public:
    real_fft_plan();
    // n (1 to max_fft_length) rounded down to a power of two, as the transform rounds it.
    void prepare(int n);
    int length() const { return n_; }
    const fft_plan& half() const { return half_; }
    // cos and sin of 2 pi k / n for k = 0 .. n/2 - 1.
    const float* cosines() const { return cos_.data(); }
    const float* sines() const { return sin_.data(); }

private:
    int n_ = 0;
    fft_plan half_;
    std::vector<float> cos_, sin_;
};

// The transform of re[1..n] with im[1..n] all zero (im is not read), into re/im[1..n];
// plan.length() must equal n rounded down. Lengths below 4 go through fft.
void real_fft(float re[], float im[], int n, const real_fft_plan& plan);

// re[k] = 10 log10(re[k]^2 + im[k]^2) + 120 dB for k = lo..hi. A bin of zero power gets
// the floor level below.
void power_spectrum_db(float re[], const float im[], int lo, int hi);

// The same levels with log10 from the exponent and a short series for the mantissa, in a
// loop the compiler vectorises: within 1e-4 dB of power_spectrum_db for every finite power.
void power_spectrum_db_polynomial(float re[], const float im[], int lo, int hi);

// Finite level given to a bin whose power (or modal sum) is zero: far below any real level,
// so it never looks like part of a response.
constexpr float zero_power_floor_db = -200.0f;

}  // namespace tessaly
