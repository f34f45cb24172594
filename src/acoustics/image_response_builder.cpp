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
// along contiguous rows. The stride keeps the rows off multiples of 4 KiB, where they would
// compete for the same cache sets.
int sum_stride(int n) {
    int stride = (n + 2 + 15) / 16 * 16 + 16;
    if (stride % 1024 == 0) stride += 16;
    return stride;
}

// A delay whose approximate sample position lies this close (relative) to a half sample is
// rounded again exactly, as d / c / dt from the squared components summed x, then y, then z.
// The kernels' position differs from that by a few float roundings (the scaling to samples,
// the other summation order x + (y + z), the refined reciprocal square root: together below
// 1e-6 relative), so every other delay rounds the same way; away from a tie, rounding to
// nearest even and rounding halves away from zero agree too.
constexpr float tie_margin = 4e-6f;

// One x image against every cell. The squared position in samples is x + cell; the amplitude
// p 10^(L/20) 10 sqrt(rho) / d is the x amplitude (already over metres per sample) times the
// cell's, over the position in samples. An arrival outside 1 .. n, or one next to a tie, adds
// nothing to samples 1 .. n; ties are listed with their amplitudes for exact rounding.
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
    int stride;  // between the lanes' partial sums
    int* tie_cell;
    float* tie_amplitude;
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
        a.sums[(i % lanes) * a.stride + (kept ? k : 0)] += amplitude;
    }
    return result;
}

#if defined(__x86_64__)
// Adds the four amplitudes of a to the partial sums at the offsets packed two by two in
// offsets.
__attribute__((target("avx2,fma"), always_inline)) inline void scatter_add4(float* sums,
                                                                           __m128i offsets,
                                                                           __m128 a) {
    const uint64_t p01 = static_cast<uint64_t>(_mm_cvtsi128_si64(offsets));
    const uint64_t p23 = static_cast<uint64_t>(_mm_extract_epi64(offsets, 1));
    sums[static_cast<uint32_t>(p01)] += _mm_cvtss_f32(a);
    sums[p01 >> 32] += _mm_cvtss_f32(_mm_movehdup_ps(a));
    sums[static_cast<uint32_t>(p23)] += _mm_cvtss_f32(_mm_movehl_ps(a, a));
    sums[p23 >> 32] += _mm_cvtss_f32(_mm_shuffle_ps(a, a, 3));
}

// AVX2 kernel: the position in samples q = Q * (1/sqrt(Q)) from the reciprocal square root
// estimate refined by one Newton step (relative error below 5e-7), which the tie margin
// covers.
template <bool all_in_window>
__attribute__((target("avx2,fma"))) sweep_result sweep_avx2(const sweep_args& a) {
    const __m256 x_sq = _mm256_set1_ps(a.x_sq);
    const __m256 x_amplitude = _mm256_set1_ps(a.x_amplitude);
    const __m256 half = _mm256_set1_ps(0.5f);
    const __m256 three_halves = _mm256_set1_ps(1.5f);
    const __m256 below = _mm256_set1_ps(1.0f - tie_margin);
    const __m256 above = _mm256_set1_ps(1.0f + tie_margin);
    const __m256i base = _mm256_set1_epi32(a.base);
    const __m256i lane_start = _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7),
                                                  _mm256_set1_epi32(a.stride));
    const __m256i lane_base = _mm256_add_epi32(lane_start, base);
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i past_end = _mm256_set1_epi32(a.n + 1);
    const __m256i zero = _mm256_setzero_si256();
    __m256i last = zero;
    sweep_result result{0, 0};
    float* sums = a.sums;
    // The loop is software-pipelined: the arithmetic of the next block of cells runs while
    // this block is scattered. Each block's chain from the load through the square root to
    // the scatter is long, and with the scatter of the same block waiting at its end the
    // processor could not keep enough blocks in flight to hide it.
    struct block {
        __m256i offsets;
        __m256i kept;
        __m256i settled;
        __m256i kept_sample;  // only outside the all-in-window case: sample or 0
        __m256 amplitude;
    };
    const auto compute = [&](int i) __attribute__((target("avx2,fma"), always_inline)) {
        block b;
        const __m256 q2 = _mm256_add_ps(x_sq, _mm256_loadu_ps(a.cell_sq + i));
        const __m256 e = _mm256_rsqrt_ps(q2);
        const __m256 q0 = _mm256_mul_ps(q2, e);
        const __m256 correction = _mm256_fnmadd_ps(q0, _mm256_mul_ps(half, e), three_halves);
        const __m256 q = _mm256_mul_ps(q0, correction);
        const __m256 inv_q = _mm256_mul_ps(e, correction);
        b.amplitude = _mm256_mul_ps(
            _mm256_mul_ps(x_amplitude, _mm256_loadu_ps(a.cell_amplitude + i)), inv_q);
        // A tie is a position whose rounding changes within the margin either side; it adds
        // nothing where it lands (at most one sample off, inside the sums). An arrival outside
        // the window adds nothing to the spare sample 0.
        const __m256i nearest = _mm256_cvtps_epi32(_mm256_mul_ps(q, below));
        b.settled = _mm256_cmpeq_epi32(nearest, _mm256_cvtps_epi32(_mm256_mul_ps(q, above)));
        b.kept = b.settled;
        if constexpr (all_in_window) {
            b.offsets = _mm256_add_epi32(nearest, lane_base);
            b.kept_sample = zero;
        } else {
            const __m256i k = _mm256_add_epi32(nearest, base);
            const __m256i inside = _mm256_andnot_si256(_mm256_cmpgt_epi32(one, k),
                                                       _mm256_cmpgt_epi32(past_end, k));
            b.kept = _mm256_and_si256(inside, b.settled);
            b.kept_sample = _mm256_and_si256(b.kept, k);
            b.offsets = _mm256_add_epi32(_mm256_and_si256(inside, k), lane_start);
        }
        return b;
    };
    // The table has one spare block past its end, so the last pass may compute ahead
    // unconditionally; that block is never scattered.
    block next = compute(0);
    for (int i = 0; i < a.cells; i += lanes) {
        const block cur = next;
        next = compute(i + lanes);
        if constexpr (!all_in_window) last = _mm256_max_epi32(last, cur.kept_sample);
        const __m256 added = _mm256_and_ps(_mm256_castsi256_ps(cur.kept), cur.amplitude);
        scatter_add4(sums, _mm256_castsi256_si128(cur.offsets), _mm256_castps256_ps128(added));
        scatter_add4(sums, _mm256_extracti128_si256(cur.offsets, 1),
                     _mm256_extractf128_ps(added, 1));
        int tie_bits = ~_mm256_movemask_ps(_mm256_castsi256_ps(cur.settled)) & 0xff;
        if (__builtin_expect(tie_bits != 0, 0)) {
            alignas(32) float amplitudes[lanes];
            _mm256_store_ps(amplitudes, cur.amplitude);
            while (tie_bits != 0) {
                const int bit = __builtin_ctz(tie_bits);
                a.tie_cell[result.tie_count] = i + bit;
                a.tie_amplitude[result.tie_count++] = amplitudes[bit];
                tie_bits &= tie_bits - 1;
            }
        }
    }
    if constexpr (!all_in_window) {
        alignas(32) int kept[lanes];
        _mm256_store_si256(reinterpret_cast<__m256i*>(kept), last);
        for (int k : kept) result.last = std::max(result.last, k);
    }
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
    if (avx2) return a.all_in_window ? sweep_avx2<true>(a) : sweep_avx2<false>(a);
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
    sums_.assign(static_cast<size_t>(lanes) * sum_stride(max_long_samples), 0.0f);
}

void image_response_builder::begin(const room_acoustics& room, int max_order, float dt, int n,
                                   float re[], float im[]) {
    room_ = room;
    max_order_ = std::clamp(max_order, 0, max_builder_image_order);
    dt_ = dt;
    re_ = re;
    im_ = im;
    origin_set_ = false;
    last_ = 1;
    n_ = std::clamp(n, 0, max_long_samples);
    if (cell_order_ != max_order_) set_cell_order();
    bool same_factors = factor_order_ == max_order_;
    for (int axis = 0; axis < 3; ++axis)
        for (int wall = 0; wall < 2; ++wall)
            same_factors = same_factors &&
                           factor_absorption_[axis][wall] == room.wall_absorption[axis][wall];
    if (!same_factors) set_factors();
    std::fill(sums_.begin(), sums_.begin() + static_cast<size_t>(lanes) * sum_stride(n_), 0.0f);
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
    for (int axis = 0; axis < 3; ++axis) set_axis(axis, source[axis], listener[axis]);
    set_cells();
    const float* x_sq = component_sq_[0].data();
    const float* y_sq = component_sq_[1].data();
    const float* z_sq = component_sq_[2].data();
    const float c = room_.speed_of_sound;
    const float dt = dt_;

    if (!origin_set_) {
        const float direct_time = std::sqrt(x_sq[0] + y_sq[0] + z_sq[0]) / c;
        first_sample_base_ = 1 - nint(direct_time / dt);
        origin_set_ = true;
    }
    const int base = first_sample_base_;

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
                    sum_stride(n_),
                    tie_cell_.data(),
                    tie_amplitude_.data()};
    // Delays grow with each squared component, so the nearest and the farthest image bound
    // every sample of this source; when both lie in the window no delay needs the test.
    const auto exact_sample = [&](float sq_x, float sq_y, float sq_z) {
        return nint(std::sqrt(sq_x + sq_y + sq_z) / c / dt) + base;
    };
    const auto [x_min, x_max] = std::minmax_element(x_sq, x_sq + images);
    const auto [y_min, y_max] = std::minmax_element(y_sq, y_sq + images);
    const auto [z_min, z_max] = std::minmax_element(z_sq, z_sq + images);
    const int earliest = exact_sample(*x_min, *y_min, *z_min);
    const int latest = exact_sample(*x_max, *y_max, *z_max);
    args.all_in_window = earliest >= 1 && latest <= n_;
    int last = last_;
    if (args.all_in_window) last = std::max(last, latest);

    float* sums = sums_.data();
    const int cells = images * images;
    for (int ix = 0; ix < images; ++ix) {
        args.x_sq = sample_sq_[0][ix];
        args.x_amplitude = source_amplitude * amplitude_factor_[0][ix];
        const sweep_result swept = sweep(args, avx2_);
        last = std::max(last, swept.last);
        for (int t = 0; t < swept.tie_count; ++t) {
            const int cell = tie_cell_[t];
            if (cell >= cells) continue;
            // Cell a * images + b holds row a's y image and column b's z image.
            const int k = exact_sample(x_sq[ix], y_sq[row_y_[cell / images]],
                                       z_sq[column_z_[cell % images]]);
            if (k < 1 || k > n_) continue;
            sums[k] += tie_amplitude_[t];  // lane 0
            last = std::max(last, k);
        }
    }
    last_ = last;
}

int image_response_builder::finish(bool time_based) {
    const int stride = sum_stride(n_);
    const float* lane[lanes];
    for (int l = 0; l < lanes; ++l) lane[l] = sums_.data() + l * stride;
    for (int k = 1; k <= n_; ++k)
        re_[k] = ((lane[0][k] + lane[1][k]) + (lane[2][k] + lane[3][k])) +
                 ((lane[4][k] + lane[5][k]) + (lane[6][k] + lane[7][k]));
    if (time_based) fade_tail_by_recurrence(re_, last_);
    return last_;
}

}  // namespace tessaly
