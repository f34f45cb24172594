// The two constraints are met by nudging the vector at random, not by penalising the error:
// the search then only ever sees arrangements that satisfy them.
#include "optimizer/constraints.h"

#include <cmath>
#include <limits>

#include "optimizer/positions.h"
#include "optimizer/random_numbers.h"
#include "optimizer/run_state_codes.h"

namespace tessaly {

namespace {

// Tries per loudspeaker, and the pushes that may be needed within them (the 999th distance
// check is the last one allowed to find the constraint met).
constexpr int max_distance_tries = 1000;
constexpr int max_distance_pushes = 998;
constexpr int max_stereo_adjustments = 1000;

// Each push is a random share below two thirds of what remains of the distance.
constexpr float push_divisor = 1.5f;
// One stereo adjustment moves a coordinate by 5 %.
constexpr float step_down = 0.95f;
constexpr float step_up = 1.05f;
constexpr float first_third = 0.33f;
constexpr float second_third = 0.67f;

float distance(const float a[3], const float b[3]) {
    const float dx = a[0] - b[0];
    const float dy = a[1] - b[1];
    const float dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void clamp_point(float p[3], const float lo[3], const float hi[3]) {
    for (int c = 0; c < 3; ++c) {
        if (p[c] < lo[c]) p[c] = lo[c];
        if (p[c] > hi[c]) p[c] = hi[c];
    }
}

// Moves S away from R on every axis. Where the two share a coordinate there is no "away";
// the push then goes in the positive direction and the clamp that follows keeps S in its box.
void push_from_listener(float s[3], const float r[3], float d, int32_t& random_seed) {
    for (int c = 0; c < 3; ++c) {
        const float step = uniform_random(random_seed) * d / push_divisor;
        s[c] += s[c] - r[c] < 0.0f ? -step : step;
        d -= step;
    }
}

// Listening distance along the length over the spread of the pair (loudspeaker 1 and its
// mirror image about the centre line). A loudspeaker on the centre line gives an infinite
// ratio, positive with the listener behind it and negative in front; with the listener at
// its x too the ratio is undefined (NaN).
float stereo_ratio(const room_configuration& work, const float vector[]) {
    const float along = vector[listener_element(work, 0)] - vector[0];
    const float spread = std::fabs(2.0f * vector[1] - work.room_dimensions[1]);
    if (spread == 0.0f) {
        if (along > 0.0f) return std::numeric_limits<float>::infinity();
        if (along < 0.0f) return -std::numeric_limits<float>::infinity();
        return std::numeric_limits<float>::quiet_NaN();
    }
    return along / spread;
}

// The source check; `axis` is set to the axis found outside the room.
int checked_source(const room_configuration& work, const float source[3], const float listener[3], int& axis) {
    for (int c = 0; c < 3; ++c) {
        const float v = source[c];
        // Written so that a NaN coordinate fails too.
        if (!(v >= boundary_clearance_m && v <= work.room_dimensions[c] - boundary_clearance_m)) {
            axis = c;
            return run_source_outside_room;
        }
    }
    if (distance(source, listener) < listener_clearance_m) return run_source_on_listener;
    return 0;
}

}  // namespace

int enforce_minimum_distance(room_configuration& work, float vector[], int32_t& random_seed) {
    const int n = work.independent_count;
    const float min_distance = work.constraints.min_distance;
    int moved = 0;
    float r[3];
    for (int c = 0; c < 3; ++c) r[c] = vector[listener_element(work, c)];

    for (int i = 0; i < n; ++i) {
        const independent_driver& box = work.independent[i];
        float s[3] = {vector[3 * i], vector[3 * i + 1], vector[3 * i + 2]};
        int pushes = 0;
        bool met = false;
        for (int attempt = 0; attempt < max_distance_tries; ++attempt) {
            const float d = distance(s, r);
            if (d >= min_distance) {
                met = pushes <= max_distance_pushes;
                break;
            }
            push_from_listener(s, r, d, random_seed);
            clamp_point(r, work.listener.minimum, work.listener.maximum);
            clamp_point(s, box.minimum, box.maximum);
            ++pushes;
            moved = 1;
        }
        if (!met) return -1;
        if (moved == 1) {
            for (int c = 0; c < 3; ++c) vector[3 * i + c] = s[c];
        }
    }
    return moved;
}

int enforce_stereo_ratio(room_configuration& work, float vector[], int32_t& random_seed) {
    const float ratio_min = work.constraints.stereo_ratio_min;
    const float ratio_max = work.constraints.stereo_ratio_max;
    float& speaker_x = vector[0];
    float& speaker_y = vector[1];
    float& listener_x = vector[listener_element(work, 0)];
    int moved = 0;
    for (int attempt = 0; attempt < max_stereo_adjustments; ++attempt) {
        const float ratio = stereo_ratio(work, vector);
        const float u = uniform_random(random_seed);
        if (ratio < ratio_min || std::isnan(ratio)) {
            // Listener too close for the spread: loudspeaker to the front, listener back, or
            // loudspeaker towards the centre line.
            if (u < first_third)
                speaker_x *= step_down;
            else if (u < second_third)
                listener_x *= step_up;
            else
                speaker_y *= step_up;
        } else if (ratio > ratio_max) {
            if (u < first_third)
                speaker_x *= step_up;
            else if (u < second_third)
                listener_x *= step_down;
            else
                speaker_y *= step_down;
        } else {
            return moved;
        }
        moved = 1;
        clamp_to_limits(work, vector);
    }
    return -1;
}

int settle_constraints(room_configuration& work, float vector[], int32_t& random_seed) {
    const bool distance_on = work.constraints.min_distance_enabled == 1;
    const bool stereo_on = work.constraints.stereo_enabled == 1;
    int a = 1;  // both start as "changed"
    int b = 1;
    for (int pass = 0; a != 0 || b != 0; ++pass) {
        // The two constraints can undo each other's moves for ever; at the bound the one that
        // still moved in the last pass is the one that cannot be met.
        if (pass == max_settle_passes) return a != 0 ? run_min_distance_failed : run_stereo_failed;
        clamp_to_limits(work, vector);
        a = distance_on ? enforce_minimum_distance(work, vector, random_seed) : 0;
        if (a == -1) return run_min_distance_failed;
        b = stereo_on ? enforce_stereo_ratio(work, vector, random_seed) : 0;
        if (b == -1) return run_stereo_failed;
    }
    return 0;
}

int check_source(const room_configuration& work, const float source[3], const float listener[3]) {
    int axis = 0;
    return checked_source(work, source, listener, axis);
}

int check_source(const room_configuration& work, int k, const float source[3], const float listener[3],
                 source_check_failure& failure) {
    int axis = 0;
    const int code = checked_source(work, source, listener, axis);
    if (code != 0) {
        failure.code = code;
        failure.source = k;
        failure.axis = axis;
        for (int c = 0; c < 3; ++c) {
            failure.position[c] = source[c];
            failure.listener[c] = listener[c];
        }
    }
    return code;
}

int check_source_at_seat(int k, const float source[3], int seat, const float position[3],
                         source_check_failure& failure) {
    if (!(distance(source, position) < listener_clearance_m)) return 0;
    failure.code = run_source_on_listener;
    failure.source = k;
    failure.axis = 0;
    failure.seat = seat;
    for (int c = 0; c < 3; ++c) {
        failure.position[c] = source[c];
        failure.listener[c] = position[c];
    }
    return run_source_on_listener;
}

}  // namespace tessaly
