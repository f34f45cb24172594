/*
 * Keeps hand-placed coordinates within their limits and tells the caller which limit stopped them.
 * Writes to the vector go through hold, which gets the current ends from interval_of and clamps
 * the wanted value. Tied ends are read from the listener's coordinates in that same vector, so the
 * listener has to be placed before the loudspeakers are held.
 */
#include "optimizer/placing.h"

#include "optimizer/positions.h"

namespace tessaly {

namespace {

// The interval a coordinate may take, and what sets each end: the box (or the listener, for a
// tied end) where it lies inside the room, else the room's wall.
struct held_interval {
    float minimum, maximum;
    placing_limit_kind minimum_kind, maximum_kind;
};

held_interval interval_of(const room_configuration& work, const float vector[], int point, int axis) {
    const axis_limits box = limits_of(work, vector, point, axis);
    const bool loudspeaker = point != work.independent_count;
    const int32_t rule = loudspeaker ? work.independent[point].constrain_to_listener[axis] : constrain_none;
    const placing_limit_kind low_kind = rule % 2 == 1 ? placing_limit_kind::listener : placing_limit_kind::box;
    const placing_limit_kind high_kind =
        rule >= constrain_maximum ? placing_limit_kind::listener : placing_limit_kind::box;
    held_interval h{box.minimum, box.maximum, low_kind, high_kind};
    // The negated comparison also replaces a NaN limit, which a plain less-than test would let
    // through. A limit exactly on the wall keeps its own kind.
    if (!(h.minimum >= 0.0f)) {
        h.minimum = 0.0f;
        h.minimum_kind = placing_limit_kind::room;
    }
    const float wall = work.room_dimensions[axis];
    if (!(h.maximum <= wall)) {
        h.maximum = wall;
        h.maximum_kind = placing_limit_kind::room;
    }
    return h;
}

// The maximum is applied last, as the run's clamp does: an interval that holds no point yields
// its maximum.
placing_limit hold(const room_configuration& work, float vector[], int element, int axis, float wanted) {
    const int point = placing_point(work, element);
    const held_interval h = interval_of(work, vector, point, axis);
    placing_limit met;
    met.element = element;
    met.axis = axis;
    float v = wanted;
    if (v < h.minimum) {
        v = h.minimum;
        met.kind = h.minimum_kind;
    }
    if (v > h.maximum) {
        v = h.maximum;
        met.kind = h.maximum_kind;
        met.at_maximum = true;
    }
    met.value_m = v;
    vector[3 * point + axis] = v;
    return met;
}

}  // namespace

void placing_start_arrangement(const room_configuration& work, float vector[]) {
    for (int element = 0; element < placing_element_count(work); ++element) {
        for (int axis = 0; axis < 3; ++axis) {
            const held_interval h = interval_of(work, vector, placing_point(work, element), axis);
            // Ends of 1.0 and 3.0 give 2.0. Holding the midpoint matters when the interval is
            // empty: minimum 3.0 and maximum 2.0 give 2.5, which is held to 2.0.
            hold(work, vector, element, axis, 0.5f * (h.minimum + h.maximum));
        }
    }
}

placing_limit place_coordinate(const room_configuration& work, float vector[], int element, int axis, float wanted_m) {
    const placing_limit met = hold(work, vector, element, axis, wanted_m);
    if (element == 0) {
        // Ties work axis by axis, so the other two axes need no second look. With a tied minimum,
        // moving the listener from 2.0 to 2.5 pushes a loudspeaker at 2.2 to 2.5; moving the
        // listener back leaves it there.
        for (int loudspeaker = 1; loudspeaker < placing_element_count(work); ++loudspeaker)
            hold(work, vector, loudspeaker, axis, vector[3 * (loudspeaker - 1) + axis]);
    }
    return met;
}

placing_limit move_coordinate(const room_configuration& work, float vector[], int element, int axis, float step_m) {
    const float from = vector[3 * placing_point(work, element) + axis];
    return place_coordinate(work, vector, element, axis, from + step_m);
}

}  // namespace tessaly
