/*
 * Words a recorded source failure for the user. source_failure_text first turns away records it
 * cannot use, then joins label and name and chooses the sentence by code, seat and coordinate. The
 * label and the name split k at independent_count in the same way, so both speak of the same
 * source.
 */
#include "optimizer/source_failure.h"

#include <cmath>
#include <cstdio>

#include "optimizer/positions.h"
#include "optimizer/run_state_codes.h"

namespace tessaly {

namespace {

// The boundary at coordinate 0 and the one at the room dimension, per axis.
constexpr const char* near_boundary[3] = {"front wall", "left wall", "floor"};
constexpr const char* far_boundary[3] = {"rear wall", "right wall", "ceiling"};
constexpr const char* axis_name[3] = {"x", "y", "z"};

// Six significant digits: enough to tell 0.0005 from 0.001, the clearance the check allows.
std::string metres(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6g", static_cast<double>(v));
    return buffer;
}

std::string point_text(const float p[3]) {
    return "(" + metres(p[0]) + ", " + metres(p[1]) + ", " + metres(p[2]) + ") m";
}

}  // namespace

std::string source_label(const room_configuration& record, int k) {
    const bool independent = k < record.independent_count;
    // Dependent loudspeakers are numbered from 1 again: with two independent ones, k = 2 gives
    // DLS1.
    const int number = independent ? k + 1 : k - record.independent_count + 1;
    return (independent ? "ILS" : "DLS") + std::to_string(number);
}

std::string source_name(const room_configuration& record, const speaker_name_list& names, int k) {
    const bool independent = k < record.independent_count;
    const int32_t index =
        independent ? record.independent[k].name_index : record.dependent[k - record.independent_count].name_index;
    // Entry 0 is never read as a name; an index must lie below both the array's size and the
    // number of names filled in.
    if (index <= 0 || index >= max_names || index >= names.speaker_name_count) return {};
    const char* text = names.speaker_names[index];
    // The length is bounded because a name may fill all its bytes with no terminating zero.
    std::size_t length = 0;
    while (length < static_cast<std::size_t>(name_bytes) && text[length] != '\0') ++length;
    return std::string(text, length);
}

std::string source_failure_text(const room_configuration& record, const speaker_name_list& names,
                                const source_check_failure& f) {
    const bool known = f.code == run_source_outside_room || f.code == run_source_on_listener;
    // These tests must come before source and axis are used as array indexes.
    if (!known || f.source < 0 || f.source >= source_count(record) || f.axis < 0 || f.axis > 2) return {};
    std::string who = source_label(record, f.source);
    const std::string name = source_name(record, names, f.source);
    if (!name.empty()) who += " (" + name + ")";

    if (f.code == run_source_on_listener && f.seat > 0)
        return "Loudspeaker " + who + " is at seat " + std::to_string(f.seat) + ": at " + point_text(f.position) +
               ", within 1 mm of the seat at " + point_text(f.listener);
    if (f.code == run_source_on_listener)
        return who + " at " + point_text(f.position) + " is within 1 mm of the listener at " + point_text(f.listener);
    const int c = f.axis;
    const float v = f.position[c];
    // Every comparison with a NaN is false, so without this line the text would claim the source
    // is within 1 mm of the far boundary.
    if (std::isnan(v)) return who + " cannot be placed: its " + axis_name[c] + " coordinate is not a number";
    const float size = record.room_dimensions[c];
    // The nearer half of the room picks the boundary. With size 4 on the x axis, 3.9995 gives
    // "within 1 mm of the rear wall (x = 4 m)", and -0.2 gives "outside the room, beyond the front
    // wall (x = 0 m)".
    const bool near = v < 0.5f * size;
    const std::string boundary = std::string(near ? near_boundary[c] : far_boundary[c]) + " (" + axis_name[c] + " = " +
                                 metres(near ? 0.0f : size) + " m)";
    const bool beyond = near ? v < 0.0f : v > size;
    return who + " at " + point_text(f.position) +
           (beyond ? " is outside the room, beyond the " : " is within 1 mm of the ") + boundary;
}

}  // namespace tessaly
