// Speaker-boundary interference: every source is replaced by its lattice of image sources in
// the six room surfaces; each image is one arrival (delay, signed energy) at the listener.
// The arrivals, sampled at fs, form the impulse response whose first M samples give the
// short-term spectrum and whose whole length feeds the time-based modal response.
#pragma once

#include <cstdint>
#include <vector>

namespace tessaly {

constexpr int max_arrivals = 1000000;

// What the image model needs of the room.
struct room_acoustics {
    float room_dimensions[3];   // m
    float speed_of_sound;       // m/s
    float wall_absorption[3][2];  // [axis][wall 0 at coordinate 0, wall 1 at the far end]
};

// Arrivals of one evaluation, indexed 1..count. Allocated once at full capacity.
struct arrival_list {
    int32_t count = 0;
    std::vector<float> time;    // s
    std::vector<float> energy;  // signed: p * g * rho_x * rho_y * rho_z / d^2
    arrival_list() : time(max_arrivals + 1), energy(max_arrivals + 1) {}
};

// Direct transcription of the image-source formulas, through the arrival list.
void add_arrival(arrival_list& list, float dx, float dy, float dz, float rho_x, float rho_y,
                 float rho_z, float gain, int polarity, float speed_of_sound);
void add_image_sources(arrival_list& list, const float source[3], const float listener[3],
                       int polarity, float level_db, int max_order, const room_acoustics& room);
// Fills re/im[1..n] (zeroing them first) from the arrivals; in time-based mode the tail is
// faded. Returns `last`, the latest occupied sample. Arrivals outside 1..n are dropped.
int build_impulse_response(const arrival_list& list, float re[], float im[], int n, float dt,
                           bool time_based);

// The first m samples of the long response with a half-Hann fade over the second half;
// samples beyond the long response's length `n` are zero.
void cut_short_window(const float long_re[], int n, float short_re[], float short_im[], int m);

// Fast path: builds the same impulse response as add_image_sources followed by
// build_impulse_response, without the arrival list. Per-axis image distances and factors are
// computed once per order; allocates only in its constructor.
class image_response_builder {
public:
    image_response_builder();
    // Starts an evaluation: clears re/im[1..n].
    void begin(const room_acoustics& room, int max_order, float dt, int n, float re[], float im[]);
    // Adds one source; the first source's direct sound fixes the time origin (sample 1).
    void add_source(const float source[3], const float listener[3], int polarity, float level_db);
    // Applies the time-based fade when asked; returns `last` as build_impulse_response does.
    int finish(bool time_based);

private:
    struct impl_state;
    std::vector<float> scratch_;
    room_acoustics room_{};
    int max_order_ = 0;
    float dt_ = 0.001f;
    int n_ = 0;
    float* re_ = nullptr;
    float* im_ = nullptr;
    int offset_ = 0;
    bool origin_set_ = false;
    int last_ = 1;
};

// Number of arrivals one source contributes at an image order: (2n + 1)^3.
inline long long arrivals_per_source(int max_order) {
    long long s = 2LL * max_order + 1;
    return s * s * s;
}

}  // namespace tessaly
