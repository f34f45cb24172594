// Which source a failed source check found, and where: a small fixed record the evaluation
// fills without allocating, put into words only once the run has ended.
#pragma once

#include <cstdint>
#include <string>

#include "config/configuration.h"

namespace tessaly {

struct source_check_failure {
    int32_t code = 0;    // run_source_outside_room or run_source_on_listener; 0 none recorded
    int32_t source = 0;  // 0-based, independent loudspeakers first
    int32_t axis = 0;    // outside the room: the first axis found outside, x y z as 0 1 2
    float position[3]{};
    float listener[3]{};  // or the seat's position, when `seat` names one
    int32_t seat = 0;     // the seat met, numbered from 1; 0 the listener
};

// "ILS2", "DLS1": source k (0-based, independent loudspeakers first) by kind and number.
std::string source_label(const room_configuration& record, int k);
// The name the record gives source k in the name list; empty for an unnamed loudspeaker or
// a name index outside the list.
std::string source_name(const room_configuration& record, const speaker_name_list& names, int k);

// One line: which source, where, and which boundary it reached or that it met the listener,
// e.g. "DLS1 (Centre) at (0.5, 0.0005, 1.2) m is within 1 mm of the left wall (y = 0)", or
// for a seat "Loudspeaker ILS1 (Left) is at seat 2: at (1, 2, 1.2) m, within 1 mm of the
// seat at (1, 2, 1.2) m".
// Empty when nothing is recorded or the source is not one of the record's.
std::string source_failure_text(const room_configuration& record, const speaker_name_list& names,
                                const source_check_failure& failure);

}  // namespace tessaly
