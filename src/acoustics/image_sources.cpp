#include "acoustics/image_sources.h"

#include <algorithm>
#include <cmath>

#include "acoustics/image_axis.h"
#include "acoustics/rounding.h"

namespace tessaly {

namespace {

// The one or two images of one axis at one order, series A first.
struct axis_order_images {
    int count;
    float component[2];
    float factor[2];
};

axis_order_images images_of_order(int order, float length, float s, float r, const float absorption[2]) {
    axis_order_images images{};
    images.component[0] = image_component(image_series::far_wall_first, order, length, s, r);
    images.factor[0] = image_factor(absorption[1], order);
    images.count = 1;
    if (order >= 1) {
        images.component[1] = image_component(image_series::near_wall_first, order, length, s, r);
        images.factor[1] = image_factor(absorption[0], order);
        images.count = 2;
    }
    return images;
}

}  // namespace

void add_arrival(arrival_list& list, float dx, float dy, float dz, float rho_x, float rho_y, float rho_z, float gain,
                 int polarity, float speed_of_sound) {
    // A full list keeps what it has rather than writing past its end; runs that would need
    // more arrivals are refused before they start.
    if (list.count >= max_arrivals) return;
    list.count = list.count + 1;
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    list.time[list.count] = d / speed_of_sound;
    list.energy[list.count] = static_cast<float>(polarity) * gain * rho_x * rho_y * rho_z / (d * d);
}

void add_image_sources(arrival_list& list, const float source[3], const float listener[3], int polarity, float level_db,
                       int max_order, const room_acoustics& room) {
    const float gain = 100.0f * std::pow(10.0f, level_db / 10.0f);
    const float* dim = room.room_dimensions;
    for (int nx = 0; nx <= max_order; ++nx) {
        const axis_order_images x = images_of_order(nx, dim[0], source[0], listener[0], room.wall_absorption[0]);
        for (int ny = 0; ny <= max_order; ++ny) {
            const axis_order_images y = images_of_order(ny, dim[1], source[1], listener[1], room.wall_absorption[1]);
            for (int nz = 0; nz <= max_order; ++nz) {
                const axis_order_images z =
                    images_of_order(nz, dim[2], source[2], listener[2], room.wall_absorption[2]);
                for (int ix = 0; ix < x.count; ++ix)
                    for (int iy = 0; iy < y.count; ++iy)
                        for (int iz = 0; iz < z.count; ++iz)
                            add_arrival(list, x.component[ix], y.component[iy], z.component[iz], x.factor[ix],
                                        y.factor[iy], z.factor[iz], gain, polarity, room.speed_of_sound);
            }
        }
    }
}

void fade_impulse_tail(float re[], int last) {
    const int half = last / 2;
    for (int k = half + 1; k <= last; ++k) {
        const float w = std::cos(static_cast<float>(k - half - 1) * pi_f / static_cast<float>(last));
        re[k] = re[k] * (w * w);
    }
}

int build_impulse_response(const arrival_list& list, float re[], float im[], int n, float dt, bool time_based) {
    std::fill(re + 1, re + n + 1, 0.0f);
    std::fill(im + 1, im + n + 1, 0.0f);
    int last = 1;
    if (list.count >= 1) {
        // Sample 1 is the earliest arrival: the direct sound of the source nearest the
        // listener, whichever number it has (every image lies farther than its source). An
        // arrival after sample n has no place in the window.
        float earliest = list.time[1];
        for (int i = 2; i <= list.count; ++i) earliest = std::min(earliest, list.time[i]);
        const int offset = -nint(earliest / dt);
        for (int i = 1; i <= list.count; ++i) {
            const int k = nint(list.time[i] / dt) + offset + 1;
            if (k < 1 || k > n) continue;
            const float e = list.energy[i];
            if (e >= 0.0f)
                re[k] = re[k] + std::sqrt(e);
            else
                re[k] = re[k] - std::sqrt(-e);
            last = std::max(last, k);
        }
    }
    if (time_based) fade_impulse_tail(re, last);
    return last;
}

void cut_short_window(const float long_re[], int n, float short_re[], float short_im[], int m) {
    const int h = m / 2;
    for (int k = 1; k <= m; ++k) {
        // A long window shorter than the short one leaves silence after its end.
        const float sample = k <= n ? long_re[k] : 0.0f;
        if (k <= h) {
            short_re[k] = sample;
        } else {
            const float w = std::cos(pi_f * static_cast<float>(k - h - 1) / static_cast<float>(m - 2));
            short_re[k] = (w * w) * sample;
        }
        short_im[k] = 0.0f;
    }
}

}  // namespace tessaly
