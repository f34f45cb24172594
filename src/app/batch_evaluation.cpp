/*
 * Checks a typed arrangement of loudspeakers and listener against the room and each point's box,
 * and words what the constraints changed in it. Both entry points read flat vectors of x, y, z
 * triples with the listener last, so each must hold 3 * (independent_count + 1) floats. The check
 * returns the text of the first refusal, or an empty string when every point fits. The report
 * compares the typed vector with the settled one.
 */
#include "app/batch_evaluation.h"

#include "optimizer/positions.h"
#include "optimizer/source_failure.h"

namespace tessaly {

namespace {

constexpr const char* axis_name[3] = {"x", "y", "z"};

// Point p of the vector: 0-based loudspeakers, then the listener at independent_count.
std::string point_label(const room_configuration& work, const source_names& labels, int p) {
    if (p == work.independent_count) return "the listener";
    std::string label = source_label(labels.record, p);
    const std::string name = source_name(labels.record, labels.names, p);
    return name.empty() ? label : label + " (" + name + ")";
}

std::string point_text(const float p[3]) {
    return "(" + json_number(p[0]) + ", " + json_number(p[1]) + ", " + json_number(p[2]) + ") m";
}

std::string refusal(const std::string& who, int c, float v, const char* where, float lo, float hi,
                    const std::string& note) {
    return "--evaluate: " + who + ": " + axis_name[c] + " = " + json_number(v) + " m lies outside " + where + " (" +
           axis_name[c] + " from " + json_number(lo) + " to " + json_number(hi) + " m" + note + ")";
}

std::string point_outside(const room_configuration& work, const source_names& labels, const float vector[], int p) {
    for (int c = 0; c < 3; ++c) {
        const float v = vector[3 * p + c];
        const std::string who = point_label(work, labels, p);
        // The negated test also refuses a NaN, which the box test below would let through because
        // both of its comparisons are false for NaN.
        if (!(v >= 0.0f && v <= work.room_dimensions[c]))
            return refusal(who, c, v, "the room", 0.0f, work.room_dimensions[c], "");
        // The whole vector is passed because a box can be tied to the listener's coordinate.
        const axis_limits box = limits_of(work, vector, p, c);
        // The clamp's own comparisons: a value it would leave alone is accepted.
        if (v < box.minimum || v > box.maximum) {
            std::string note;
            if (box.tied) note = std::string(", tied to the listener's ") + axis_name[c];
            // With minimum 2 and maximum 1 every value is below 2 or above 1, so no coordinate
            // could pass.
            if (box.minimum > box.maximum) note += ": a box that holds no point";
            return refusal(who, c, v, "its box", box.minimum, box.maximum, note);
        }
    }
    return {};
}

// The constraints that ran, as the subject of the move lines.
std::string constraints_named(const room_configuration& work) {
    const bool distance = work.constraints.min_distance_enabled == 1;
    const bool stereo = work.constraints.stereo_enabled == 1;
    if (distance && stereo) return "the minimum distance and stereo ratio constraints";
    if (distance) return "the minimum distance constraint";
    if (stereo) return "the stereo ratio constraint";
    return "the constraints";
}

}  // namespace

std::string arrangement_outside_limits(const room_configuration& work, const source_names& labels,
                                       const float vector[]) {
    // The listener goes first: boxes can be tied to it, so its own error is reported before any
    // loudspeaker's.
    std::string problem = point_outside(work, labels, vector, work.independent_count);
    for (int p = 0; p < work.independent_count && problem.empty(); ++p)
        problem = point_outside(work, labels, vector, p);
    return problem;
}

std::vector<std::string> arrangement_moves(const room_configuration& work, const source_names& labels,
                                           const float typed[], const float settled[]) {
    std::vector<std::string> lines;
    // The bound is inclusive to take in the listener: with two loudspeakers, p = 2 reads floats 6
    // to 8.
    for (int p = 0; p <= work.independent_count; ++p) {
        const float* from = typed + 3 * p;
        const float* to = settled + 3 * p;
        // Exact comparison, without tolerance: a change in any coordinate gives a line.
        if (from[0] == to[0] && from[1] == to[1] && from[2] == to[2]) continue;
        lines.push_back("--evaluate: " + constraints_named(work) + " moved " + point_label(work, labels, p) + " from " +
                        point_text(from) + " to " + point_text(to));
    }
    return lines;
}

}  // namespace tessaly
