// The AVX2 sweep kernel: the portable kernel's samples, bit for bit, eight cells at a time,
// with scattered additions into the lanes' partial sums.
#if defined(__x86_64__)
#include <immintrin.h>

#include <algorithm>
#include <cstdint>

#include "acoustics/image_kernels.h"
#include "acoustics/image_kernels_scatter.h"

namespace tessaly::image_kernel {

namespace {

constexpr int look_ahead = 4;
static_assert(look_ahead * lanes <= spare_cells);

// The vector square root, rounding, division and comparisons are the correctly rounded
// operations of the portable kernel, so every position, sample, tie and amplitude is its own;
// cell i goes to lane i mod 8 as there, so each partial sum adds the same terms in the same
// order. Sample arithmetic stays in float: nearest + base is exact (both whole and far below
// 2^24), and the test 1 <= k <= n on it is the portable kernel's integer test.
struct kernel_constants {
    __m256 x_sq;
    __m256 x_amplitude;
    __m256 half;
    __m256 margin;
    __m256 magnitude;  // all bits but the sign
    __m256 base;
    __m256 first;
    __m256 last;
};

__attribute__((target("avx2"), always_inline)) inline kernel_constants make_constants(const sweep_args& a) {
    return {_mm256_set1_ps(a.x_sq),
            _mm256_set1_ps(a.x_amplitude),
            _mm256_set1_ps(0.5f),
            _mm256_set1_ps(tie_margin),
            _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff)),
            _mm256_set1_ps(static_cast<float>(a.base)),
            _mm256_set1_ps(1.0f),
            _mm256_set1_ps(static_cast<float>(a.n))};
}

struct arrival_block {
    __m256 sample;  // where each arrival is added: its sample k, or 0
    __m256 amplitude;
    int tie_bits;
};

// edge: some delays may fall outside 1 .. n and are tested.
template <bool edge>
__attribute__((target("avx2"), always_inline)) inline arrival_block arrivals(const kernel_constants& k,
                                                                             const float* cell_sq,
                                                                             const float* cell_amplitude, int i) {
    const __m256 q = _mm256_sqrt_ps(_mm256_add_ps(k.x_sq, _mm256_loadu_ps(cell_sq + i)));
    const __m256 nearest = _mm256_round_ps(q, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    const __m256 from_half = _mm256_sub_ps(k.half, _mm256_and_ps(k.magnitude, _mm256_sub_ps(q, nearest)));
    const __m256 tie = _mm256_cmp_ps(from_half, _mm256_mul_ps(q, k.margin), _CMP_LE_OQ);
    __m256 sample = _mm256_andnot_ps(tie, _mm256_add_ps(nearest, k.base));
    if constexpr (edge) {
        const __m256 inside =
            _mm256_and_ps(_mm256_cmp_ps(sample, k.first, _CMP_GE_OQ), _mm256_cmp_ps(sample, k.last, _CMP_LE_OQ));
        sample = _mm256_and_ps(inside, sample);
    }
    const __m256 amplitude = _mm256_div_ps(_mm256_mul_ps(k.x_amplitude, _mm256_loadu_ps(cell_amplitude + i)), q);
    return {sample, amplitude, _mm256_movemask_ps(tie)};
}

// The loop over the cell table is software-pipelined: the arithmetic of the block four ahead
// is issued before block i is scattered. A block's chain from the load through the square root
// and the division to the scatter is long, and the scatter's many instructions would otherwise
// keep the processor from looking far enough ahead to overlap the chains (one block ahead took
// about a third more time, five or more ahead spill registers). The blocks computed past the
// table's end are never scattered. Blocks with ties are noted without a branch (the note is
// overwritten unless the block has one) and listed after the loop, which keeps the constants
// in registers throughout. Everything the loop reads is copied out of a first: the
// scatter writes memory, and the compiler would otherwise load it again after every block.
template <bool edge>
__attribute__((target("avx2"), always_inline)) inline sweep_result sweep_blocks(const sweep_args& a) {
    const kernel_constants k = make_constants(a);
    const float* const cell_sq = a.cell_sq;
    const float* const cell_amplitude = a.cell_amplitude;
    float* const sums = a.sums;
    uint32_t* const noted = a.tie_blocks;
    const int cells = a.cells;
    int tie_blocks = 0;
    __m256 last = _mm256_setzero_ps();
    arrival_block ahead[look_ahead];
#pragma GCC unroll 8
    for (int d = 0; d < look_ahead; ++d) ahead[d] = arrivals<edge>(k, cell_sq, cell_amplitude, d * lanes);
    for (int i = 0; i < cells; i += lanes) {
        const arrival_block b = ahead[0];
#pragma GCC unroll 8
        for (int d = 0; d + 1 < look_ahead; ++d) ahead[d] = ahead[d + 1];
        ahead[look_ahead - 1] = arrivals<edge>(k, cell_sq, cell_amplitude, i + look_ahead * lanes);
        const __m256i samples = _mm256_cvttps_epi32(b.sample);
        add_in_lanes4<0>(sums, _mm256_castsi256_si128(samples), _mm256_castps256_ps128(b.amplitude));
        add_in_lanes4<4>(sums, _mm256_extracti128_si256(samples, 1), _mm256_extractf128_ps(b.amplitude, 1));
        if constexpr (edge) last = _mm256_max_ps(last, b.sample);
        noted[tie_blocks] = static_cast<uint32_t>(i) << 16 | static_cast<uint32_t>(b.tie_bits);
        tie_blocks += b.tie_bits != 0;
    }
    sweep_result result{0, 0};
    if constexpr (edge) {
        alignas(32) float kept[lanes];
        _mm256_store_ps(kept, last);
        for (const float sample : kept) result.last = std::max(result.last, static_cast<int>(sample));
    }
    list_noted_ties(a, tie_blocks, result);
    return result;
}

}  // namespace

sweep_result sweep_avx2(const sweep_args& a) {
    return a.all_in_window ? sweep_blocks<false>(a) : sweep_blocks<true>(a);
}

}  // namespace tessaly::image_kernel
#endif
