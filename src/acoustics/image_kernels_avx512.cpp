// The AVX-512 sweep kernel: the portable kernel's samples, bit for bit, sixteen cells at a
// time, the ties and the window kept in mask registers.
#if defined(__x86_64__)
#include <immintrin.h>

#include <cstdint>

#include "acoustics/image_kernels.h"
#include "acoustics/image_kernels_scatter.h"

// Every helper here is compiled for AVX-512 and inlined into the kernel.
#define TESSALY_AVX512 __attribute__((target("avx512f,avx512bw,avx512dq,avx512vl"), always_inline))

namespace tessaly::image_kernel {

namespace {

constexpr int look_ahead = 3;
static_assert(look_ahead * block <= spare_cells);

// As in the AVX2 kernel, every operation is the portable kernel's correctly rounded one and
// cell i goes to lane i mod 8: a block's cells j and j + 8 share a lane, and are added in that
// order.
struct kernel_constants {
    __m512 x_sq;
    __m512 x_amplitude;
    __m512 half;
    __m512 margin;
    __m512 base;
    __m512 first;
    __m512 last;
};

TESSALY_AVX512 inline kernel_constants make_constants(const sweep_args& a) {
    return {_mm512_set1_ps(a.x_sq),
            _mm512_set1_ps(a.x_amplitude),
            _mm512_set1_ps(0.5f),
            _mm512_set1_ps(tie_margin),
            _mm512_set1_ps(static_cast<float>(a.base)),
            _mm512_set1_ps(1.0f),
            _mm512_set1_ps(static_cast<float>(a.n))};
}

struct arrival_block {
    __m512 sample;  // where each arrival is added: its sample k, or 0
    __m512 amplitude;
    __mmask16 ties;
};

template <bool edge>
TESSALY_AVX512 inline arrival_block arrivals(const kernel_constants& k, const float* cell_sq,
                                             const float* cell_amplitude, int i) {
    const __m512 q = _mm512_sqrt_ps(_mm512_add_ps(k.x_sq, _mm512_loadu_ps(cell_sq + i)));
    const __m512 nearest = _mm512_roundscale_ps(q, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    const __m512 from_half = _mm512_sub_ps(k.half, _mm512_abs_ps(_mm512_sub_ps(q, nearest)));
    const __mmask16 ties = _mm512_cmp_ps_mask(from_half, _mm512_mul_ps(q, k.margin), _CMP_LE_OQ);
    __m512 sample = _mm512_maskz_add_ps(static_cast<__mmask16>(~ties), nearest, k.base);
    if constexpr (edge) {
        const __mmask16 inside =
            _mm512_cmp_ps_mask(sample, k.first, _CMP_GE_OQ) & _mm512_cmp_ps_mask(sample, k.last, _CMP_LE_OQ);
        sample = _mm512_maskz_mov_ps(inside, sample);
    }
    const __m512 amplitude = _mm512_div_ps(_mm512_mul_ps(k.x_amplitude, _mm512_loadu_ps(cell_amplitude + i)), q);
    return {sample, amplitude, ties};
}

// Software-pipelined as the AVX2 kernel is, here three blocks of sixteen ahead (one ahead took
// about a third more time), with the same branch-free notes of the blocks that have ties.
template <bool edge>
TESSALY_AVX512 inline sweep_result sweep_blocks(const sweep_args& a) {
    const kernel_constants k = make_constants(a);
    const float* const cell_sq = a.cell_sq;
    const float* const cell_amplitude = a.cell_amplitude;
    float* const sums = a.sums;
    uint32_t* const noted = a.tie_blocks;
    const int cells = a.cells;
    int tie_blocks = 0;
    __m512 last = _mm512_setzero_ps();
    arrival_block ahead[look_ahead];
#pragma GCC unroll 8
    for (int d = 0; d < look_ahead; ++d) ahead[d] = arrivals<edge>(k, cell_sq, cell_amplitude, d * block);
    for (int i = 0; i < cells; i += block) {
        const arrival_block b = ahead[0];
#pragma GCC unroll 8
        for (int d = 0; d + 1 < look_ahead; ++d) ahead[d] = ahead[d + 1];
        ahead[look_ahead - 1] = arrivals<edge>(k, cell_sq, cell_amplitude, i + look_ahead * block);
        const __m512i samples = _mm512_cvttps_epi32(b.sample);
        add_in_lanes4<0>(sums, _mm512_castsi512_si128(samples), _mm512_castps512_ps128(b.amplitude));
        add_in_lanes4<4>(sums, _mm512_extracti32x4_epi32(samples, 1), _mm512_extractf32x4_ps(b.amplitude, 1));
        add_in_lanes4<0>(sums, _mm512_extracti32x4_epi32(samples, 2), _mm512_extractf32x4_ps(b.amplitude, 2));
        add_in_lanes4<4>(sums, _mm512_extracti32x4_epi32(samples, 3), _mm512_extractf32x4_ps(b.amplitude, 3));
        if constexpr (edge) last = _mm512_max_ps(last, b.sample);
        noted[tie_blocks] = static_cast<uint32_t>(i) << 16 | static_cast<uint32_t>(b.ties);
        tie_blocks += b.ties != 0;
    }
    sweep_result result{0, 0};
    if constexpr (edge) result.last = static_cast<int>(_mm512_reduce_max_ps(last));
    list_noted_ties(a, tie_blocks, result);
    return result;
}

}  // namespace

__attribute__((target("avx512f,avx512bw,avx512dq,avx512vl"))) sweep_result sweep_avx512(const sweep_args& a) {
    return a.all_in_window ? sweep_blocks<false>(a) : sweep_blocks<true>(a);
}

}  // namespace tessaly::image_kernel
#endif
