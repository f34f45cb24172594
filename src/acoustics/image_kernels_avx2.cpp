// The AVX2 sweep kernels: the portable kernel's samples with a reciprocal square root, a
// Newton step and scattered additions into the lanes' partial sums.
#if defined(__x86_64__)
#include <immintrin.h>

#include <algorithm>
#include <cstdint>

#include "acoustics/image_kernels.h"

namespace tessaly::image_kernel {

namespace {

// The AVX2 kernels find the position in samples q = Q (1/sqrt(Q)) from the reciprocal square
// root estimate e, refined by one Newton step (relative error below 5e-7, which the tie
// margin covers). The step's factor 1.5 - Q e^2 / 2 is formed doubled, as 3 - Q e^2, and the
// half goes to the constants it meets: the x amplitude and the rounding bounds. Halving is
// exact in binary, so q, 1/q and every rounding are those of the plain step.
//
// q is rounded twice, at q (1 - margin) and q (1 + margin), each by a fused multiply-add
// with 2^23: the sum's float bits are those of 2^23 plus the nearest integer (ties to even,
// as the conversion instruction would). Equal bits mean a settled sample; their difference
// is 0 or -1, a tie.
//
// Both kernels are software-pipelined: the arithmetic of the next block of cells runs while
// this block is scattered. A block's chain from the load through the square root to the
// scatter is long; with the scatter waiting at the end of it, the processor could not keep
// enough blocks in flight to hide it. The cell table has one spare block past its end for
// the look-ahead; that block is never scattered.
struct kernel_constants {
    __m256 x_sq;
    __m256 half_x_amplitude;
    __m256 three;
    __m256 half_below;
    __m256 half_above;
    __m256 magic;  // 2^23
};

__attribute__((target("avx2,fma"), always_inline)) inline kernel_constants make_constants(const sweep_args& a) {
    return {_mm256_set1_ps(a.x_sq),
            _mm256_set1_ps(0.5f * a.x_amplitude),
            _mm256_set1_ps(3.0f),
            _mm256_set1_ps(0.5f * (1.0f - tie_margin)),
            _mm256_set1_ps(0.5f * (1.0f + tie_margin)),
            _mm256_set1_ps(8388608.0f)};
}

constexpr uint32_t magic_bits = 0x4B000000u;  // float bits of 2^23

struct arrival_block {
    __m256 lower;  // 2^23 + nearest integer to q (1 - margin)
    __m256 tie;    // 0 settled, -1 a tie
    __m256 amplitude;
};

// held: positions are held below 2^22 samples first, so that the rounding by 2^23 stays
// exact for cells far beyond the window.
template <bool held>
__attribute__((target("avx2,fma"), always_inline)) inline arrival_block arrivals(kernel_constants k,
                                                                                 const float* cell_sq,
                                                                                 const float* cell_amplitude, int i) {
    const __m256 q2 = _mm256_add_ps(k.x_sq, _mm256_loadu_ps(cell_sq + i));
    const __m256 e = _mm256_rsqrt_ps(q2);
    const __m256 q0 = _mm256_mul_ps(q2, e);
    const __m256 twice_correction = _mm256_fnmadd_ps(q0, e, k.three);
    __m256 twice_q = _mm256_mul_ps(q0, twice_correction);
    if constexpr (held) twice_q = _mm256_min_ps(twice_q, _mm256_set1_ps(8388608.0f));
    const __m256 twice_inv_q = _mm256_mul_ps(e, twice_correction);
    arrival_block b;
    b.amplitude = _mm256_mul_ps(_mm256_mul_ps(k.half_x_amplitude, _mm256_loadu_ps(cell_amplitude + i)), twice_inv_q);
    b.lower = _mm256_fmadd_ps(twice_q, k.half_below, k.magic);
    b.tie = _mm256_sub_ps(b.lower, _mm256_fmadd_ps(twice_q, k.half_above, k.magic));
    return b;
}

// The software-pipelined loop over the cell table: block i + 1's arithmetic is issued before
// block i is handed to consume(block, first cell). Everything the loop reads is copied out
// of a first: consume writes memory, and the compiler would otherwise load the pointers
// again after every block.
template <bool held, typename consume_block>
__attribute__((target("avx2,fma"), always_inline)) inline void for_each_block(const sweep_args& a,
                                                                              consume_block consume) {
    const kernel_constants k = make_constants(a);
    const float* const cell_sq = a.cell_sq;
    const float* const cell_amplitude = a.cell_amplitude;
    const int cells = a.cells;
    arrival_block next = arrivals<held>(k, cell_sq, cell_amplitude, 0);
    for (int i = 0; i < cells; i += lanes) {
        const arrival_block b = next;
        next = arrivals<held>(k, cell_sq, cell_amplitude, i + lanes);
        consume(b, i);
    }
}

// Lists the ties of a block (bits of tie_bits) with their amplitudes and, when `landed`, the
// samples where the kernel added them.
__attribute__((target("avx2,fma"), noinline)) void list_ties(const sweep_args& a, int i, int tie_bits, __m256 amplitude,
                                                             __m256 lower, bool landed, sweep_result& result) {
    alignas(32) float amplitudes[lanes];
    alignas(32) uint32_t bits[lanes];
    _mm256_store_ps(amplitudes, amplitude);
    _mm256_store_si256(reinterpret_cast<__m256i*>(bits), _mm256_castps_si256(lower));
    while (tie_bits != 0) {
        const int lane = __builtin_ctz(tie_bits);
        a.tie_cell[result.tie_count] = i + lane;
        if (landed) a.tie_landed[result.tie_count] = static_cast<int>(bits[lane] - magic_bits) + a.base;
        a.tie_amplitude[result.tie_count++] = amplitudes[lane];
        tie_bits &= tie_bits - 1;
    }
}

// sums[lane row][sample] += v's lowest element, the sample given by the float bits of
// 2^23 + sample - base. The lane's row and the bias are folded into the address: origin is
// the address of the sums shifted back by those bits' bias, and the row is a constant
// displacement (the stride is fixed), so the address is formed in the load and the store
// themselves. The bias stays in integer arithmetic: origin itself points nowhere. The row is
// added to the pointer last, so that the compiler keeps one base for all eight rows instead
// of eight bases, which would push the loop's own pointers out of registers. One scalar load,
// add and store on the address keep every partial sum's additions in cell order, those of
// the portable kernel.
template <int lane>
__attribute__((target("avx2,fma"), always_inline)) inline void add_in_lane(uintptr_t origin, uint64_t bits, __m128 v) {
    constexpr uintptr_t row = static_cast<uintptr_t>(lane) * fixed_stride * sizeof(float);
    float* const sum = reinterpret_cast<float*>(origin + bits * sizeof(float)) + row / sizeof(float);
    _mm_store_ss(sum, _mm_add_ss(_mm_load_ss(sum), v));
}

template <int first>
__attribute__((target("avx2,fma"), always_inline)) inline void add_in_lanes4(uintptr_t origin, __m128i bits, __m128 a) {
    const uint64_t p01 = static_cast<uint64_t>(_mm_cvtsi128_si64(bits));
    const uint64_t p23 = static_cast<uint64_t>(_mm_extract_epi64(bits, 1));
    add_in_lane<first>(origin, p01 & 0xffffffffu, a);
    add_in_lane<first + 1>(origin, p01 >> 32, _mm_movehdup_ps(a));
    add_in_lane<first + 2>(origin, p23 & 0xffffffffu, _mm_movehl_ps(a, a));
    add_in_lane<first + 3>(origin, p23 >> 32, _mm_shuffle_ps(a, a, 3));
}

}  // namespace

// The kernel for a source whose every delay lies in the window, the common case. Its vector
// work is floating-point only: on this processor family the integer vector operations
// compete with the multiplies for the same pipes, which the square root and the amplitude
// already fill. Every arrival is added, ties where their lower rounding put them; the caller
// moves a tie whose exact rounding differs.
__attribute__((target("avx2,fma"))) sweep_result sweep_avx2_inside(const sweep_args& a) {
    const uintptr_t origin = reinterpret_cast<uintptr_t>(a.sums) +
                             4 * static_cast<uintptr_t>(static_cast<intptr_t>(a.base)) -
                             4 * static_cast<uintptr_t>(magic_bits);
    sweep_result result{0, 0};
    for_each_block<false>(
        a, [&](const arrival_block& b, int i) __attribute__((target("avx2,fma"), always_inline)) {
            const __m256i bits = _mm256_castps_si256(b.lower);
            add_in_lanes4<0>(origin, _mm256_castsi256_si128(bits), _mm256_castps256_ps128(b.amplitude));
            add_in_lanes4<4>(origin, _mm256_extracti128_si256(bits, 1), _mm256_extractf128_ps(b.amplitude, 1));
            const int tie_bits = _mm256_movemask_ps(b.tie);
            if (__builtin_expect(tie_bits != 0, 0)) list_ties(a, i, tie_bits, b.amplitude, b.lower, true, result);
        });
    return result;
}

namespace {

// sum += v's lowest element, one scalar addition as in the portable kernel.
__attribute__((target("avx2,fma"), always_inline)) inline void add_lowest(float& sum, __m128 v) {
    _mm_store_ss(&sum, _mm_add_ss(_mm_load_ss(&sum), v));
}

// Adds the four amplitudes of a to the partial sums at the offsets packed two by two in
// offsets.
__attribute__((target("avx2,fma"), always_inline)) inline void scatter_add4(float* sums, __m128i offsets, __m128 a) {
    const uint64_t p01 = static_cast<uint64_t>(_mm_cvtsi128_si64(offsets));
    const uint64_t p23 = static_cast<uint64_t>(_mm_extract_epi64(offsets, 1));
    add_lowest(sums[static_cast<uint32_t>(p01)], a);
    add_lowest(sums[p01 >> 32], _mm_movehdup_ps(a));
    add_lowest(sums[static_cast<uint32_t>(p23)], _mm_movehl_ps(a, a));
    add_lowest(sums[p23 >> 32], _mm_shuffle_ps(a, a, 3));
}

}  // namespace

// The kernel for a source some of whose delays fall outside 1 .. n: an arrival outside, or
// one next to a tie, adds nothing (its amplitude goes to the lane's spare sample 0, masked to
// zero); ties are listed for exact rounding. Records the latest sample kept.
__attribute__((target("avx2,fma"))) sweep_result sweep_avx2_edge(const sweep_args& a) {
    const __m256i base = _mm256_set1_epi32(a.base - static_cast<int>(magic_bits));
    const __m256i lane_start =
        _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(fixed_stride));
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i past_end = _mm256_set1_epi32(a.n + 1);
    __m256i last = _mm256_setzero_si256();
    float* const sums = a.sums;
    sweep_result result{0, 0};
    for_each_block<true>(
        a, [&](const arrival_block& b, int i) __attribute__((target("avx2,fma"), always_inline)) {
            const __m256i sample = _mm256_add_epi32(_mm256_castps_si256(b.lower), base);
            const __m256i inside =
                _mm256_andnot_si256(_mm256_cmpgt_epi32(one, sample), _mm256_cmpgt_epi32(past_end, sample));
            const __m256 settled = _mm256_cmp_ps(b.tie, _mm256_setzero_ps(), _CMP_EQ_OQ);
            const __m256i kept = _mm256_and_si256(_mm256_castps_si256(settled), inside);
            last = _mm256_max_epi32(last, _mm256_and_si256(kept, sample));
            const __m256i offsets = _mm256_add_epi32(_mm256_and_si256(inside, sample), lane_start);
            const __m256 added = _mm256_and_ps(_mm256_castsi256_ps(kept), b.amplitude);
            scatter_add4(sums, _mm256_castsi256_si128(offsets), _mm256_castps256_ps128(added));
            scatter_add4(sums, _mm256_extracti128_si256(offsets, 1), _mm256_extractf128_ps(added, 1));
            const int tie_bits = _mm256_movemask_ps(b.tie);
            if (__builtin_expect(tie_bits != 0, 0)) list_ties(a, i, tie_bits, b.amplitude, b.lower, false, result);
        });
    alignas(32) int kept[lanes];
    _mm256_store_si256(reinterpret_cast<__m256i*>(kept), last);
    for (int sample : kept) result.last = std::max(result.last, sample);
    return result;
}

}  // namespace tessaly::image_kernel
#endif
