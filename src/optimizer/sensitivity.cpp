#include "optimizer/sensitivity.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "optimizer/placing.h"
#include "optimizer/positions.h"
#include "optimizer/run_state_codes.h"
#include "optimizer/single_evaluation.h"

namespace tessaly {

namespace {

// The engine the perturbed arrangements are scored on. Its results are its own and nobody
// else reads them while the table is made, so it takes no locks.
struct scoring_engine {
    shared_run shared;
    engine e{shared};
    room_configuration record{};
};

struct scored {
    int32_t code;  // 0, or the evaluation's failure code
    float error;
    bool adjusted;
};

// Scored as one arrangement on its own is scored, from the repeatable seed; the constraints
// may move it, which the comparison with the arrangement sent tells.
scored score(scoring_engine& s, const float vector[], int n) {
    float settled[max_vector];
    std::copy(vector, vector + n, settled);
    float error = 0.0f;
    const int code = evaluate_single_arrangement(s.e, s.record, error, settled, n);
    return {code < 0 ? code : 0, error, !std::equal(vector, vector + n, settled)};
}

// A row's moves, the worst kept; a failure is worse than any error and ends the comparison.
void add_to_row(sensitivity_row& row, const scored& s) {
    row.adjusted = row.adjusted || s.adjusted;
    if (row.code != 0) return;
    if (s.code != 0) {
        row.code = s.code;
        return;
    }
    row.error = std::max(row.error, s.error);
}

sensitivity_row empty_row(int point, int axis, float radius_m) {
    return {point, axis, radius_m, 0, -std::numeric_limits<float>::infinity(), 0.0f, false};
}

// Along an axis whose interval inside the room holds one point (a box of zero extent, or
// both limits tied to the listener) the element cannot move on its own.
bool can_move(const room_configuration& work, const float arrangement[], int point, int axis) {
    const axis_limits box = limits_of(work, arrangement, point, axis);
    return std::max(box.minimum, 0.0f) < std::min(box.maximum, work.room_dimensions[axis]);
}

// The arrangement with `point` sent by `offset_m`, each coordinate held in its box and the
// room as placing by hand holds it: a listener move carries the loudspeaker coordinates tied
// to it along, so that the constraints see only the perturbation.
void perturbed(const room_configuration& work, const float arrangement[], int n, int point, const float offset_m[3],
               float out[]) {
    std::copy(arrangement, arrangement + n, out);
    const int element = point == work.independent_count ? 0 : point + 1;
    for (int c = 0; c < 3; ++c)
        if (offset_m[c] != 0.0f) place_coordinate(work, out, element, c, arrangement[3 * point + c] + offset_m[c]);
}

struct element_context {
    scoring_engine& s;
    const float* arrangement;
    int n;
    int point;
    bool movable[3];
};

sensitivity_row axis_row(const element_context& x, int axis, float radius_m) {
    sensitivity_row row = empty_row(x.point, axis, radius_m);
    float vector[max_vector];
    for (const float sign : {1.0f, -1.0f}) {
        float offset[3] = {0.0f, 0.0f, 0.0f};
        offset[axis] = sign * radius_m;
        perturbed(x.s.e.work, x.arrangement, x.n, x.point, offset, vector);
        add_to_row(row, score(x.s, vector, x.n));
    }
    return row;
}

// The unit vectors towards the faces, edges and corners of a cube about the element.
struct direction_table {
    float unit[sensitivity_direction_count][3];
};

direction_table make_directions() {
    direction_table t{};
    int k = 0;
    for (int a = -1; a <= 1; ++a)
        for (int b = -1; b <= 1; ++b)
            for (int c = -1; c <= 1; ++c) {
                if (a == 0 && b == 0 && c == 0) continue;
                const float d[3] = {static_cast<float>(a), static_cast<float>(b), static_cast<float>(c)};
                const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
                for (int j = 0; j < 3; ++j) t.unit[k][j] = d[j] / length;
                ++k;
            }
    return t;
}

sensitivity_row neighbourhood_row(const element_context& x, float radius_m) {
    static const direction_table directions = make_directions();
    sensitivity_row row = empty_row(x.point, sensitivity_any_axis, radius_m);
    // A direction that leans along an axis the element cannot move is left out, so that every
    // move tried is one of the full radius; clamping to the box can still make two moves meet,
    // and each perturbed arrangement is scored once.
    float seen[sensitivity_direction_count][max_vector];
    int seen_count = 0;
    for (const auto& unit : directions.unit) {
        bool allowed = true;
        for (int c = 0; c < 3; ++c) allowed = allowed && (x.movable[c] || unit[c] == 0.0f);
        if (!allowed) continue;
        float offset[3];
        for (int c = 0; c < 3; ++c) offset[c] = radius_m * unit[c];
        float* vector = seen[seen_count];
        perturbed(x.s.e.work, x.arrangement, x.n, x.point, offset, vector);
        const bool repeated = std::any_of(seen, seen + seen_count,
                                          [&](const float* other) { return std::equal(vector, vector + x.n, other); });
        if (repeated) continue;
        ++seen_count;
        add_to_row(row, score(x.s, vector, x.n));
    }
    return row;
}

void add_element_rows(scoring_engine& s, const float arrangement[], int n, int point, sensitivity_table& table) {
    element_context x{s, arrangement, n, point, {}};
    bool any = false;
    for (int c = 0; c < 3; ++c) {
        x.movable[c] = can_move(s.e.work, arrangement, point, c);
        any = any || x.movable[c];
    }
    for (int c = 0; c < 3; ++c) {
        if (!x.movable[c]) continue;
        for (const float r : sensitivity_radii_m)
            table.rows[static_cast<std::size_t>(table.count++)] = axis_row(x, c, r);
    }
    if (!any) return;
    for (const float r : sensitivity_radii_m)
        table.rows[static_cast<std::size_t>(table.count++)] = neighbourhood_row(x, r);
}

}  // namespace

int compute_sensitivity(const engine& from, const float arrangement[], sensitivity_table& table) {
    table.count = 0;
    table.optimum_error = 0.0f;
    // Made once for the whole table: no evaluation after this allocates.
    auto s = std::make_unique<scoring_engine>();
    if (const int prepared = prepare_engine_copy(from, s->e); prepared < 0) return prepared;
    const int n = vector_length(s->e.work);
    const scored optimum = score(*s, arrangement, n);
    if (optimum.code != 0) return optimum.code;
    table.optimum_error = optimum.error;
    for (int point = 0; point <= s->e.work.independent_count; ++point)
        add_element_rows(*s, arrangement, n, point, table);
    for (int k = 0; k < table.count; ++k) {
        sensitivity_row& row = table.rows[static_cast<std::size_t>(k)];
        if (row.code == 0) row.change_percent = 100.0f * (row.error - table.optimum_error) / table.optimum_error;
    }
    return 0;
}

const char* sensitivity_failure_text(int32_t code) {
    switch (code) {
        case run_stereo_failed:
            return "the stereo ratio constraint cannot be met";
        case run_min_distance_failed:
            return "the minimum distance constraint cannot be met";
        case run_source_outside_room:
            return "a source is within 1 mm of a room boundary";
        case run_source_on_listener:
            return "a source is within 1 mm of the listener or a seat";
        case run_error_not_finite:
            return "the error parameter is not a number";
        default:
            return "";
    }
}

}  // namespace tessaly
