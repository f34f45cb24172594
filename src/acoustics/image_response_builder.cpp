// Fast path of the image-source impulse response: the same samples as the arrival list
// gives, without the list. Per axis, every image's squared distance component and the square
// root of its absorption factor are computed once per source; the (y, z) images of one x
// image are then handled as one block of vectorisable rows before they are added in.
#include <algorithm>
#include <cmath>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "acoustics/analysis_grid.h"
#include "acoustics/image_axis.h"
#include "acoustics/image_sources.h"
#include "acoustics/rounding.h"

namespace tessaly {

namespace {

// Rows are padded to whole vectors so the row kernels have no scalar remainder.
constexpr int row_vector = 8;

// Separate partial sums of the response, combined when it is finished; row_vector is a
// multiple of it, so a padded row splits evenly.
constexpr int accumulators = 4;
static_assert(row_vector % accumulators == 0);

int padded(int count) { return (count + row_vector - 1) / row_vector * row_vector; }

// A delay whose approximate sample position lies this close (relative) to a half sample is
// rounded again exactly, as d / c / dt. The kernels' d * (1 / (c dt)) differs from that by a
// few float roundings (below 1e-6 relative), so every other delay rounds the same way; away
// from a tie, rounding to nearest even and rounding halves away from zero agree too.
constexpr float tie_margin = 4e-6f;

// Arguments of one block: rows over the y images, columns over the (padded) z images. The
// squared components are summed in the direct path's order (x, then y, then z). The
// amplitude p 10^(L/20) 10 sqrt(rho) / d is the square root of the arrival's energy, formed
// without squaring first. A sample outside 1 .. n, or one next to a tie, is written as 0 (the
// builder's spare sample); ties are listed for exact rounding.
struct block_args {
    int rows;
    int row_stride;
    float x_sq;
    float x_amplitude;
    const float* y_sq;
    const float* y_amplitude;
    const float* z_sq;
    const float* z_amplitude;
    float samples_per_metre;
    int base;
    int n;
    bool all_in_window;  // known beforehand: every delay falls in 1 .. n
    int* sample;
    float* amplitude;
    int* ties;  // positions in the block
};

struct block_result {
    int tie_count;
    int last;  // latest sample kept, 0 when none
};

// Portable kernel, correctly rounded square root and division.
block_result image_block_portable(const block_args& a) {
    block_result result{0, 0};
    for (int r = 0; r < a.rows; ++r) {
        const float xy_sq = a.x_sq + a.y_sq[r];
        const float xy_amplitude = a.x_amplitude * a.y_amplitude[r];
        int* row_sample = a.sample + r * a.row_stride;
        float* row_amplitude = a.amplitude + r * a.row_stride;
        for (int i = 0; i < a.row_stride; ++i) {
            const float d = std::sqrt(xy_sq + a.z_sq[i]);
            const float q = d * a.samples_per_metre;
            const float nearest = std::nearbyint(q);
            const int k = static_cast<int>(nearest) + a.base;
            const bool near_tie = 0.5f - std::fabs(q - nearest) <= q * tie_margin;
            const bool kept = !near_tie && k >= 1 && k <= a.n;
            if (near_tie) a.ties[result.tie_count++] = r * a.row_stride + i;
            row_sample[i] = kept ? k : 0;
            if (kept) result.last = std::max(result.last, k);
            row_amplitude[i] = xy_amplitude * a.z_amplitude[i] / d;
        }
    }
    return result;
}

#if defined(__x86_64__)
// AVX2 kernel: 1/d from the reciprocal square root estimate refined by one Newton step
// (relative error below 5e-7), which the tie margin covers; d = d^2 * (1/d).
template <bool all_in_window>
__attribute__((target("avx2"))) block_result image_block_avx2(const block_args& a) {
    const __m256 spm = _mm256_set1_ps(a.samples_per_metre);
    const __m256 half = _mm256_set1_ps(0.5f);
    const __m256 three_halves = _mm256_set1_ps(1.5f);
    const __m256 margin_scale = _mm256_set1_ps(tie_margin);
    const __m256 abs_mask = _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff));
    const __m256i base = _mm256_set1_epi32(a.base);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i past_end = _mm256_set1_epi32(a.n + 1);
    __m256i last = zero;
    block_result result{0, 0};
    for (int r = 0; r < a.rows; ++r) {
        const __m256 xy_sq = _mm256_set1_ps(a.x_sq + a.y_sq[r]);
        const __m256 xy_amplitude = _mm256_set1_ps(a.x_amplitude * a.y_amplitude[r]);
        int* row_sample = a.sample + r * a.row_stride;
        float* row_amplitude = a.amplitude + r * a.row_stride;
        for (int i = 0; i < a.row_stride; i += row_vector) {
            const __m256 d2 = _mm256_add_ps(xy_sq, _mm256_loadu_ps(a.z_sq + i));
            const __m256 e = _mm256_rsqrt_ps(d2);
            const __m256 inv_d = _mm256_mul_ps(
                e, _mm256_sub_ps(three_halves,
                                 _mm256_mul_ps(_mm256_mul_ps(half, d2), _mm256_mul_ps(e, e))));
            const __m256 q = _mm256_mul_ps(_mm256_mul_ps(d2, inv_d), spm);
            const __m256i nearest = _mm256_cvtps_epi32(q);
            const __m256 off = _mm256_and_ps(_mm256_sub_ps(q, _mm256_cvtepi32_ps(nearest)), abs_mask);
            const __m256 near_tie = _mm256_cmp_ps(_mm256_sub_ps(half, off),
                                                  _mm256_mul_ps(q, margin_scale), _CMP_LE_OQ);
            const __m256i k = _mm256_add_epi32(nearest, base);
            __m256i chosen;
            if constexpr (all_in_window) {
                chosen = _mm256_andnot_si256(_mm256_castps_si256(near_tie), k);
            } else {
                const __m256i in_window = _mm256_and_si256(_mm256_cmpgt_epi32(k, zero),
                                                           _mm256_cmpgt_epi32(past_end, k));
                chosen = _mm256_and_si256(
                    k, _mm256_andnot_si256(_mm256_castps_si256(near_tie), in_window));
                last = _mm256_max_epi32(last, chosen);
            }
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(row_sample + i), chosen);
            _mm256_storeu_ps(row_amplitude + i,
                             _mm256_mul_ps(_mm256_mul_ps(xy_amplitude, _mm256_loadu_ps(a.z_amplitude + i)),
                                           inv_d));
            int tie_bits = _mm256_movemask_ps(near_tie);
            while (tie_bits != 0) {
                const int bit = __builtin_ctz(tie_bits);
                a.ties[result.tie_count++] = r * a.row_stride + i + bit;
                tie_bits &= tie_bits - 1;
            }
        }
    }
    alignas(32) int lanes[row_vector];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), last);
    for (int lane : lanes) result.last = std::max(result.last, lane);
    return result;
}

bool cpu_has_avx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
#else
bool cpu_has_avx2() { return false; }
#endif

block_result image_block(const block_args& a, bool avx2) {
#if defined(__x86_64__)
    if (avx2) return a.all_in_window ? image_block_avx2<true>(a) : image_block_avx2<false>(a);
#endif
    (void)avx2;
    return image_block_portable(a);
}

}  // namespace

image_response_builder::image_response_builder(bool use_simd)
    : avx2_(use_simd && cpu_has_avx2()) {
    const int images = padded(2 * max_builder_image_order + 1);
    for (int axis = 0; axis < 3; ++axis) {
        component_sq_[axis].assign(images, 0.0f);
        amplitude_factor_[axis].assign(images, 0.0f);
    }
    row_sample_.assign(static_cast<size_t>(images) * images, 0);
    row_amplitude_.assign(static_cast<size_t>(images) * images, 0.0f);
    ties_.assign(static_cast<size_t>(images) * images, 0);
    sums_.assign(static_cast<size_t>(accumulators) * (max_long_samples + 1), 0.0f);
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
    for (int u = 0; u < accumulators; ++u) {
        auto first = sums_.begin() + u * (max_long_samples + 1);
        std::fill(first, first + n_ + 1, 0.0f);
    }
    std::fill(re + 1, re + n + 1, 0.0f);
    std::fill(im + 1, im + n + 1, 0.0f);
}

void image_response_builder::set_axis(int axis, float source, float listener) {
    const float length = room_.room_dimensions[axis];
    const float* absorption = room_.wall_absorption[axis];
    float* sq = component_sq_[axis].data();
    float* amp = amplitude_factor_[axis].data();
    int j = 0;
    for (int order = 0; order <= max_order_; ++order) {
        const float a = image_component(image_series::far_wall_first, order, length, source, listener);
        sq[j] = a * a;
        amp[j] = std::sqrt(image_factor(absorption[1], order));
        ++j;
        if (order >= 1) {
            const float b =
                image_component(image_series::near_wall_first, order, length, source, listener);
            sq[j] = b * b;
            amp[j] = std::sqrt(image_factor(absorption[0], order));
            ++j;
        }
    }
    // Padding repeats the last image's distance with no amplitude; it is never added.
    for (; j < padded(2 * max_order_ + 1); ++j) {
        sq[j] = sq[j - 1];
        amp[j] = 0.0f;
    }
}

void image_response_builder::add_source(const float source[3], const float listener[3],
                                        int polarity, float level_db) {
    for (int axis = 0; axis < 3; ++axis) set_axis(axis, source[axis], listener[axis]);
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

    const float source_amplitude =
        static_cast<float>(polarity) * 10.0f * std::pow(10.0f, level_db / 20.0f);
    const int images = 2 * max_order_ + 1;
    block_args args{images,
                    padded(images),
                    0.0f,
                    0.0f,
                    y_sq,
                    amplitude_factor_[1].data(),
                    z_sq,
                    amplitude_factor_[2].data(),
                    1.0f / (c * dt),
                    base,
                    n_,
                    false,
                    row_sample_.data(),
                    row_amplitude_.data(),
                    ties_.data()};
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

    const int stride = args.row_stride;
    const int* sample = row_sample_.data();
    const float* amplitude = row_amplitude_.data();
    // Sample 0 of the sums takes what is dropped, so the additions need no test.
    float* sums = sums_.data();
    const int sums_stride = max_long_samples + 1;
    for (int ix = 0; ix < images; ++ix) {
        args.x_sq = x_sq[ix];
        args.x_amplitude = source_amplitude * amplitude_factor_[0][ix];
        const block_result block = image_block(args, avx2_);
        last = std::max(last, block.last);
        // Neighbouring z images (the two series of one order) usually land in the same
        // sample; spreading them over separate accumulators keeps successive additions from
        // waiting on each other's store. The padding of each row adds nothing.
        for (int iy = 0; iy < images; ++iy) {
            const int* row_sample = sample + iy * stride;
            const float* row_amplitude = amplitude + iy * stride;
            for (int iz = 0; iz < images; iz += accumulators) {
                for (int u = 0; u < accumulators; ++u)
                    sums[u * sums_stride + row_sample[iz + u]] += row_amplitude[iz + u];
            }
        }
        for (int t = 0; t < block.tie_count; ++t) {
            const int iy = ties_[t] / stride, iz = ties_[t] % stride;
            if (iz >= images) continue;
            const float time = std::sqrt(x_sq[ix] + y_sq[iy] + z_sq[iz]) / c;
            const int k = nint(time / dt) + base;
            if (k < 1 || k > n_) continue;
            sums[k] += amplitude[ties_[t]];
            last = std::max(last, k);
        }
    }
    last_ = last;
}

int image_response_builder::finish(bool time_based) {
    const float* sums = sums_.data();
    const int stride = max_long_samples + 1;
    for (int k = 1; k <= n_; ++k) {
        float total = 0.0f;
        for (int u = 0; u < accumulators; ++u) total += sums[u * stride + k];
        re_[k] = total;
    }
    if (time_based) fade_impulse_tail(re_, last_);
    return last_;
}

}  // namespace tessaly
