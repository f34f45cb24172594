// The portable sweep kernel, the listing of the vector kernels' ties and the choice between
// the kernels.
#include <algorithm>
#include <cmath>

#include "acoustics/image_kernels.h"

namespace tessaly::image_kernel {

namespace {

// The amplitude of cell i, formed as every kernel forms it.
inline float amplitude_of(const sweep_args& a, int i, float q) { return a.x_amplitude * a.cell_amplitude[i] / q; }

}  // namespace

sweep_result sweep_portable(const sweep_args& a) {
    sweep_result result{0, 0};
    for (int i = 0; i < a.cells; ++i) {
        const float q = std::sqrt(a.x_sq + a.cell_sq[i]);
        const float nearest = std::nearbyint(q);
        const int k = static_cast<int>(nearest) + a.base;
        // The distance to the nearest half sample is compared with a margin that grows with q. At
        // q = 100.49995 it is about 0.00005, below 100.5 * 2e-6 = 0.0002, so the arrival is left
        // for exact rounding.
        const bool near_tie = 0.5f - std::fabs(q - nearest) <= q * tie_margin;
        const bool kept = !near_tie && k >= 1 && k <= a.n;
        const float amplitude = amplitude_of(a, i, q);
        if (near_tie) {
            // Padding cells can be listed too, so both lists need room for a.cells entries; the
            // builder skips those cells afterwards.
            a.tie_cell[result.tie_count] = i;
            a.tie_amplitude[result.tie_count++] = amplitude;
        }
        if (kept) result.last = std::max(result.last, k);
        // Cell 10 with k = 37 adds to element 2 * fixed_stride + 37. Rejected arrivals land in
        // element 0 of their row, which the final sum over the lanes never reads.
        a.sums[(i % lanes) * fixed_stride + (kept ? k : 0)] += amplitude;
    }
    return result;
}

void list_noted_ties(const sweep_args& a, int noted_blocks, sweep_result& result) {
    for (int b = 0; b < noted_blocks; ++b) {
        const uint32_t note = a.tie_blocks[b];
        // Clearing the lowest set bit each time gives ascending cells: note 0x00200005 yields
        // cells 32 and 34.
        for (uint32_t bits = note & 0xffffu; bits != 0; bits &= bits - 1) {
            const int i = static_cast<int>(note >> 16) + __builtin_ctz(bits);
            a.tie_cell[result.tie_count] = i;
            a.tie_amplitude[result.tie_count++] = amplitude_of(a, i, std::sqrt(a.x_sq + a.cell_sq[i]));
        }
    }
}

#if defined(__x86_64__)
bool cpu_runs(image_kernel_variant variant) {
    __builtin_cpu_init();
    switch (variant) {
        case image_kernel_variant::portable:
            return true;
        case image_kernel_variant::avx2:
            return __builtin_cpu_supports("avx2");
        case image_kernel_variant::avx512:
            // All four are required because sweep_avx512 is compiled for all of them.
            return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                   __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl");
    }
    return false;
}

// The processor is not checked here: the caller must pass a variant that cpu_runs accepts, as the
// builder's constructor ensures.
sweep_result sweep(const sweep_args& a, image_kernel_variant variant) {
    switch (variant) {
        case image_kernel_variant::avx2:
            return sweep_avx2(a);
        case image_kernel_variant::avx512:
            return sweep_avx512(a);
        case image_kernel_variant::portable:
            break;
    }
    return sweep_portable(a);
}
#else
bool cpu_runs(image_kernel_variant variant) { return variant == image_kernel_variant::portable; }

sweep_result sweep(const sweep_args& a, image_kernel_variant) { return sweep_portable(a); }
#endif

}  // namespace tessaly::image_kernel
