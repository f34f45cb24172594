// The sweep kernels of the fast image-source response: one x image against the builder's
// flat table of (y, z) cells, adding every arrival into per-lane partial sums of the response.
// A portable kernel and, on x86-64, two AVX2 kernels with the same samples; the builder picks
// one per source. Internal to the acoustics library.
#pragma once

#include "acoustics/analysis_grid.h"

namespace tessaly::image_kernel {

// The cell table is padded to whole vectors so the kernels have no scalar remainder.
constexpr int lanes = 8;

inline int padded(int count) { return (count + lanes - 1) / lanes * lanes; }

// The response is summed in `lanes` partial sums, sums[lane * stride + k], the lane being the
// cell's position modulo the vector width. Arrivals of neighbouring cells often land in the
// same sample; with separate partial sums successive additions do not wait on each other's
// store. Lane-major, the sample index needs no scaling and the final sum over the lanes runs
// along contiguous rows. The stride is the same for every window length, so that a row's
// start can be a constant in the kernel's addresses. Only samples 0 .. n of each row are
// used; the rows start 512 bytes apart modulo 4 KiB, so that the used parts of the eight
// rows spread over the cache sets (at n = 512 each set holds four rows' lines, leaving ways
// for the cell tables) instead of piling up on the same ones.
constexpr int fixed_stride = max_long_samples + 128;  // 4 KiB + 512 bytes past 4 KiB multiples
static_assert(fixed_stride >= max_long_samples + 1 && fixed_stride * 4 % 4096 == 512);

// A delay whose approximate sample position lies this close (relative) to a half sample is
// rounded again exactly, as d / c / dt from the squared components summed x, then y, then z.
// The kernels' position differs from that by float roundings alone. In units of 2^-24 the
// worst cases are: the squared components in samples 7 (metres per sample 2, scaling 1,
// squaring doubles and adds 1), the two sums 2, halved by the square root; the Newton step's
// own error 1.5 (1.5 2^-12)^2, about 3.4, and its three roundings 3; against the exact path's
// 4.5 (squares and sums 3, halved, the root 1 and the two divisions 2). Together below 16,
// about 1e-6 relative, so with twice that every other delay rounds the same way; away from a
// tie, rounding to nearest even and rounding halves away from zero agree too.
constexpr float tie_margin = 2e-6f;

// One x image against every cell. The squared position in samples is x + cell; the amplitude
// p 10^(L/20) 10 sqrt(rho) / d is the x amplitude (already over metres per sample) times the
// cell's, over the position in samples. An arrival outside 1 .. n adds nothing to samples
// 1 .. n. Ties are listed with their amplitudes for exact rounding; the all-in-window AVX2
// kernel has also added them, at the sample it lists, and the other kernels have not.
struct sweep_args {
    int cells;  // padded
    float x_sq;
    float x_amplitude;
    const float* cell_sq;
    const float* cell_amplitude;
    int base;
    int n;
    bool all_in_window;  // known beforehand: every delay falls in 1 .. n
    float* sums;
    int* tie_cell;
    float* tie_amplitude;
    int* tie_landed;  // sample where a tie was added (AVX2 all-in-window kernel), else unused
};

struct sweep_result {
    int tie_count;
    int last;  // latest sample kept, 0 when none
};

// Correctly rounded square root and division: the reference the vector kernels are held to,
// and the kernel wherever they cannot run.
sweep_result sweep_portable(const sweep_args& a);

#if defined(__x86_64__)
// Every delay of the source lies in 1 .. n: every arrival is added, ties where their lower
// rounding put them (listed with the samples where they went).
__attribute__((target("avx2,fma"))) sweep_result sweep_avx2_inside(const sweep_args& a);
// Some delays fall outside 1 .. n: arrivals outside and ties add nothing; ties are listed.
__attribute__((target("avx2,fma"))) sweep_result sweep_avx2_edge(const sweep_args& a);
#endif

// The processor runs the AVX2 kernels (AVX2 and FMA).
bool cpu_has_avx2();

// The AVX2 kernel the arguments call for when `avx2`, else the portable one.
sweep_result sweep(const sweep_args& a, bool avx2);

}  // namespace tessaly::image_kernel
