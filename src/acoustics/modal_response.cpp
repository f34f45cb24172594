/*
 * Computes the room's long-term spectrum by brute force, as a sum over standing-wave modes. The
 * room constants must be set first, since the summation takes its mode limits, wave numbers and
 * damping from them. The sum is added to complex bins that the caller owns and has initialised,
 * and a separate last step turns those bins into decibels. Bins are 1-based, and both bin loops
 * include lo and hi.
 */
#include "acoustics/modal_response.h"

#include <cmath>

#include "acoustics/fft.h"
#include "acoustics/rounding.h"

namespace tessaly {

void set_modal_constants(modal_constants& mc, const float room_dimensions[3], const acoustic_constants& constants) {
    const float lx = room_dimensions[0], ly = room_dimensions[1], lz = room_dimensions[2];
    const auto& alpha = constants.wall_absorption;
    mc.c = constants.speed_of_sound;
    mc.V = lx * ly * lz;
    mc.S = 2.0f * (lx * ly + lx * lz + ly * lz);
    // The two walls of an axis share one area, the product of the other two dimensions, so their
    // absorption coefficients can be added first.
    mc.A = ly * lz * (alpha[0][0] + alpha[0][1]) + lx * lz * (alpha[1][0] + alpha[1][1]) +
           lx * ly * (alpha[2][0] + alpha[2][1]);
    // Sabine; a8 comes out as A / (8 S).
    mc.T60 = 0.161f * mc.V / mc.A;
    mc.a8 = 0.161f * mc.V / (8.0f * mc.S * mc.T60);
    mc.k_max = two_pi_f * 300.0f / mc.c;
    mc.kx = pi_f / lx;
    mc.ky = pi_f / ly;
    mc.kz = pi_f / lz;
    // Modes of each axis up to about twice the 300 Hz wave number.
    mc.mode_limit[0] = trunc_to_int(2.0f * mc.k_max / mc.kx - 1.0f);
    mc.mode_limit[1] = trunc_to_int(2.0f * mc.k_max / mc.ky - 1.0f);
    mc.mode_limit[2] = trunc_to_int(2.0f * mc.k_max / mc.kz - 1.0f);
}

void add_modal_response(std::complex<float> response[], const modal_constants& mc, const modal_source_table& sources,
                        float dt, int n, const float listener[3], int lo, int hi) {
    const float c = mc.c;
    for (int k = lo; k <= hi; ++k) {
        // Bin 1 is 0 Hz and bins are 1 / (n dt) apart: with n = 1000 and dt = 0.001 s, bin 41 is
        // 40 Hz.
        const float f = static_cast<float>(k - 1) / (static_cast<float>(n) * dt);
        const float omega = two_pi_f * f;
        std::complex<float> sum(0.0f, 0.0f);
        for (int nx = 0; nx <= mc.mode_limit[0]; ++nx) {
            for (int ny = 0; ny <= mc.mode_limit[1]; ++ny) {
                for (int nz = 0; nz <= mc.mode_limit[2]; ++nz) {
                    const float kxn = static_cast<float>(nx) * mc.kx;
                    const float kyn = static_cast<float>(ny) * mc.ky;
                    const float kzn = static_cast<float>(nz) * mc.kz;
                    const float kn =
                        (nx == 0 && ny == 0 && nz == 0) ? 0.0f : std::sqrt(kxn * kxn + kyn * kyn + kzn * kzn);
                    const float omega_n = c * kn;
                    // Equals c A / (8 V), so every mode gets the same damping.
                    const float delta = c * mc.S * mc.a8 / mc.V;
                    // The real part vanishes at resonance; with nonzero damping the imaginary part
                    // then keeps the quotient finite.
                    const std::complex<float> denominator(omega * omega - omega_n * omega_n, -(2.0f * omega * delta));
                    const float psi_r =
                        std::cos(kxn * listener[0]) * std::cos(kyn * listener[1]) * std::cos(kzn * listener[2]);
                    // Sources add in phase with equal strength, as the table carries positions but
                    // no levels.
                    for (int s = 0; s < sources.count; ++s) {
                        const float* p = sources.position[s];
                        const float psi_s = std::cos(kxn * p[0]) * std::cos(kyn * p[1]) * std::cos(kzn * p[2]);
                        const float numerator = psi_r * psi_s * air_density_kg_m3 * omega * c * c;
                        // A zero numerator adds nothing. This matters only at 0 Hz, where the
                        // (0,0,0) mode would be 0/0: that bin (always in the margin) gets a
                        // zero sum, which the dB conversion turns into the floor level.
                        if (numerator == 0.0f) continue;
                        sum += numerator / denominator;
                    }
                }
            }
        }
        response[k] += sum;
    }
}

void modal_response_db(const std::complex<float> response[], float value[], int lo, int hi) {
    for (int k = lo; k <= hi; ++k) {
        const float a = std::fabs(response[k].real());
        const float b = std::fabs(response[k].imag());
        const float larger = a > b ? a : b;
        const float smaller = a > b ? b : a;
        // Catches 0/0 in the ratio and the logarithm of zero.
        if (larger == 0.0f) {
            value[k] = zero_power_floor_db;
            continue;
        }
        const float ratio = smaller / larger;
        // Factoring out the larger part avoids squaring it, which could overflow a float. Parts 3
        // and 4 give 4 * sqrt(1 + 0.5625) = 5, hence about 84 dB.
        const float magnitude = larger * std::sqrt(1.0f + ratio * ratio);
        value[k] = 20.0f * std::log10(magnitude) + 70.0f;
    }
}

}  // namespace tessaly
