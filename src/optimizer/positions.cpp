// Decoding of the search vector into source positions, and the clamp into the boxes.
#include "optimizer/positions.h"

#include <cmath>
#include <limits>

namespace tessaly {

namespace {

// The maximum is applied last, so a box whose minimum exceeds its maximum yields the maximum.
float clamp_into(float v, float lo, float hi) {
    if (v < lo) v = lo;
    if (v > hi) v = hi;
    return v;
}

// Odd values tie the minimum to the listener, 2 and 3 the maximum.
bool ties_minimum(int32_t rule) { return rule % 2 == 1; }
bool ties_maximum(int32_t rule) { return rule >= constrain_maximum; }

}  // namespace

axis_limits limits_of(const room_configuration& work, const float vector[], int point, int axis) {
    if (point == work.independent_count) return {work.listener.minimum[axis], work.listener.maximum[axis], false};
    const independent_driver& d = work.independent[point];
    const float listener_c = vector[listener_element(work, axis)];
    const int32_t rule = d.constrain_to_listener[axis];
    return {ties_minimum(rule) ? listener_c : d.minimum[axis], ties_maximum(rule) ? listener_c : d.maximum[axis],
            ties_minimum(rule) || ties_maximum(rule)};
}

void clamp_to_limits(room_configuration& work, float vector[]) {
    const int n = work.independent_count;
    for (int c = 0; c < 3; ++c) {
        float& v = vector[listener_element(work, c)];
        v = clamp_into(v, work.listener.minimum[c], work.listener.maximum[c]);
    }
    for (int i = 0; i < n; ++i) {
        independent_driver& d = work.independent[i];
        for (int c = 0; c < 3; ++c) {
            const float listener_c = vector[3 * n + c];
            const int32_t rule = d.constrain_to_listener[c];
            // The tied limit stays in the working copy for the constraints and the next clamp.
            if (ties_minimum(rule)) d.minimum[c] = listener_c;
            if (ties_maximum(rule)) d.maximum[c] = listener_c;
            float& v = vector[3 * i + c];
            v = clamp_into(v, d.minimum[c], d.maximum[c]);
        }
    }
}

placed_source place_source(const room_configuration& work, int k, const float vector[], const float listener[3]) {
    placed_source s{};
    const int n = work.independent_count;
    if (k < n) {
        for (int c = 0; c < 3; ++c) s.position[c] = vector[3 * k + c];
        s.polarity = 1;
        s.level_db = work.independent[k].level_db;
        return s;
    }

    const dependent_driver& d = work.dependent[k - n];
    const int j = d.controlling_driver - 1;
    const float* control = &vector[3 * j];
    const int32_t flags = d.mode_flags;

    if (flags & centre_front) {
        // On the centre line, in front of the listener, as far from the listener as the
        // controlling loudspeaker, raised by the z displacement.
        const float dx = control[0] - listener[0];
        const float dy = control[1] - listener[1];
        const float dz = control[2] - listener[2];
        const float h2 = dx * dx + dy * dy + dz * dz;
        s.position[2] = control[2] + d.displacement[2];
        s.position[1] = 0.5f * work.room_dimensions[1];
        const float rise = s.position[2] - listener[2];
        const float run2 = h2 - rise * rise;
        // No point at that distance exists: a NaN coordinate, which the source check
        // reports as outside the room.
        s.position[0] = run2 < 0.0f ? std::numeric_limits<float>::quiet_NaN() : listener[0] - std::sqrt(run2);
    } else {
        static constexpr int32_t mirror_bit[3] = {mirror_x, mirror_y, mirror_z};
        for (int c = 0; c < 3; ++c) {
            float v = control[c];
            if (flags & displaced) v += d.displacement[c];
            if (flags & mirror_bit[c]) {
                v = (flags & mirror_about_listener) ? 2.0f * listener[c] - v : work.room_dimensions[c] - v;
            }
            s.position[c] = v;
        }
    }
    s.polarity = (flags & phase_inverted) ? -1 : 1;
    s.level_db = flags == 0 ? d.level_db : work.independent[j].level_db;
    return s;
}

}  // namespace tessaly
