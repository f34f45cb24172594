// Rounding rules shared by the direct formulas and their fast paths, so that both place an
// arrival in the same sample.
#pragma once

#include <cmath>

namespace tessaly {

// Nearest integer, halves away from zero.
inline int nint(float x) { return static_cast<int>(std::lround(x)); }

// The same as nint for 0 <= x < 2^31, written so the compiler can vectorise it: the fraction
// x - trunc(x) is exact in floating point, so the comparison decides the tie as nint does.
inline int nint_non_negative(float x) {
    int whole = static_cast<int>(x);
    return whole + ((x - static_cast<float>(whole)) >= 0.5f ? 1 : 0);
}

// Truncation toward zero.
inline int trunc_to_int(float x) { return static_cast<int>(x); }

constexpr float pi_f = 3.14159265f;
constexpr float two_pi_f = 6.2831855f;

}  // namespace tessaly
