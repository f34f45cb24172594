// Fast path of the frequency-based modal sum. The term of a mode at a bin,
// rho c^2 omega / ((omega^2 - omega_n^2) - j 2 omega delta), does not depend on any position,
// so it is prepared once per run; an evaluation only weighs the modes by their shapes at the
// listener and the sources.
//
// Modes near the band are tabulated per (mode, bin). A mode far above the band, with
// omega_n^2 >= far_start = |z|max / far_ratio where z = omega^2 - j 2 omega delta, has the
// geometric series 1 / (z - y) = -(1 / Y) sum_p (z / Y)^p (Y / y)^(p+1) (y = omega_n^2,
// Y = far_start), so all far modes together need only the moments sum_m A_m (Y / y_m)^(p+1),
// p < P, and P coefficients per bin. P is chosen so the truncated tail stays below 1e-7 of
// each far term, well below float rounding.
#include <algorithm>
#include <cmath>

#include "acoustics/modal_response.h"
#include "acoustics/rounding.h"

// Function multiversioning picks its version through an ifunc resolver, which runs before a
// sanitizer's runtime is ready; sanitizer builds take the portable version only.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
#define TESSALY_AVX2_CLONES
#else
#define TESSALY_AVX2_CLONES __attribute__((target_clones("avx2", "default")))
#endif

namespace tessaly {

namespace {

constexpr int vector_floats = 8;   // one AVX register of floats
constexpr int mode_block = 4;      // near modes summed together per pass over the accumulators
constexpr double far_ratio = 0.5;  // |z| / y at most, for every far mode and bin
constexpr double far_tail_bound = 1e-7;

struct bin_term {
    float omega;   // rad/s
    float factor;  // rho c^2 omega
};

// Bin frequencies exactly as the direct sum forms them.
bin_term term_of_bin(int k, int n, float dt, float c) {
    const float f = static_cast<float>(k - 1) / (static_cast<float>(n) * dt);
    const float omega = two_pi_f * f;
    return {omega, air_density_kg_m3 * omega * c * c};
}

float mode_omega(const modal_constants& mc, int nx, int ny, int nz) {
    if (nx == 0 && ny == 0 && nz == 0) return 0.0f;
    const float kxn = static_cast<float>(nx) * mc.kx;
    const float kyn = static_cast<float>(ny) * mc.ky;
    const float kzn = static_cast<float>(nz) * mc.kz;
    return mc.c * std::sqrt(kxn * kxn + kyn * kyn + kzn * kzn);
}

float damping(const modal_constants& mc) { return mc.c * mc.S * mc.a8 / mc.V; }

int round_up(int count, int unit) { return (count + unit - 1) / unit * unit; }

// The near modes' sums, in blocks of four modes per pass over the accumulators. With
// G = rho c^2 omega / |D|^2 from the table, a mode adds w G (omega^2 - omega_n^2) to the real
// part and w G to the imaginary sum, which is scaled by 2 omega delta afterwards. padded_bins
// is a whole number of vectors and the mode count a whole number of blocks.
TESSALY_AVX2_CLONES
void accumulate_modes(int modes, int padded_bins, const float* __restrict weights,
                      const float* __restrict mode_omega_sq, const float* __restrict bin_omega_sq,
                      const float* __restrict table, float* __restrict sum_re, float* __restrict sum_im) {
    for (int m = 0; m < modes; m += mode_block) {
        const float w0 = weights[m], w1 = weights[m + 1], w2 = weights[m + 2], w3 = weights[m + 3];
        const float n0 = mode_omega_sq[m], n1 = mode_omega_sq[m + 1], n2 = mode_omega_sq[m + 2],
                    n3 = mode_omega_sq[m + 3];
        const float* __restrict g0 = table + static_cast<long>(m) * padded_bins;
        const float* __restrict g1 = g0 + padded_bins;
        const float* __restrict g2 = g1 + padded_bins;
        const float* __restrict g3 = g2 + padded_bins;
        for (int j = 0; j < padded_bins; ++j) {
            const float t0 = w0 * g0[j], t1 = w1 * g1[j], t2 = w2 * g2[j], t3 = w3 * g3[j];
            const float x = bin_omega_sq[j];
            sum_re[j] += (t0 * (x - n0) + t1 * (x - n1)) + (t2 * (x - n2) + t3 * (x - n3));
            sum_im[j] += (t0 + t1) + (t2 + t3);
        }
    }
}

// Eight floats in one register (two on processors without AVX).
typedef float float8 __attribute__((vector_size(32)));

// moments[p][lane] += sum over the far modes of weight * ratio^(p+1), in vector lanes that
// are added up afterwards; the mode count is a whole number of vectors. Each mode's powers are
// one chain of dependent multiplications, so two vectors of modes go through the moments
// together: two chains in flight, and one load and store of a moment per two vectors. Every
// lane still adds its modes in mode order.
TESSALY_AVX2_CLONES
void far_moments(int modes, int count, const float* __restrict weights, const float* __restrict ratios,
                 float* __restrict moments) {
    constexpr int pair = 2 * vector_floats;
    const int paired = modes / pair * pair;
    for (int m = 0; m < paired; m += pair) {
        float8 ratio_a, ratio_b, power_a, power_b;
        __builtin_memcpy(&ratio_a, ratios + m, sizeof ratio_a);
        __builtin_memcpy(&ratio_b, ratios + m + vector_floats, sizeof ratio_b);
        __builtin_memcpy(&power_a, weights + m, sizeof power_a);
        __builtin_memcpy(&power_b, weights + m + vector_floats, sizeof power_b);
        power_a *= ratio_a;
        power_b *= ratio_b;
        for (int p = 0; p < count; ++p) {
            float8 lane;
            __builtin_memcpy(&lane, moments + p * vector_floats, sizeof lane);
            lane += power_a;
            lane += power_b;
            __builtin_memcpy(moments + p * vector_floats, &lane, sizeof lane);
            power_a *= ratio_a;
            power_b *= ratio_b;
        }
    }
    for (int m = paired; m < modes; m += vector_floats) {
        float8 ratio, power;
        __builtin_memcpy(&ratio, ratios + m, sizeof ratio);
        __builtin_memcpy(&power, weights + m, sizeof power);
        power *= ratio;
        for (int p = 0; p < count; ++p) {
            float8 lane;
            __builtin_memcpy(&lane, moments + p * vector_floats, sizeof lane);
            lane += power;
            __builtin_memcpy(moments + p * vector_floats, &lane, sizeof lane);
            power *= ratio;
        }
    }
}

}  // namespace

void modal_response_table::prepare(const modal_constants& mc, float dt, int n, int lo, int hi,
                                   long long table_bytes_limit) {
    mc_ = mc;
    dt_ = dt;
    n_ = n;
    lo_ = lo;
    hi_ = hi;
    bins_ = std::max(0, hi - lo + 1);
    padded_bins_ = round_up(bins_, vector_floats);
    for (int a = 0; a < 3; ++a) axis_modes_[a] = std::max(0, mc.mode_limit[a] + 1);
    modes_ = axis_modes_[0] * axis_modes_[1] * axis_modes_[2];

    for (int a = 0; a < 3; ++a) {
        listener_shape_[a].assign(axis_modes_[a], 0.0f);
        source_shape_[a].assign(static_cast<size_t>(max_sources) * axis_modes_[a], 0.0f);
    }
    sum_re_.assign(padded_bins_, 0.0f);
    sum_im_.assign(padded_bins_, 0.0f);
    mode_weight_.assign(modes_, 0.0f);
    yz_shape_.assign(static_cast<size_t>(max_sources + 1) * axis_modes_[1] * axis_modes_[2], 0.0f);

    // Where the far modes start: |z| of the highest bin over the far ratio.
    const double delta = damping(mc);
    double z_max = 0.0;
    for (int j = 0; j < bins_; ++j) {
        const double omega = term_of_bin(lo + j, n, dt, mc.c).omega;
        z_max = std::max(z_max, omega * std::hypot(omega, 2.0 * delta));
    }
    const double far_start = z_max / far_ratio;

    near_modes_.clear();
    far_modes_.clear();
    std::vector<double> far_omega_sq;
    int m = 0;
    for (int nx = 0; nx < axis_modes_[0]; ++nx)
        for (int ny = 0; ny < axis_modes_[1]; ++ny)
            for (int nz = 0; nz < axis_modes_[2]; ++nz, ++m) {
                const double omega_n = mode_omega(mc, nx, ny, nz);
                if (z_max > 0.0 && omega_n * omega_n >= far_start) {
                    far_modes_.push_back(m);
                    far_omega_sq.push_back(omega_n * omega_n);
                } else {
                    near_modes_.push_back(m);
                }
            }

    const int near_count = round_up(static_cast<int>(near_modes_.size()), mode_block);
    const long long table_bytes =
        static_cast<long long>(near_count) * padded_bins_ * static_cast<long long>(sizeof(float));
    tabulated_ = table_bytes <= table_bytes_limit;
    if (!tabulated_) {
        table_ = {};
        near_weight_ = {};
        near_omega_sq_ = {};
        bin_omega_sq_ = {};
        bin_damping_ = {};
        far_ratio_ = {};
        far_weight_ = {};
        far_coefficient_re_ = {};
        far_coefficient_im_ = {};
        moments_ = {};
        return;
    }

    // Near table: G = rho c^2 omega / |D|^2, formed in double from the same single-precision
    // omega, omega_n and delta as the direct sum. The real part's omega^2 - omega_n^2 is
    // formed in float during the evaluation, as the direct sum forms it.
    table_.assign(static_cast<size_t>(near_count) * padded_bins_, 0.0f);
    near_weight_.assign(near_count, 0.0f);
    near_omega_sq_.assign(near_count, 0.0f);
    bin_omega_sq_.assign(padded_bins_, 0.0f);
    bin_damping_.assign(padded_bins_, 0.0f);
    for (int j = 0; j < bins_; ++j) {
        const float omega = term_of_bin(lo + j, n, dt, mc.c).omega;
        bin_omega_sq_[j] = omega * omega;
        bin_damping_[j] = static_cast<float>(2.0 * omega * delta);
    }
    for (size_t i = 0; i < near_modes_.size(); ++i) {
        const int mode = near_modes_[i];
        const int nz = mode % axis_modes_[2];
        const int ny = (mode / axis_modes_[2]) % axis_modes_[1];
        const int nx = mode / (axis_modes_[2] * axis_modes_[1]);
        const float omega_n_f = mode_omega(mc, nx, ny, nz);
        near_omega_sq_[i] = omega_n_f * omega_n_f;
        const double omega_n = omega_n_f;
        float* row = table_.data() + i * padded_bins_;
        for (int j = 0; j < bins_; ++j) {
            const bin_term t = term_of_bin(lo + j, n, dt, mc.c);
            // At 0 Hz the numerator vanishes and the (0,0,0) mode is 0/0: the term is taken
            // as zero, as on the direct path.
            if (t.factor == 0.0f) continue;
            const double omega = t.omega;
            const double re = omega * omega - omega_n * omega_n;
            const double im = 2.0 * omega * delta;
            row[j] = static_cast<float>(static_cast<double>(t.factor) / (re * re + im * im));
        }
    }

    // Far modes: ratios Y / y and, per bin, -(F / Y) (z / Y)^p for p < P.
    const int far_count = round_up(static_cast<int>(far_modes_.size()), vector_floats);
    far_ratio_.assign(far_count, 0.0f);
    far_weight_.assign(far_count, 0.0f);
    for (size_t i = 0; i < far_modes_.size(); ++i) far_ratio_[i] = static_cast<float>(far_start / far_omega_sq[i]);
    // The tail beyond P terms is at most ratio^P / (1 - ratio)^2 of a far term.
    moment_count_ = far_modes_.empty()
                        ? 0
                        : static_cast<int>(std::ceil(std::log(far_tail_bound * (1.0 - far_ratio) * (1.0 - far_ratio)) /
                                                     std::log(far_ratio)));
    moments_.assign(static_cast<size_t>(moment_count_) * vector_floats, 0.0f);
    far_coefficient_re_.assign(static_cast<size_t>(bins_) * moment_count_, 0.0f);
    far_coefficient_im_.assign(static_cast<size_t>(bins_) * moment_count_, 0.0f);
    for (int j = 0; j < bins_; ++j) {
        const bin_term t = term_of_bin(lo + j, n, dt, mc.c);
        if (t.factor == 0.0f) continue;
        const double omega = t.omega;
        const double z_re = omega * omega / far_start, z_im = -2.0 * omega * delta / far_start;
        double c_re = -static_cast<double>(t.factor) / far_start, c_im = 0.0;
        for (int p = 0; p < moment_count_; ++p) {
            far_coefficient_re_[j * moment_count_ + p] = static_cast<float>(c_re);
            far_coefficient_im_[j * moment_count_ + p] = static_cast<float>(c_im);
            const double next_re = c_re * z_re - c_im * z_im;
            c_im = c_re * z_im + c_im * z_re;
            c_re = next_re;
        }
    }
}

void modal_response_table::set_shapes(const modal_source_table& sources, const float listener[3]) const {
    const float k_axis[3] = {mc_.kx, mc_.ky, mc_.kz};
    source_count_ = sources.count;
    for (int a = 0; a < 3; ++a) {
        const int count = axis_modes_[a];
        for (int i = 0; i < count; ++i) {
            const float kn = static_cast<float>(i) * k_axis[a];
            listener_shape_[a][i] = std::cos(kn * listener[a]);
            for (int s = 0; s < sources.count; ++s)
                source_shape_[a][s * count + i] = std::cos(kn * sources.position[s][a]);
        }
    }
}

void modal_response_table::set_weights() const {
    // A_m = psi_R(m) * sum_s psi_S(m), each shape a product of per-axis cosines; the (y, z)
    // factors of each point are multiplied out once, then every x mode is one long row.
    const int cx = axis_modes_[0], cy = axis_modes_[1], cz = axis_modes_[2];
    const int yz = cy * cz;
    float* listener_yz = yz_shape_.data();
    for (int ny = 0; ny < cy; ++ny)
        for (int nz = 0; nz < cz; ++nz) listener_yz[ny * cz + nz] = listener_shape_[1][ny] * listener_shape_[2][nz];
    for (int s = 0; s < source_count_; ++s) {
        float* source_yz = yz_shape_.data() + (s + 1) * yz;
        for (int ny = 0; ny < cy; ++ny)
            for (int nz = 0; nz < cz; ++nz)
                source_yz[ny * cz + nz] = source_shape_[1][s * cy + ny] * source_shape_[2][s * cz + nz];
    }
    for (int nx = 0; nx < cx; ++nx) {
        float* __restrict w = mode_weight_.data() + nx * yz;
        std::fill(w, w + yz, 0.0f);
        for (int s = 0; s < source_count_; ++s) {
            const float sx = source_shape_[0][s * cx + nx];
            const float* __restrict source_yz = yz_shape_.data() + (s + 1) * yz;
            for (int i = 0; i < yz; ++i) w[i] += sx * source_yz[i];
        }
        const float rx = listener_shape_[0][nx];
        for (int i = 0; i < yz; ++i) w[i] *= rx * listener_yz[i];
    }
}

void modal_response_table::add(std::complex<float> response[], const modal_source_table& sources,
                               const float listener[3]) const {
    if (bins_ == 0 || modes_ == 0) return;
    set_shapes(sources, listener);
    set_weights();
    if (tabulated_)
        add_tabulated(response);
    else
        add_in_loop(response);
}

void modal_response_table::add_tabulated(std::complex<float> response[]) const {
    std::fill(sum_re_.begin(), sum_re_.end(), 0.0f);
    std::fill(sum_im_.begin(), sum_im_.end(), 0.0f);
    for (size_t i = 0; i < near_modes_.size(); ++i) near_weight_[i] = mode_weight_[near_modes_[i]];
    accumulate_modes(static_cast<int>(near_weight_.size()), padded_bins_, near_weight_.data(), near_omega_sq_.data(),
                     bin_omega_sq_.data(), table_.data(), sum_re_.data(), sum_im_.data());
    for (int j = 0; j < bins_; ++j) sum_im_[j] *= bin_damping_[j];

    if (moment_count_ > 0) {
        for (size_t i = 0; i < far_modes_.size(); ++i) far_weight_[i] = mode_weight_[far_modes_[i]];
        std::fill(moments_.begin(), moments_.end(), 0.0f);
        far_moments(static_cast<int>(far_weight_.size()), moment_count_, far_weight_.data(), far_ratio_.data(),
                    moments_.data());
        float moment[64];
        const int count = std::min(moment_count_, 64);
        for (int p = 0; p < count; ++p) {
            float total = 0.0f;
            for (int l = 0; l < vector_floats; ++l) total += moments_[p * vector_floats + l];
            moment[p] = total;
        }
        for (int j = 0; j < bins_; ++j) {
            const float* c_re = far_coefficient_re_.data() + j * moment_count_;
            const float* c_im = far_coefficient_im_.data() + j * moment_count_;
            float far_re = 0.0f, far_im = 0.0f;
            for (int p = 0; p < count; ++p) {
                far_re += c_re[p] * moment[p];
                far_im += c_im[p] * moment[p];
            }
            sum_re_[j] += far_re;
            sum_im_[j] += far_im;
        }
    }
    for (int j = 0; j < bins_; ++j) response[lo_ + j] += std::complex<float>(sum_re_[j], sum_im_[j]);
}

void modal_response_table::add_in_loop(std::complex<float> response[]) const {
    // Without the tables: every term formed bin by bin, from the same weights.
    const int cx = axis_modes_[0], cy = axis_modes_[1], cz = axis_modes_[2];
    const double delta = damping(mc_);
    for (int j = 0; j < bins_; ++j) {
        const bin_term t = term_of_bin(lo_ + j, n_, dt_, mc_.c);
        if (t.factor == 0.0f) continue;
        const double omega = t.omega;
        double sum_re = 0.0, sum_im = 0.0;
        int m = 0;
        for (int nx = 0; nx < cx; ++nx)
            for (int ny = 0; ny < cy; ++ny)
                for (int nz = 0; nz < cz; ++nz, ++m) {
                    const float w = mode_weight_[m];
                    if (w == 0.0f) continue;
                    const double omega_n = mode_omega(mc_, nx, ny, nz);
                    const double re = omega * omega - omega_n * omega_n;
                    const double im = 2.0 * omega * delta;
                    const double scale = w * static_cast<double>(t.factor) / (re * re + im * im);
                    sum_re += scale * re;
                    sum_im += scale * im;
                }
        response[lo_ + j] += std::complex<float>(static_cast<float>(sum_re), static_cast<float>(sum_im));
    }
}

}  // namespace tessaly
