// Forward complex FFT, radix-2 decimation in frequency, in place.
//
// Sign and scaling: X[k] = sum_{t=1..n} x[t] * exp(-2*pi*i*(t-1)*(k-1)/n), unscaled.
// Layout: separate real and imaginary arrays indexed 1..n (element 0 unused).
// Preconditions: n >= 1; an n that is not a power of two is rounded down to one.
#pragma once

namespace tessaly {

void fft(float re[], float im[], int n);

// re[k] = 10 log10(re[k]^2 + im[k]^2) + 120 dB for k = lo..hi. A bin of zero power gets
// the floor level below.
void power_spectrum_db(float re[], const float im[], int lo, int hi);

// Finite level given to a bin whose power (or modal sum) is zero: far below any real level,
// so it never looks like part of a response.
constexpr float zero_power_floor_db = -200.0f;

}  // namespace tessaly
