// The parameter vector the search varies: x, y, z of each independent loudspeaker, then the
// listener's. Decoding it gives every source's position, polarity and level.
#pragma once

#include "config/configuration.h"

namespace tessaly {

// Elements of the vector (0-based): loudspeaker i (0-based) axis c at 3*i + c, the
// listener's axis c at 3*n + c.
inline int vector_length(const room_configuration& c) { return 3 * (c.independent_count + 1); }
inline int listener_element(const room_configuration& c, int axis) { return 3 * c.independent_count + axis; }

// Forces the vector into the working limits in place; the constrain-to-listener rule writes
// the listener's coordinate into the working limits, where it persists.
void clamp_to_limits(room_configuration& work, float vector[]);

// The interval the clamp holds coordinate `axis` of point `point` in (0-based loudspeakers,
// then the listener at independent_count), with a tied limit read from the listener's
// coordinate in `vector`; the working limits are not written. `tied` tells whether a limit is
// the listener's. An empty interval (minimum above maximum) is returned as it is.
struct axis_limits {
    float minimum;
    float maximum;
    bool tied;
};
axis_limits limits_of(const room_configuration& work, const float vector[], int point, int axis);

struct placed_source {
    float position[3];
    int polarity;  // +1, or -1 when 180 degrees out of phase
    float level_db;
};

// Source k (0-based: independent loudspeakers first, then dependent ones).
placed_source place_source(const room_configuration& work, int k, const float vector[], const float listener[3]);

inline int source_count(const room_configuration& c) { return c.independent_count + c.dependent_count; }

}  // namespace tessaly
