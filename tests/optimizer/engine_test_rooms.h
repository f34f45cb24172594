// Small hand-built configurations for the position, constraint and evaluation tests, so that
// each test states the room it works in.
#pragma once

#include "config/configuration.h"

namespace tessaly::testing {

inline void set_box(float minimum[3], float maximum[3], float x0, float x1, float y0, float y1, float z0, float z1) {
    minimum[0] = x0;
    maximum[0] = x1;
    minimum[1] = y0;
    maximum[1] = y1;
    minimum[2] = z0;
    maximum[2] = z1;
}

// The default stereo pair: one independent loudspeaker and its mirror image across the
// width, in the 5.791 x 4.267 x 3.048 m room.
inline room_configuration stereo_pair_room() {
    room_configuration c{};
    c.room_dimensions[0] = 5.791f;
    c.room_dimensions[1] = 4.267f;
    c.room_dimensions[2] = 3.048f;
    set_box(c.listener.minimum, c.listener.maximum, 2.438f, 4.267f, 2.1335f, 2.1335f, 1.140f, 1.140f);
    c.independent_count = 1;
    set_box(c.independent[0].minimum, c.independent[0].maximum, 0.914f, 1.829f, 0.610f, 1.219f, 0.305f, 0.305f);
    c.dependent_count = 1;
    c.dependent[0].controlling_driver = 1;
    c.dependent[0].mode_flags = mirror_y;
    c.constraints.min_distance_enabled = 1;
    c.constraints.min_distance = 0.6096f;
    c.constraints.stereo_enabled = 1;
    c.constraints.stereo_ratio_min = 0.88f;
    c.constraints.stereo_ratio_max = 1.33f;
    return c;
}

// A room with no constraints switched on and wide boxes, for tests of a single rule.
inline room_configuration open_room(float length, float width, float height) {
    room_configuration c{};
    c.room_dimensions[0] = length;
    c.room_dimensions[1] = width;
    c.room_dimensions[2] = height;
    set_box(c.listener.minimum, c.listener.maximum, 0.01f, length - 0.01f, 0.01f, width - 0.01f, 0.01f, height - 0.01f);
    c.independent_count = 1;
    set_box(c.independent[0].minimum, c.independent[0].maximum, 0.01f, length - 0.01f, 0.01f, width - 0.01f, 0.01f,
            height - 0.01f);
    return c;
}

}  // namespace tessaly::testing
