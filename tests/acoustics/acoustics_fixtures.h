// The default room and start-up constants the acoustic tests work in, and seeded random
// arrangements inside that room.
#pragma once

#include <random>

#include "acoustics/image_sources.h"
#include "config/configuration.h"
#include "config/startup_data.h"

namespace tessaly::testing {

inline constexpr float default_room_m[3] = {5.791f, 4.267f, 3.048f};

inline acoustic_constants make_constants(float absorption, int time_based_order) {
    acoustic_constants c{};
    for (auto& axis : c.wall_absorption) axis[0] = axis[1] = absorption;
    c.time_based_image_order = time_based_order;
    c.smoothing_width_short = 1;
    c.smoothing_width_long = 1;
    c.sampling_rate = 1000.0f;
    c.speed_of_sound = 340.0f;
    return c;
}

inline run_settings make_settings(float low_hz, float high_hz) {
    run_settings s{};
    s.frequency_low = low_hz;
    s.frequency_high = high_hz;
    return s;
}

inline room_acoustics make_room(const float dims[3], const acoustic_constants& c) {
    room_acoustics r{};
    for (int a = 0; a < 3; ++a) {
        r.room_dimensions[a] = dims[a];
        r.wall_absorption[a][0] = c.wall_absorption[a][0];
        r.wall_absorption[a][1] = c.wall_absorption[a][1];
    }
    r.speed_of_sound = c.speed_of_sound;
    return r;
}

// A point at least `margin` inside the room, drawn from the caller's generator.
inline void random_point(std::mt19937& gen, const float dims[3], float margin, float out[3]) {
    for (int a = 0; a < 3; ++a) {
        std::uniform_real_distribution<float> d(margin, dims[a] - margin);
        out[a] = d(gen);
    }
}

}  // namespace tessaly::testing
