// Fast path of the frequency-based modal sum. The term of a mode at a bin,
// rho c^2 omega / ((omega^2 - omega_n^2) - j 2 omega delta), does not depend on any position,
// so it is tabulated per run; an evaluation only weighs the modes by their shapes at the
// listener and the sources and sums the table rows.
#include <algorithm>
#include <cmath>

#include "acoustics/modal_response.h"
#include "acoustics/rounding.h"

namespace tessaly {

namespace {

constexpr int vector_floats = 8;   // one AVX register of floats
constexpr int mode_block = 4;      // modes summed together per pass over the accumulators

struct bin_term {
    float omega;    // rad/s
    float factor;   // rho c^2 omega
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

// The sum of blocks of four table rows, weighted, into the accumulators; padded_bins is a
// whole number of vectors and the mode count a whole number of blocks.
__attribute__((target_clones("avx2", "default")))
void accumulate_modes(int modes, int padded_bins, const float* __restrict weights,
                      const float* __restrict table, float* __restrict sum_re,
                      float* __restrict sum_im) {
    const long row = 2L * padded_bins;
    for (int m = 0; m < modes; m += mode_block) {
        const float w0 = weights[m], w1 = weights[m + 1], w2 = weights[m + 2],
                    w3 = weights[m + 3];
        const float* __restrict r0 = table + m * row;
        const float* __restrict r1 = r0 + row;
        const float* __restrict r2 = r1 + row;
        const float* __restrict r3 = r2 + row;
        for (int j = 0; j < padded_bins; ++j) {
            sum_re[j] += w0 * r0[j] + w1 * r1[j] + w2 * r2[j] + w3 * r3[j];
            sum_im[j] += w0 * r0[padded_bins + j] + w1 * r1[padded_bins + j] +
                         w2 * r2[padded_bins + j] + w3 * r3[padded_bins + j];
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
    padded_bins_ = (bins_ + vector_floats - 1) / vector_floats * vector_floats;
    for (int a = 0; a < 3; ++a) axis_modes_[a] = std::max(0, mc.mode_limit[a] + 1);
    modes_ = axis_modes_[0] * axis_modes_[1] * axis_modes_[2];
    const int blocked_modes = (modes_ + mode_block - 1) / mode_block * mode_block;

    for (int a = 0; a < 3; ++a) {
        listener_shape_[a].assign(axis_modes_[a], 0.0f);
        source_shape_[a].assign(static_cast<size_t>(max_sources) * axis_modes_[a], 0.0f);
    }
    sum_re_.assign(padded_bins_, 0.0f);
    sum_im_.assign(padded_bins_, 0.0f);

    const long long table_bytes =
        static_cast<long long>(blocked_modes) * 2 * padded_bins_ * static_cast<long long>(sizeof(float));
    tabulated_ = table_bytes <= table_bytes_limit;
    if (!tabulated_) {
        table_.clear();
        table_.shrink_to_fit();
        mode_weight_.clear();
        mode_weight_.shrink_to_fit();
        return;
    }
    table_.assign(static_cast<size_t>(blocked_modes) * 2 * padded_bins_, 0.0f);
    mode_weight_.assign(blocked_modes, 0.0f);

    // Formed in double from the same single-precision omega, omega_n and delta as the direct
    // sum, so the table is at least as accurate as the term it replaces.
    const double delta = damping(mc);
    int m = 0;
    for (int nx = 0; nx < axis_modes_[0]; ++nx)
        for (int ny = 0; ny < axis_modes_[1]; ++ny)
            for (int nz = 0; nz < axis_modes_[2]; ++nz, ++m) {
                const double omega_n = mode_omega(mc, nx, ny, nz);
                float* row = table_.data() + static_cast<size_t>(m) * 2 * padded_bins_;
                for (int j = 0; j < bins_; ++j) {
                    const bin_term t = term_of_bin(lo + j, n, dt, mc.c);
                    // At 0 Hz the numerator vanishes and the (0,0,0) mode is 0/0: the term is
                    // taken as zero, as on the direct path.
                    if (t.factor == 0.0f) continue;
                    const double omega = t.omega;
                    const double re = omega * omega - omega_n * omega_n;
                    const double im = 2.0 * omega * delta;
                    const double scale = static_cast<double>(t.factor) / (re * re + im * im);
                    row[j] = static_cast<float>(scale * re);
                    row[padded_bins_ + j] = static_cast<float>(scale * im);
                }
            }
}

void modal_response_table::set_shapes(const modal_source_table& sources,
                                      const float listener[3]) const {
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

void modal_response_table::add(std::complex<float> response[], const modal_source_table& sources,
                               const float listener[3]) const {
    if (bins_ == 0 || modes_ == 0) return;
    set_shapes(sources, listener);
    if (!tabulated_) {
        add_in_loop(response);
        return;
    }
    const int cx = axis_modes_[0], cy = axis_modes_[1], cz = axis_modes_[2];
    const float* rx = listener_shape_[0].data();
    const float* ry = listener_shape_[1].data();
    const float* rz = listener_shape_[2].data();
    float* weight = mode_weight_.data();
    float source_xy[max_sources];
    for (int nx = 0; nx < cx; ++nx) {
        for (int ny = 0; ny < cy; ++ny) {
            float* w = weight + (nx * cy + ny) * cz;
            for (int s = 0; s < sources.count; ++s)
                source_xy[s] = source_shape_[0][s * cx + nx] * source_shape_[1][s * cy + ny];
            std::fill(w, w + cz, 0.0f);
            for (int s = 0; s < sources.count; ++s) {
                const float* sz = source_shape_[2].data() + s * cz;
                for (int nz = 0; nz < cz; ++nz) w[nz] += source_xy[s] * sz[nz];
            }
            const float listener_xy = rx[nx] * ry[ny];
            for (int nz = 0; nz < cz; ++nz) w[nz] *= listener_xy * rz[nz];
        }
    }
    add_tabulated(response);
}

void modal_response_table::add_tabulated(std::complex<float> response[]) const {
    std::fill(sum_re_.begin(), sum_re_.end(), 0.0f);
    std::fill(sum_im_.begin(), sum_im_.end(), 0.0f);
    const int blocked_modes = static_cast<int>(mode_weight_.size());
    accumulate_modes(blocked_modes, padded_bins_, mode_weight_.data(), table_.data(),
                     sum_re_.data(), sum_im_.data());
    for (int j = 0; j < bins_; ++j)
        response[lo_ + j] += std::complex<float>(sum_re_[j], sum_im_[j]);
}

void modal_response_table::add_in_loop(std::complex<float> response[]) const {
    // Without the table: the same terms, formed bin by bin, still from the separable shapes.
    const int cx = axis_modes_[0], cy = axis_modes_[1], cz = axis_modes_[2];
    const float* rx = listener_shape_[0].data();
    const float* ry = listener_shape_[1].data();
    const float* rz = listener_shape_[2].data();
    const double delta = damping(mc_);
    for (int j = 0; j < bins_; ++j) {
        const bin_term t = term_of_bin(lo_ + j, n_, dt_, mc_.c);
        if (t.factor == 0.0f) continue;
        const double omega = t.omega;
        double sum_re = 0.0, sum_im = 0.0;
        for (int nx = 0; nx < cx; ++nx)
            for (int ny = 0; ny < cy; ++ny)
                for (int nz = 0; nz < cz; ++nz) {
                    float sources = 0.0f;
                    for (int s = 0; s < source_count_; ++s)
                        sources += source_shape_[0][s * cx + nx] * source_shape_[1][s * cy + ny] *
                                   source_shape_[2][s * cz + nz];
                    const float w = rx[nx] * ry[ny] * rz[nz] * sources;
                    if (w == 0.0f) continue;
                    const double omega_n = mode_omega(mc_, nx, ny, nz);
                    const double re = omega * omega - omega_n * omega_n;
                    const double im = 2.0 * omega * delta;
                    const double scale = w * static_cast<double>(t.factor) / (re * re + im * im);
                    sum_re += scale * re;
                    sum_im += scale * im;
                }
        response[lo_ + j] +=
            std::complex<float>(static_cast<float>(sum_re), static_cast<float>(sum_im));
    }
}

}  // namespace tessaly
