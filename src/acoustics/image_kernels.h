// The sweep kernels of the fast image-source response: one x image against the builder's
// flat table of (y, z) cells, adding every arrival into per-lane partial sums of the response.
// A portable kernel and, on x86-64, an AVX2 and an AVX-512 kernel with the same samples bit for
// bit; the builder picks one. Internal to the acoustics library.
#pragma once

#include <cstdint>

#include "acoustics/analysis_grid.h"
#include "acoustics/image_response_builder.h"

namespace tessaly::image_kernel {

// The partial sums are kept per lane of 8 cells; the cell table is padded to whole blocks of
// 16 so that no kernel has a scalar remainder.
constexpr int lanes = 8;
constexpr int block = 16;

constexpr int padded(int count) { return (count + block - 1) / block * block; }

// The vector kernels compute blocks ahead of the one they add: the cell table has this many
// spare cells past its padded end, read but never added.
constexpr int spare_cells = 3 * block;

// The response is summed in `lanes` partial sums, sums[lane * stride + k], the lane being the
// cell's position modulo 8. Arrivals of neighbouring cells often land in the same sample; with
// separate partial sums successive additions do not wait on each other's store. Lane-major,
// the sample index needs no scaling and the final sum over the lanes runs along contiguous
// rows. The stride is the same for every window length, so that a row's start can be a
// constant in the kernels' addresses. Only samples 0 .. n of each row are used; the rows start
// 512 bytes apart modulo 4 KiB, so that the used parts of the eight rows spread over the cache
// sets (at n = 512 each set holds four rows' lines, leaving ways for the cell tables) instead
// of piling up on the same ones.
constexpr int fixed_stride = max_long_samples + 128;  // 4 KiB + 512 bytes past 4 KiB multiples
static_assert(fixed_stride >= max_long_samples + 1 && fixed_stride * 4 % 4096 == 512);

// A delay whose sample position q (from the squared components in samples summed x, then the
// cell's y + z) lies this close (relative) to a half sample is rounded again exactly, as
// d / c / dt from the squared components in metres summed x, then y, then z. Both positions
// are correctly rounded roots of sums that differ by float roundings alone: in units of 2^-24
// the squared components in samples 7 (metres per sample 2, scaling 1, squaring doubles and
// adds 1), the two sums 2, halved by the square root, and the root 1; against the exact path's
// 4.5 (squares and sums 3, halved, the root 1 and the two divisions 2). Together below 16,
// about 1e-6 relative, so with twice that every other delay rounds the same way; away from a
// tie, rounding to nearest even and rounding halves away from zero agree too.
constexpr float tie_margin = 2e-6f;

// One x image against every cell. The squared position in samples is x + cell; the amplitude
// p 10^(L/20) 10 sqrt(rho) / d is the x amplitude (already over metres per sample) times the
// cell's, over the position in samples. An arrival outside 1 .. n, or next to a tie, adds to
// the lane's spare sample 0 instead. Ties are listed with their amplitudes for exact rounding.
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
    uint32_t* tie_blocks;  // the vector kernels' scratch, cells / 8 + 1 entries
};

struct sweep_result {
    int tie_count;
    int last;  // latest sample kept, 0 when none; the vector kernels leave it 0 when all_in_window
};

// Correctly rounded square root and division in the C++ operators: the reference the vector
// kernels match bit for bit, and the kernel wherever they cannot run.
sweep_result sweep_portable(const sweep_args& a);

// The vector kernels leave the ties out of their loop: they note each block that has ties as
// its first cell times 2^16 plus the ties' bits (bit j the block's cell j), and list them
// afterwards with this, with the portable kernel's amplitudes, in cell order.
void list_noted_ties(const sweep_args& a, int noted_blocks, sweep_result& result);
constexpr int max_cells = padded((2 * max_builder_image_order + 1) * (2 * max_builder_image_order + 1));
static_assert(max_cells < 1 << 16);

#if defined(__x86_64__)
__attribute__((target("avx2"))) sweep_result sweep_avx2(const sweep_args& a);
__attribute__((target("avx512f,avx512bw,avx512dq,avx512vl"))) sweep_result sweep_avx512(const sweep_args& a);
#endif

// The processor runs the kernel.
bool cpu_runs(image_kernel_variant variant);

sweep_result sweep(const sweep_args& a, image_kernel_variant variant);

}  // namespace tessaly::image_kernel
