// Frequency-based long-term spectrum: a sum over the standing-wave modes of the rectangular
// room, damped by its Sabine absorption, evaluated at the listener for every source.
#pragma once

#include <complex>
#include <cstdint>
#include <vector>

#include "config/configuration.h"
#include "config/startup_data.h"

namespace tessaly {

constexpr float air_density_kg_m3 = 1.21f;

struct modal_constants {
    float c;                // m/s
    float V;                // m^3
    float S;                // m^2, total surface
    float a8;               // A / (8 S)
    float T60;              // s, Sabine
    float A;                // m^2, absorption area
    float k_max;            // rad/m, wave number of 300 Hz
    float kx, ky, kz;       // rad/m, pi / L per axis
    int32_t mode_limit[3];  // highest mode number per axis
};

void set_modal_constants(modal_constants& mc, const float room_dimensions[3], const acoustic_constants& constants);

struct modal_source_table {
    int32_t count = 0;
    float position[max_sources][3];
};

// Direct transcription: adds the modal sum to response[lo..hi] (1-based bins).
void add_modal_response(std::complex<float> response[], const modal_constants& mc, const modal_source_table& sources,
                        float dt, int n, const float listener[3], int lo, int hi);

// value[k] = 20 log10(|response[k]|) + 70 dB for k = lo..hi; a zero sum gets the floor level.
void modal_response_db(const std::complex<float> response[], float value[], int lo, int hi);

// Fast path: the denominators depend only on the room and the bin, so they are prepared once
// per run (tabulated per bin for the modes near the band, as power-series coefficients for the
// modes far above it); the mode shapes are separable, so per axis cos(n k x) is computed once
// per evaluation and point. Results agree with add_modal_response within float rounding.
class modal_response_table {
public:
    // Memory the tables of one run may take; a room and band that would need more are
    // handled without the bin-by-mode table, computing the terms in the loop.
    static constexpr long long max_table_bytes = 64LL << 20;

    // Sizes and fills the tables for this run (the only allocation). table_bytes_limit lets a
    // caller ask for the in-loop terms at a smaller bound.
    void prepare(const modal_constants& mc, float dt, int n, int lo, int hi,
                 long long table_bytes_limit = max_table_bytes);
    // Adds the modal sum of the sources at the listener to response[lo..hi] as prepared.
    void add(std::complex<float> response[], const modal_source_table& sources, const float listener[3]) const;
    bool tabulated() const { return tabulated_; }

private:
    void set_shapes(const modal_source_table& sources, const float listener[3]) const;
    void set_weights() const;
    void add_tabulated(std::complex<float> response[]) const;
    void add_in_loop(std::complex<float> response[]) const;

    modal_constants mc_{};
    float dt_ = 0.001f;
    int n_ = 0, lo_ = 1, hi_ = 0;
    int bins_ = 0;         // hi - lo + 1
    int padded_bins_ = 0;  // bins rounded up to whole vectors
    int modes_ = 0;
    int axis_modes_[3] = {0, 0, 0};
    bool tabulated_ = false;
    // Modes (index nx, ny, nz with nz fastest) near the band, tabulated, and far above it,
    // summed through their moments.
    std::vector<int> near_modes_, far_modes_;
    // [near mode][padded_bins]: rho c^2 omega / |D|^2.
    std::vector<float> table_;
    std::vector<float> near_omega_sq_;               // omega_n^2 per near mode
    std::vector<float> bin_omega_sq_, bin_damping_;  // omega^2 and 2 omega delta per bin
    std::vector<float> far_ratio_;                   // far_start / omega_n^2 per far mode
    int moment_count_ = 0;
    std::vector<float> far_coefficient_re_, far_coefficient_im_;  // [bin][moment]
    // Per-evaluation scratch, sized in prepare().
    mutable std::vector<float> listener_shape_[3];  // cos(n k_axis R_axis)
    mutable std::vector<float> source_shape_[3];    // [source][n]
    mutable std::vector<float> yz_shape_;           // [listener, sources][ny][nz]
    mutable std::vector<float> mode_weight_;        // psi_R * sum_s psi_S
    mutable std::vector<float> near_weight_, far_weight_;
    mutable std::vector<float> moments_;          // [moment][vector lane]
    mutable std::vector<float> sum_re_, sum_im_;  // padded_bins
    mutable int source_count_ = 0;
};

}  // namespace tessaly
