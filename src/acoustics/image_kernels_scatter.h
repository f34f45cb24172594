// The scalar scatter of the vector sweep kernels: four arrivals at a time added one by one
// into the lanes' partial sums. Compiled for AVX2, and inlined into the AVX-512 kernel too.
#pragma once

#if defined(__x86_64__)
#include <immintrin.h>

#include <cstdint>

#include "acoustics/image_kernels.h"

namespace tessaly::image_kernel {

// sums[lane row][sample] += v's lowest element, one scalar addition as in the portable kernel.
// The row is a constant displacement (the stride is fixed), added to the pointer last so that
// the compiler keeps one base for all eight rows.
template <int lane>
__attribute__((target("avx2"), always_inline)) inline void add_in_lane(float* sums, uint64_t sample, __m128 v) {
    float* const sum = sums + sample + lane * fixed_stride;
    _mm_store_ss(sum, _mm_add_ss(_mm_load_ss(sum), v));
}

// The four arrivals of lanes first .. first + 3: samples and amplitudes.
template <int first>
__attribute__((target("avx2"), always_inline)) inline void add_in_lanes4(float* sums, __m128i samples, __m128 a) {
    const uint64_t p01 = static_cast<uint64_t>(_mm_cvtsi128_si64(samples));
    const uint64_t p23 = static_cast<uint64_t>(_mm_extract_epi64(samples, 1));
    add_in_lane<first>(sums, p01 & 0xffffffffu, a);
    add_in_lane<first + 1>(sums, p01 >> 32, _mm_movehdup_ps(a));
    add_in_lane<first + 2>(sums, p23 & 0xffffffffu, _mm_movehl_ps(a, a));
    add_in_lane<first + 3>(sums, p23 >> 32, _mm_shuffle_ps(a, a, 3));
}

}  // namespace tessaly::image_kernel
#endif
