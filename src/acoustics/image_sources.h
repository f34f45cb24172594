// Speaker-boundary interference: every source is replaced by its lattice of image sources in
// the six room surfaces; each image is one arrival (delay, signed energy) at the listener.
// The arrivals, sampled at fs, form the impulse response whose first M samples give the
// short-term spectrum and whose whole length feeds the time-based modal response.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tessaly {

constexpr int max_arrivals = 1000000;

// What the image model needs of the room.
struct room_acoustics {
    float room_dimensions[3];     // m
    float speed_of_sound;         // m/s
    float wall_absorption[3][2];  // [axis][wall 0 at coordinate 0, wall 1 at the far end]
};

// Arrivals of one evaluation, indexed 1..count, held at full capacity (8 MB) once allocated.
// A list made `deferred` holds nothing until allocate(): an engine whose evaluations never take
// the direct transcription never pays for it.
struct arrival_list {
    struct deferred_t {};
    static constexpr deferred_t deferred{};

    int32_t count = 0;
    std::vector<float> time;    // s
    std::vector<float> energy;  // signed: p * g * rho_x * rho_y * rho_z / d^2
    arrival_list() { allocate(); }
    explicit arrival_list(deferred_t) {}
    // Sizes the list at full capacity the first time; afterwards it allocates nothing.
    void allocate() {
        if (allocated()) return;
        time.assign(max_arrivals + 1, 0.0f);
        energy.assign(max_arrivals + 1, 0.0f);
    }
    bool allocated() const { return time.size() == static_cast<std::size_t>(max_arrivals + 1); }
};

// Direct transcription of the image-source formulas, through the arrival list.
void add_arrival(arrival_list& list, float dx, float dy, float dz, float rho_x, float rho_y, float rho_z, float gain,
                 int polarity, float speed_of_sound);
void add_image_sources(arrival_list& list, const float source[3], const float listener[3], int polarity, float level_db,
                       int max_order, const room_acoustics& room);
// Fills re/im[1..n] (zeroing them first) from the arrivals; in time-based mode the tail is
// faded. The earliest arrival, the direct sound of the nearest source, lands in sample 1, so
// no source loses its direct sound or early reflections to the numbering of the sources.
// Returns `last`, the latest occupied sample. Arrivals after sample n are dropped.
int build_impulse_response(const arrival_list& list, float re[], float im[], int n, float dt, bool time_based);

// The first m samples of the long response with a half-Hann fade over the second half;
// samples beyond the long response's length `n` are zero.
void cut_short_window(const float long_re[], int n, float short_re[], float short_im[], int m);

// Fades re[floor(last/2)+1 .. last] with cos^2, so the long window ends without a step.
void fade_impulse_tail(float re[], int last);

// Number of arrivals one source contributes at an image order: (2n + 1)^3.
inline long long arrivals_per_source(int max_order) {
    long long s = 2LL * max_order + 1;
    return s * s * s;
}

}  // namespace tessaly
