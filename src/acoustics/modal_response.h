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
    float c;       // m/s
    float V;       // m^3
    float S;       // m^2, total surface
    float a8;      // A / (8 S)
    float T60;     // s, Sabine
    float A;       // m^2, absorption area
    float k_max;   // rad/m, wave number of 300 Hz
    float kx, ky, kz;  // rad/m, pi / L per axis
    int32_t mode_limit[3];  // highest mode number per axis
};

void set_modal_constants(modal_constants& mc, const float room_dimensions[3],
                         const acoustic_constants& constants);

struct modal_source_table {
    int32_t count = 0;
    float position[max_sources][3];
};

// Direct transcription: adds the modal sum to response[lo..hi] (1-based bins).
void add_modal_response(std::complex<float> response[], const modal_constants& mc,
                        const modal_source_table& sources, float dt, int n, const float listener[3],
                        int lo, int hi);

// value[k] = 20 log10(|response[k]|) + 70 dB for k = lo..hi; a zero sum gets the floor level.
void modal_response_db(const std::complex<float> response[], float value[], int lo, int hi);

// Fast path: the denominators depend only on the room and the bin, so they are tabulated once
// per run; the mode shapes are separable per axis. Results agree with add_modal_response.
class modal_response_table {
public:
    // Sizes and fills the tables for this run (the only allocation). A room whose tables would
    // exceed the memory bound is handled without them, computing the terms in the loop.
    void prepare(const modal_constants& mc, float dt, int n, int lo, int hi);
    void add(std::complex<float> response[], const modal_source_table& sources,
             const float listener[3]) const;
    bool tabulated() const { return tabulated_; }

private:
    modal_constants mc_{};
    float dt_ = 0.001f;
    int n_ = 0, lo_ = 1, hi_ = 0;
    bool tabulated_ = false;
    std::vector<float> tables_;
};

}  // namespace tessaly
