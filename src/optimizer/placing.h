// Placing by hand: the arrangement the user moves, element by element, held inside each
// element's box and the room as a run holds its trial points, the listener-tied limits set
// from the placed listener. No window here: the shell turns mouse and keys into these moves.
#pragma once

#include "config/configuration.h"

namespace tessaly {

// The user's steps, metres: 1 cm, and 10 cm with Shift, in either unit of display.
constexpr float placing_step_m = 0.01f;
constexpr float placing_large_step_m = 0.1f;

// The elements in the order Tab visits them: 0 the listener, then ILS1, ILS2, ...
inline int placing_element_count(const room_configuration& work) { return work.independent_count + 1; }
// The element's point in the vector: 0-based loudspeakers, the listener at independent_count.
inline int placing_point(const room_configuration& work, int element) {
    return element == 0 ? work.independent_count : element - 1;
}

// What stopped a coordinate short of where it was sent.
enum class placing_limit_kind { none, room, box, listener };

struct placing_limit {
    placing_limit_kind kind = placing_limit_kind::none;
    int element = 0;
    int axis = 0;
    bool at_maximum = false;
    float value_m = 0.0f;  // where the coordinate stopped
};

// The middle of every box, the listener first; a loudspeaker's listener-tied limits are then
// set from that listener, as a run sets them for its first vertex.
void placing_start_arrangement(const room_configuration& work, float vector[]);

// Sends coordinate `axis` of `element` to `wanted_m`, held inside the element's box (its tied
// limits read from the listener in `vector`) and the room. After a listener move every
// loudspeaker is held again, so that a tied limit moves it with the listener. Returns the limit
// the element met, kind none when the coordinate reached `wanted_m`.
placing_limit place_coordinate(const room_configuration& work, float vector[], int element, int axis, float wanted_m);

// The same by `step_m` from where the coordinate is.
placing_limit move_coordinate(const room_configuration& work, float vector[], int element, int axis, float step_m);

}  // namespace tessaly
