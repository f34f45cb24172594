// The portable sweep kernel and the choice between the kernels.
#include <algorithm>
#include <cmath>

#include "acoustics/image_kernels.h"

namespace tessaly::image_kernel {

sweep_result sweep_portable(const sweep_args& a) {
    sweep_result result{0, 0};
    for (int i = 0; i < a.cells; ++i) {
        const float q = std::sqrt(a.x_sq + a.cell_sq[i]);
        const float nearest = std::nearbyint(q);
        const int k = static_cast<int>(nearest) + a.base;
        const bool near_tie = 0.5f - std::fabs(q - nearest) <= q * tie_margin;
        const bool kept = !near_tie && k >= 1 && k <= a.n;
        const float amplitude = a.x_amplitude * a.cell_amplitude[i] / q;
        if (near_tie) {
            a.tie_cell[result.tie_count] = i;
            a.tie_amplitude[result.tie_count++] = amplitude;
        }
        if (kept) result.last = std::max(result.last, k);
        a.sums[(i % lanes) * fixed_stride + (kept ? k : 0)] += amplitude;
    }
    return result;
}

#if defined(__x86_64__)
bool cpu_has_avx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}
#else
bool cpu_has_avx2() { return false; }
#endif

sweep_result sweep(const sweep_args& a, [[maybe_unused]] bool avx2) {
#if defined(__x86_64__)
    if (avx2) return a.all_in_window ? sweep_avx2_inside(a) : sweep_avx2_edge(a);
#endif
    return sweep_portable(a);
}

}  // namespace tessaly::image_kernel
