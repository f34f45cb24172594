// Fast path of the image-source impulse response: the same samples as the arrival list
// gives, without the list. Per axis, every image's squared distance component and the square
// root of its absorption factor are computed once per source, and the (y, z) images are
// combined once per source into a flat table of cells; each x image then sweeps that table
// with vector arithmetic and adds its arrivals straight into the response.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <random>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "acoustics/analysis_grid.h"
#include "acoustics/image_axis.h"
#include "acoustics/image_sources.h"
#include "acoustics/rounding.h"

namespace tessaly {

namespace {

// The cell table is padded to whole vectors so the kernels have no scalar remainder.
constexpr int lanes = 8;

int padded(int count) { return (count + lanes - 1) / lanes * lanes; }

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

// The arrival list's delay in samples, d / c / dt, from the squared components in m^2 summed
// x, then y, then z. Ties are placed by it, so that they land where the list puts them.
inline float list_position(float sq_x, float sq_y, float sq_z, float c, float dt) {
    return std::sqrt(sq_x + sq_y + sq_z) / c / dt;
}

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

// Portable kernel, correctly rounded square root and division.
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

__attribute__((target("avx2,fma"), always_inline)) inline kernel_constants make_constants(
    const sweep_args& a) {
    return {_mm256_set1_ps(a.x_sq),
            _mm256_set1_ps(0.5f * a.x_amplitude),
            _mm256_set1_ps(3.0f),
            _mm256_set1_ps(0.5f * (1.0f - tie_margin)),
            _mm256_set1_ps(0.5f * (1.0f + tie_margin)),
            _mm256_set1_ps(8388608.0f)};
}

constexpr uint32_t magic_bits = 0x4B000000u;  // float bits of 2^23

struct arrival_block {
    __m256 lower;      // 2^23 + nearest integer to q (1 - margin)
    __m256 tie;        // 0 settled, -1 a tie
    __m256 amplitude;
};

// held: positions are held below 2^22 samples first, so that the rounding by 2^23 stays
// exact for cells far beyond the window.
template <bool held>
__attribute__((target("avx2,fma"), always_inline)) inline arrival_block arrivals(
    kernel_constants k, const float* cell_sq, const float* cell_amplitude, int i) {
    const __m256 q2 = _mm256_add_ps(k.x_sq, _mm256_loadu_ps(cell_sq + i));
    const __m256 e = _mm256_rsqrt_ps(q2);
    const __m256 q0 = _mm256_mul_ps(q2, e);
    const __m256 twice_correction = _mm256_fnmadd_ps(q0, e, k.three);
    __m256 twice_q = _mm256_mul_ps(q0, twice_correction);
    if constexpr (held) twice_q = _mm256_min_ps(twice_q, _mm256_set1_ps(8388608.0f));
    const __m256 twice_inv_q = _mm256_mul_ps(e, twice_correction);
    arrival_block b;
    b.amplitude = _mm256_mul_ps(
        _mm256_mul_ps(k.half_x_amplitude, _mm256_loadu_ps(cell_amplitude + i)), twice_inv_q);
    b.lower = _mm256_fmadd_ps(twice_q, k.half_below, k.magic);
    b.tie = _mm256_sub_ps(b.lower, _mm256_fmadd_ps(twice_q, k.half_above, k.magic));
    return b;
}

// The software-pipelined loop over the cell table: block i + 1's arithmetic is issued before
// block i is handed to consume(block, first cell). Everything the loop reads is copied out
// of a first: consume writes memory, and the compiler would otherwise load the pointers
// again after every block.
template <bool held, typename consume_block>
__attribute__((target("avx2,fma"), always_inline)) inline void for_each_block(
    const sweep_args& a, consume_block consume) {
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
__attribute__((target("avx2,fma"), noinline)) void list_ties(const sweep_args& a, int i,
                                                             int tie_bits, __m256 amplitude,
                                                             __m256 lower, bool landed,
                                                             sweep_result& result) {
    alignas(32) float amplitudes[lanes];
    alignas(32) uint32_t bits[lanes];
    _mm256_store_ps(amplitudes, amplitude);
    _mm256_store_si256(reinterpret_cast<__m256i*>(bits), _mm256_castps_si256(lower));
    while (tie_bits != 0) {
        const int lane = __builtin_ctz(tie_bits);
        a.tie_cell[result.tie_count] = i + lane;
        if (landed)
            a.tie_landed[result.tie_count] = static_cast<int>(bits[lane] - magic_bits) + a.base;
        a.tie_amplitude[result.tie_count++] = amplitudes[lane];
        tie_bits &= tie_bits - 1;
    }
}

// sums[lane row][sample] += v's lowest element, the sample given by the float bits of
// 2^23 + sample - base. The lane's row and the bias are folded into the address: origin is
// the address of the sums shifted back by those bits' bias, and the row is an immediate
// displacement (the stride is fixed), so the address is formed in the load and the store
// themselves. The arithmetic stays in addresses: origin itself points nowhere.
template <int lane>
__attribute__((target("avx2,fma"), always_inline)) inline void add_in_lane(uintptr_t origin,
                                                                          uint64_t bits,
                                                                          __m128 v,
                                                                          float* sums) {
    __m128 t;
    asm("vaddss %c[row](%[origin],%[bits],4), %[v], %[t]\n\t"
        "vmovss %[t], %c[row](%[origin],%[bits],4)"
        : [t] "=&x"(t), "+m"(*reinterpret_cast<float(*)[lanes * fixed_stride]>(sums))
        : [origin] "r"(origin), [bits] "r"(bits), [v] "x"(v),
          [row] "i"(static_cast<long>(lane) * fixed_stride * 4));
}

template <int first>
__attribute__((target("avx2,fma"), always_inline)) inline void add_in_lanes4(uintptr_t origin,
                                                                            __m128i bits,
                                                                            __m128 a,
                                                                            float* sums) {
    const uint64_t p01 = static_cast<uint64_t>(_mm_cvtsi128_si64(bits));
    const uint64_t p23 = static_cast<uint64_t>(_mm_extract_epi64(bits, 1));
    add_in_lane<first>(origin, p01 & 0xffffffffu, a, sums);
    add_in_lane<first + 1>(origin, p01 >> 32, _mm_movehdup_ps(a), sums);
    add_in_lane<first + 2>(origin, p23 & 0xffffffffu, _mm_movehl_ps(a, a), sums);
    add_in_lane<first + 3>(origin, p23 >> 32, _mm_shuffle_ps(a, a, 3), sums);
}

// The kernel for a source whose every delay lies in the window, the common case. Its vector
// work is floating-point only: on this processor family the integer vector operations
// compete with the multiplies for the same pipes, which the square root and the amplitude
// already fill. Every arrival is added, ties where their lower rounding put them; the caller
// moves a tie whose exact rounding differs.
__attribute__((target("avx2,fma"))) sweep_result sweep_avx2_inside(const sweep_args& a) {
    const uintptr_t origin = reinterpret_cast<uintptr_t>(a.sums) +
                             4 * static_cast<uintptr_t>(static_cast<intptr_t>(a.base)) -
                             4 * static_cast<uintptr_t>(magic_bits);
    float* const sums = a.sums;
    sweep_result result{0, 0};
    for_each_block<false>(a, [&](const arrival_block& b, int i)
                                 __attribute__((target("avx2,fma"), always_inline)) {
        const __m256i bits = _mm256_castps_si256(b.lower);
        add_in_lanes4<0>(origin, _mm256_castsi256_si128(bits),
                         _mm256_castps256_ps128(b.amplitude), sums);
        add_in_lanes4<4>(origin, _mm256_extracti128_si256(bits, 1),
                         _mm256_extractf128_ps(b.amplitude, 1), sums);
        const int tie_bits = _mm256_movemask_ps(b.tie);
        if (__builtin_expect(tie_bits != 0, 0))
            list_ties(a, i, tie_bits, b.amplitude, b.lower, true, result);
    });
    return result;
}

// sum += v's lowest element.
__attribute__((target("avx2,fma"), always_inline)) inline void add_lowest(float& sum, __m128 v) {
    __m128 t;
    asm("vaddss %[sum], %[v], %[t]\n\tvmovss %[t], %[sum]"
        : [sum] "+m"(sum), [t] "=&x"(t)
        : [v] "x"(v));
}

// Adds the four amplitudes of a to the partial sums at the offsets packed two by two in
// offsets.
__attribute__((target("avx2,fma"), always_inline)) inline void scatter_add4(float* sums,
                                                                           __m128i offsets,
                                                                           __m128 a) {
    const uint64_t p01 = static_cast<uint64_t>(_mm_cvtsi128_si64(offsets));
    const uint64_t p23 = static_cast<uint64_t>(_mm_extract_epi64(offsets, 1));
    add_lowest(sums[static_cast<uint32_t>(p01)], a);
    add_lowest(sums[p01 >> 32], _mm_movehdup_ps(a));
    add_lowest(sums[static_cast<uint32_t>(p23)], _mm_movehl_ps(a, a));
    add_lowest(sums[p23 >> 32], _mm_shuffle_ps(a, a, 3));
}

// The kernel for a source some of whose delays fall outside 1 .. n: an arrival outside, or
// one next to a tie, adds nothing (its amplitude goes to the lane's spare sample 0, masked to
// zero); ties are listed for exact rounding. Records the latest sample kept.
__attribute__((target("avx2,fma"))) sweep_result sweep_avx2_edge(const sweep_args& a) {
    const __m256i base = _mm256_set1_epi32(a.base - static_cast<int>(magic_bits));
    const __m256i lane_start = _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7),
                                                  _mm256_set1_epi32(fixed_stride));
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i past_end = _mm256_set1_epi32(a.n + 1);
    __m256i last = _mm256_setzero_si256();
    float* const sums = a.sums;
    sweep_result result{0, 0};
    for_each_block<true>(a, [&](const arrival_block& b, int i)
                                __attribute__((target("avx2,fma"), always_inline)) {
        const __m256i sample = _mm256_add_epi32(_mm256_castps_si256(b.lower), base);
        const __m256i inside = _mm256_andnot_si256(_mm256_cmpgt_epi32(one, sample),
                                                   _mm256_cmpgt_epi32(past_end, sample));
        const __m256 settled = _mm256_cmp_ps(b.tie, _mm256_setzero_ps(), _CMP_EQ_OQ);
        const __m256i kept = _mm256_and_si256(_mm256_castps_si256(settled), inside);
        last = _mm256_max_epi32(last, _mm256_and_si256(kept, sample));
        const __m256i offsets = _mm256_add_epi32(_mm256_and_si256(inside, sample), lane_start);
        const __m256 added = _mm256_and_ps(_mm256_castsi256_ps(kept), b.amplitude);
        scatter_add4(sums, _mm256_castsi256_si128(offsets), _mm256_castps256_ps128(added));
        scatter_add4(sums, _mm256_extracti128_si256(offsets, 1), _mm256_extractf128_ps(added, 1));
        const int tie_bits = _mm256_movemask_ps(b.tie);
        if (__builtin_expect(tie_bits != 0, 0))
            list_ties(a, i, tie_bits, b.amplitude, b.lower, false, result);
    });
    alignas(32) int kept[lanes];
    _mm256_store_si256(reinterpret_cast<__m256i*>(kept), last);
    for (int sample : kept) result.last = std::max(result.last, sample);
    return result;
}

bool cpu_has_avx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}
#else
bool cpu_has_avx2() { return false; }
#endif

sweep_result sweep(const sweep_args& a, bool avx2) {
#if defined(__x86_64__)
    if (avx2) return a.all_in_window ? sweep_avx2_inside(a) : sweep_avx2_edge(a);
#endif
    (void)avx2;
    return sweep_portable(a);
}

// The time-based fade of fade_impulse_tail, cos^2((k - half - 1) pi / last) over the second
// half of the occupied samples, with the cosines from the Chebyshev recurrence
// cos((m + 1) t) = 2 cos t cos(m t) - cos((m - 1) t) in double precision instead of one cos per
// sample. It agrees with the float cosines to about one unit in the last place.
void fade_tail_by_recurrence(float re[], int last) {
    const int half = last / 2;
    const double step = 3.14159265358979323846 / static_cast<double>(last);
    const double two_cos_step = 2.0 * std::cos(step);
    double previous = std::cos(step);  // cos(-step)
    double current = 1.0;              // cos(0)
    for (int k = half + 1; k <= last; ++k) {
        const float w = static_cast<float>(current);
        re[k] = re[k] * (w * w);
        const double next = two_cos_step * current - previous;
        previous = current;
        current = next;
    }
}

}  // namespace

image_response_builder::image_response_builder(bool use_simd)
    : avx2_(use_simd && cpu_has_avx2()) {
    const int images = 2 * max_builder_image_order + 1;
    for (int axis = 0; axis < 3; ++axis) {
        component_sq_[axis].assign(images, 0.0f);
        sample_sq_[axis].assign(images, 0.0f);
        amplitude_factor_[axis].assign(images, 0.0f);
    }
    const int cells = padded(images * images);
    // One spare block past the padded table for the kernel's look-ahead.
    cell_sq_.assign(cells + lanes, 0.0f);
    cell_amplitude_.assign(cells + lanes, 0.0f);
    tie_cell_.assign(cells, 0);
    row_y_.reserve(images);
    column_z_.reserve(images);
    row_scratch_.assign(images, 0.0f);
    tie_amplitude_.assign(cells, 0.0f);
    tie_landed_.assign(cells, 0);
    for (auto& sq : tie_sq_) sq.assign(tie_batch, 0.0f);
    tie_lane_.assign(tie_batch, 0);
    tie_batch_landed_.assign(tie_batch, 0);
    tie_batch_amplitude_.assign(tie_batch, 0.0f);
    tie_position_.assign(tie_batch, 0.0f);
    sums_.assign(static_cast<size_t>(lanes) * fixed_stride, 0.0f);
    pending_.reserve(max_sources);
}

void image_response_builder::begin(const room_acoustics& room, int max_order, float dt, int n,
                                   float re[], float im[]) {
    room_ = room;
    max_order_ = std::clamp(max_order, 0, max_builder_image_order);
    dt_ = dt;
    re_ = re;
    im_ = im;
    pending_.clear();
    last_ = 1;
    n_ = std::clamp(n, 0, max_long_samples);
    if (cell_order_ != max_order_) set_cell_order();
    bool same_factors = factor_order_ == max_order_;
    for (int axis = 0; axis < 3; ++axis)
        for (int wall = 0; wall < 2; ++wall)
            same_factors = same_factors &&
                           factor_absorption_[axis][wall] == room.wall_absorption[axis][wall];
    if (!same_factors) set_factors();
    // Each lane's row, samples 0 (the spare) to n.
    for (int lane = 0; lane < lanes; ++lane) {
        float* row = sums_.data() + static_cast<size_t>(lane) * fixed_stride;
        std::fill(row, row + n_ + 1, 0.0f);
    }
    std::fill(re + 1, re + n + 1, 0.0f);
    std::fill(im + 1, im + n + 1, 0.0f);
}

void image_response_builder::set_axis(int axis, float source, float listener) {
    const float length = room_.room_dimensions[axis];
    const float samples_per_metre = 1.0f / (room_.speed_of_sound * dt_);
    float* sq = component_sq_[axis].data();
    float* sample_sq = sample_sq_[axis].data();
    int j = 0;
    const auto put = [&](float component) {
        sq[j] = component * component;
        const float in_samples = component * samples_per_metre;
        sample_sq[j] = in_samples * in_samples;
        ++j;
    };
    for (int order = 0; order <= max_order_; ++order) {
        put(image_component(image_series::far_wall_first, order, length, source, listener));
        if (order >= 1)
            put(image_component(image_series::near_wall_first, order, length, source, listener));
    }
}

void image_response_builder::set_factors() {
    for (int axis = 0; axis < 3; ++axis) {
        const float* absorption = room_.wall_absorption[axis];
        float* amp = amplitude_factor_[axis].data();
        int j = 0;
        for (int order = 0; order <= max_order_; ++order) {
            amp[j++] = std::sqrt(image_factor(absorption[1], order));
            if (order >= 1) amp[j++] = std::sqrt(image_factor(absorption[0], order));
        }
    }
    const int images = 2 * max_order_ + 1;
    const float* y_amp = amplitude_factor_[1].data();
    const float* z_amp = amplitude_factor_[2].data();
    float* cell_amp = cell_amplitude_.data();
    float* row_factor = row_scratch_.data();
    for (int b = 0; b < images; ++b) row_factor[b] = z_amp[column_z_[b]];
    for (int a = 0; a < images; ++a) {
        const float y = y_amp[row_y_[a]];
        float* row = cell_amp + a * images;
        for (int b = 0; b < images; ++b) row[b] = y * row_factor[b];
    }
    int c = images * images;
    // Padding cells carry no amplitude: they add nothing.
    for (; c < padded(images * images); ++c) cell_amp[c] = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
        for (int wall = 0; wall < 2; ++wall)
            factor_absorption_[axis][wall] = room_.wall_absorption[axis][wall];
    factor_order_ = max_order_;
}

void image_response_builder::set_cell_order() {
    const int images = 2 * max_order_ + 1;
    // Cells in lattice order lie at nearly the same distance as their neighbours, so one
    // lane's successive arrivals would keep landing in the same sample and each addition would
    // wait for the previous one's store. The rows (y images) and the columns (z images) of
    // the table are each in a fixed shuffled order, which makes such repeats rare and keeps
    // every row a contiguous sum of one y term and the shuffled z terms.
    row_y_.resize(images);
    column_z_.resize(images);
    std::minstd_rand shuffle_source(20240611u);
    for (auto* order : {&row_y_, &column_z_}) {
        std::iota(order->begin(), order->end(), 0);
        for (int i = images - 1; i > 0; --i) {
            const int j = static_cast<int>(shuffle_source() % static_cast<unsigned>(i + 1));
            std::swap((*order)[i], (*order)[j]);
        }
    }
    cell_order_ = max_order_;
    factor_order_ = -1;  // the cell amplitudes follow the new order
}

void image_response_builder::set_cells() {
    const int images = 2 * max_order_ + 1;
    const float* y_sq = sample_sq_[1].data();
    const float* z_sq = sample_sq_[2].data();
    float* cell_sq = cell_sq_.data();
    float* row_sq = row_scratch_.data();
    for (int b = 0; b < images; ++b) row_sq[b] = z_sq[column_z_[b]];
    for (int a = 0; a < images; ++a) {
        const float y = y_sq[row_y_[a]];
        float* row = cell_sq + a * images;
        for (int b = 0; b < images; ++b) row[b] = y + row_sq[b];
    }
    int c = images * images;
    // Padding repeats the last cell's distance.
    for (; c < padded(images * images); ++c) cell_sq[c] = cell_sq[c - 1];
}

void image_response_builder::add_source(const float source[3], const float listener[3],
                                        int polarity, float level_db) {
    pending_source p{{source[0], source[1], source[2]},
                     {listener[0], listener[1], listener[2]},
                     polarity,
                     level_db};
    // The nearest image of a source combines the smallest component of each axis, and with
    // the listener in the room it is the source itself. Its delay is found as the list finds
    // it, so that both take the same earliest arrival for sample 1.
    for (int axis = 0; axis < 3; ++axis) set_axis(axis, source[axis], listener[axis]);
    const int images = 2 * max_order_ + 1;
    float nearest_sq[3];
    for (int axis = 0; axis < 3; ++axis)
        nearest_sq[axis] = *std::min_element(component_sq_[axis].data(),
                                             component_sq_[axis].data() + images);
    const float position = list_position(nearest_sq[0], nearest_sq[1], nearest_sq[2],
                                         room_.speed_of_sound, dt_);
    if (pending_.empty() || position < earliest_position_) earliest_position_ = position;
    pending_.push_back(p);
}

void image_response_builder::place_source(const pending_source& p) {
    for (int axis = 0; axis < 3; ++axis) set_axis(axis, p.source[axis], p.listener[axis]);
    set_cells();
    const float* x_sq = component_sq_[0].data();
    const float* y_sq = component_sq_[1].data();
    const float* z_sq = component_sq_[2].data();
    const float c = room_.speed_of_sound;
    const float dt = dt_;
    const int base = first_sample_base_;
    const int polarity = p.polarity;
    const float level_db = p.level_db;

    // Amplitudes are formed over the distance in samples: 1 / d = (1 / q) / (c dt).
    const float samples_per_metre = 1.0f / (c * dt);
    const float source_amplitude = static_cast<float>(polarity) * 10.0f *
                                   std::pow(10.0f, level_db / 20.0f) * samples_per_metre;
    const int images = 2 * max_order_ + 1;
    sweep_args args{padded(images * images),
                    0.0f,
                    0.0f,
                    cell_sq_.data(),
                    cell_amplitude_.data(),
                    base,
                    n_,
                    false,
                    sums_.data(),
                    tie_cell_.data(),
                    tie_amplitude_.data(),
                    tie_landed_.data()};
    // Delays grow with each squared component, so the nearest and the farthest image bound
    // every sample of this source; when both lie in the window no delay needs the test.
    const auto exact_sample = [&](float sq_x, float sq_y, float sq_z) {
        return nint(list_position(sq_x, sq_y, sq_z, c, dt)) + base;
    };
    const auto [x_min, x_max] = std::minmax_element(x_sq, x_sq + images);
    const auto [y_min, y_max] = std::minmax_element(y_sq, y_sq + images);
    const auto [z_min, z_max] = std::minmax_element(z_sq, z_sq + images);
    const int earliest = exact_sample(*x_min, *y_min, *z_min);
    const int latest = exact_sample(*x_max, *y_max, *z_max);
    args.all_in_window = earliest >= 1 && latest <= n_;
    int last = last_;
    if (args.all_in_window) last = std::max(last, latest);
    // A source at the listener has an image at distance zero, whose amplitude is infinite, as
    // the arrival list gives it. The AVX2 kernels' reciprocal square root would make its
    // position NaN, whose bits are no sample; the portable kernel places it as the list does.
    const bool avx2 = avx2_ && *x_min + *y_min + *z_min > 0.0f;

    // The AVX2 kernel for a source inside the window has already added each tie where its
    // lower rounding fell; the others left ties out.
    ties_added_ = avx2 && args.all_in_window;
    const int cells = images * images;
    // cell / images as a multiply by the reciprocal rounded up, exact for every cell here
    // (cell times the rounding error, below images, stays under 2^32).
    const uint64_t row_of_cell = ((uint64_t{1} << 32) + images - 1) / images;
    for (int ix = 0; ix < images; ++ix) {
        args.x_sq = sample_sq_[0][ix];
        args.x_amplitude = source_amplitude * amplitude_factor_[0][ix];
        const sweep_result swept = sweep(args, avx2);
        last = std::max(last, swept.last);
        for (int t = 0; t < swept.tie_count; ++t) {
            const int cell = tie_cell_[t];
            if (cell >= cells) continue;  // padding, no amplitude
            if (tie_count_ == tie_batch) last = std::max(last, place_ties());
            // Cell a * images + b holds row a's y image and column b's z image.
            const int row = static_cast<int>((static_cast<uint64_t>(cell) * row_of_cell) >> 32);
            tie_sq_[0][tie_count_] = x_sq[ix];
            tie_sq_[1][tie_count_] = y_sq[row_y_[row]];
            tie_sq_[2][tie_count_] = z_sq[column_z_[cell - row * images]];
            tie_lane_[tie_count_] = cell % lanes;
            tie_batch_landed_[tie_count_] = tie_landed_[t];
            tie_batch_amplitude_[tie_count_++] = tie_amplitude_[t];
        }
    }
    last = std::max(last, place_ties());
    last_ = last;
}

// Ties are rounded in batches: the square root and the two divisions of list_position are
// correctly rounded in vector form too, so the batch gives the same samples as one tie at a
// time, without waiting on each tie's divisions in turn.
int image_response_builder::place_ties() {
    const int count = tie_count_;
    tie_count_ = 0;
    const float c = room_.speed_of_sound;
    const float dt = dt_;
    const float* x = tie_sq_[0].data();
    const float* y = tie_sq_[1].data();
    const float* z = tie_sq_[2].data();
    float* position = tie_position_.data();
    for (int t = 0; t < count; ++t) position[t] = list_position(x[t], y[t], z[t], c, dt);
    float* sums = sums_.data();
    const int stride = fixed_stride;
    int last = 0;
    for (int t = 0; t < count; ++t) {
        const int k = nint(position[t]) + first_sample_base_;
        const float amplitude = tie_batch_amplitude_[t];
        if (ties_added_) {
            const int landed = tie_batch_landed_[t];
            if (landed == k) continue;
            sums[tie_lane_[t] * stride + landed] -= amplitude;
        }
        if (k < 1 || k > n_) continue;
        sums[k] += amplitude;  // lane 0
        last = std::max(last, k);
    }
    return last;
}

int image_response_builder::finish(bool time_based) {
    // Sample 1 is known only once every source is in: the arrivals are placed now, source
    // after source in the order they came, as the arrival list adds them.
    if (!pending_.empty()) first_sample_base_ = 1 - nint(earliest_position_);
    for (const pending_source& p : pending_) place_source(p);
    pending_.clear();
    const int stride = fixed_stride;
    const float* lane[lanes];
    for (int l = 0; l < lanes; ++l) lane[l] = sums_.data() + l * stride;
    for (int k = 1; k <= n_; ++k)
        re_[k] = ((lane[0][k] + lane[1][k]) + (lane[2][k] + lane[3][k])) +
                 ((lane[4][k] + lane[5][k]) + (lane[6][k] + lane[7][k]));
    if (time_based) fade_tail_by_recurrence(re_, last_);
    return last_;
}

}  // namespace tessaly
