#include "define/wizards.h"

#include <algorithm>

#include "define/define_state.h"

namespace tessaly {

namespace {

// The layouts are laid out in feet; the foot is held as a 32-bit real so that every figure
// below is the single-precision product the saved configurations have always carried.
constexpr float foot_m = 0.3048f;

// Listener: from a foot in front of the room's middle to six feet before the rear wall, on
// the centre line, ears at a seated height.
constexpr float listener_front_setback_m = 1.0f * foot_m;  // in front of the half length
constexpr float listener_rear_setback_m = 6.0f * foot_m;   // from the rear wall
constexpr float listener_ear_height_m = 1.14f;
// Five matched loudspeakers: the listener within two feet of the room's middle, and never
// nearer than a metre to the front or the rear wall.
constexpr float surround_listener_half_range_m = 2.0f * foot_m;
constexpr float surround_listener_wall_clearance_m = 1.0f;
// A rear loudspeaker mirrored about the listener keeps this much from the rear wall.
constexpr float rear_loudspeaker_clearance_m = 0.25f;

// Front loudspeaker (independent loudspeaker 1) of the stereo layouts.
constexpr float front_x_min_m = 2.0f * foot_m;
constexpr float front_x_max_m = 6.0f * foot_m;
constexpr float front_y_min_m = 1.5f * foot_m;         // from the side wall
constexpr float front_y_centre_gap_m = 3.5f * foot_m;  // kept clear either side of the centre line
constexpr float front_z_min_m = 1.0f * foot_m;
constexpr float front_z_max_m = 2.0f * foot_m;

// Dipole surround on the side wall: a third of a foot from it, six to eight feet up, but
// always a foot below the ceiling.
constexpr float surround_y_m = foot_m / 3.0f;
constexpr float surround_z_min_m = 6.0f * foot_m;
constexpr float surround_z_max_m = 8.0f * foot_m;
constexpr float surround_ceiling_clearance_m = 1.0f * foot_m;

// Subwoofer: anywhere a foot and a half from every boundary, no higher than three feet.
constexpr float subwoofer_clearance_m = 1.5f * foot_m;
constexpr float subwoofer_z_max_m = 3.0f * foot_m;

// Constraints the wizards set: two feet from the listener to every loudspeaker, and the
// usual stereo distance ratios for the front pair.
constexpr float wizard_min_distance_m = 2.0f * foot_m;
constexpr float wizard_stereo_ratio_min = 0.88f;
constexpr float wizard_stereo_ratio_max = 1.33f;

// The woofer dialog refuses more than five woofers per cabinet: two cabinets of five are
// independent loudspeaker 1 and nine dependent ones, within the ten dependent entries.
constexpr int32_t max_woofers_per_cabinet = 5;
// The top woofer's centre keeps a centimetre below the ceiling, as a loudspeaker's own box
// keeps off every wall; the search itself refuses a source within a millimetre of one.
constexpr float woofer_ceiling_clearance_m = 0.01f;

// Reserved entries of the name list, by role (the left side is the side wall at y = 0).
constexpr int32_t name_left_main = 1;
constexpr int32_t name_right_main = 2;
constexpr int32_t name_centre = 3;
constexpr int32_t name_left_surround = 4;
constexpr int32_t name_right_surround = 5;
constexpr int32_t name_left_rear = 6;
constexpr int32_t name_right_rear = 7;
constexpr int32_t name_subwoofer = 8;

// Independent loudspeakers, by number from 1, that dependent ones follow.
constexpr int32_t front_loudspeaker = 1;
constexpr int32_t surround_loudspeaker = 2;

constexpr int32_t enabled = 1;
constexpr int32_t disabled = 0;

constexpr int axis_x = 0, axis_y = 1, axis_z = 2;

const char* const axis_letters[3] = {"x", "y", "z"};

// Also true for a NaN limit, which holds no position either.
bool empty_range(float minimum, float maximum) { return !(minimum <= maximum); }

std::string empty_text(const std::string& owner, int axis) {
    return owner + " limits have their minimum above their maximum (" + axis_letters[axis] + ")";
}

void set_dependent(dependent_driver& d, int32_t controlling, float z_displacement_m, int32_t flags) {
    d.controlling_driver = controlling;
    d.displacement[axis_x] = 0.0f;
    d.displacement[axis_y] = 0.0f;
    d.displacement[axis_z] = z_displacement_m;
    d.mode_flags = flags;
}

void clear_constraints_to_listener(independent_driver& ils) {
    for (int32_t& c : ils.constrain_to_listener) c = constrain_none;
}

// Listener on the centre line at ear height, along x from a foot in front of the middle to
// six feet before the rear wall.
void place_stereo_listener(configuration_staging& s) {
    const float length_m = s.room_dimensions[axis_x];
    const float half_width_m = s.room_dimensions[axis_y] * 0.5f;
    s.listener.minimum[axis_x] = length_m * 0.5f - listener_front_setback_m;
    s.listener.maximum[axis_x] = length_m - listener_rear_setback_m;
    s.listener.minimum[axis_y] = half_width_m;
    s.listener.maximum[axis_y] = half_width_m;
    s.listener.minimum[axis_z] = listener_ear_height_m;
    s.listener.maximum[axis_z] = listener_ear_height_m;
}

// The metre from the front wall is imposed first and the one from the rear wall last, so in
// a room shorter than two metres the rear wall wins.
float keep_from_end_walls(float x_m, float length_m) {
    if (x_m <= surround_listener_wall_clearance_m) x_m = surround_listener_wall_clearance_m;
    if (length_m - surround_listener_wall_clearance_m <= x_m) x_m = length_m - surround_listener_wall_clearance_m;
    return x_m;
}

}  // namespace

void commit_staging(const wizard_target& t) {
    apply_staging(t.staging, t.record);
    copy_configuration_to_engine(t.record, t.engine_copy);
}

void stereo_base(const wizard_target& t, int32_t choice) {
    configuration_staging& s = t.staging;
    s.independent_count = 1;
    s.dependent_count = 1;

    place_stereo_listener(s);
    if (choice == wizard_five_matched) {
        const float length_m = s.room_dimensions[axis_x];
        const float half_length_m = length_m * 0.5f;
        s.listener.minimum[axis_x] = keep_from_end_walls(half_length_m - surround_listener_half_range_m, length_m);
        s.listener.maximum[axis_x] = keep_from_end_walls(half_length_m + surround_listener_half_range_m, length_m);
    }

    independent_driver& front = s.independent[0];
    front.minimum[axis_x] = front_x_min_m;
    front.maximum[axis_x] = front_x_max_m;
    front.minimum[axis_y] = front_y_min_m;
    front.maximum[axis_y] = s.room_dimensions[axis_y] * 0.5f - front_y_centre_gap_m;
    front.minimum[axis_z] = front_z_min_m;
    front.maximum[axis_z] = front_z_max_m;
    clear_constraints_to_listener(front);

    // The right loudspeaker is the left one's image across the room's centre line.
    set_dependent(s.dependent[0], front_loudspeaker, 0.0f, mirror_y);

    t.record.independent[0].name_index = name_left_main;
    t.record.dependent[0].name_index = name_right_main;

    const constraint_settings constraints{enabled, wizard_min_distance_m, enabled, wizard_stereo_ratio_min,
                                          wizard_stereo_ratio_max};
    t.record.constraints = constraints;
    t.engine_copy.constraints = constraints;

    commit_staging(t);
}

void woofer_arrays(const wizard_target& t, int32_t woofers_per_cabinet, float woofer_spacing_m) {
    // Independent loudspeaker 1 is the lowest woofer of the left cabinet; the others stack
    // above it, and the right cabinet mirrors the whole stack across the centre line. The
    // count is held to what the dependent table can take.
    const int32_t n = std::clamp(woofers_per_cabinet, int32_t{1}, max_woofers_per_cabinet);
    configuration_staging& s = t.staging;
    s.dependent_count = 2 * n - 1;

    for (int32_t k = 1; k <= n - 1; ++k) {
        set_dependent(s.dependent[k - 1], front_loudspeaker, static_cast<float>(k) * woofer_spacing_m, displaced);
        t.record.dependent[k - 1].name_index = name_left_main;
    }
    for (int32_t i = 0; i <= n - 1; ++i) {
        set_dependent(s.dependent[n + i - 1], front_loudspeaker, static_cast<float>(i) * woofer_spacing_m,
                      displaced | mirror_y);
        t.record.dependent[n + i - 1].name_index = name_right_main;
    }
    // The lowest right woofer has no displacement, only the mirror image.
    s.dependent[n - 1].mode_flags = mirror_y;

    commit_staging(t);
}

void centre_speaker(const wizard_target& t) {
    configuration_staging& s = t.staging;
    s.dependent_count = 2;
    // On the centre line in front of the listener, as far from the listener as the left
    // loudspeaker; only its z displacement (0) is used.
    set_dependent(s.dependent[1], front_loudspeaker, 0.0f, centre_front | displaced);
    t.record.dependent[1].name_index = name_centre;
    commit_staging(t);
}

void five_matched(const wizard_target& t) {
    configuration_staging& s = t.staging;
    s.dependent_count = 4;
    set_dependent(s.dependent[2], front_loudspeaker, 0.0f, mirror_x | mirror_about_listener);
    set_dependent(s.dependent[3], front_loudspeaker, 0.0f, mirror_x | mirror_y | mirror_about_listener);
    t.record.dependent[2].name_index = name_left_rear;
    t.record.dependent[3].name_index = name_right_rear;

    // A rear loudspeaker mirrored about the listener lies at 2 x_listener - x_front; with the
    // listener at its farthest and the front loudspeaker at its nearest to the front wall it
    // must still clear the rear wall.
    const float length_m = s.room_dimensions[axis_x];
    const float front_x_min = s.independent[0].minimum[axis_x];
    const float rear_x_m = 2.0f * s.listener.maximum[axis_x] - front_x_min;
    if (rear_x_m > length_m - rear_loudspeaker_clearance_m)
        s.listener.maximum[axis_x] = (length_m - rear_loudspeaker_clearance_m + front_x_min) * 0.5f;

    commit_staging(t);
}

void dipole_surrounds(const wizard_target& t) {
    configuration_staging& s = t.staging;
    s.independent_count = 2;
    s.dependent_count = 3;

    // Level with the listener along the room, on the left side wall.
    independent_driver& surround = s.independent[1];
    const float below_ceiling_m = s.room_dimensions[axis_z] - surround_ceiling_clearance_m;
    surround.minimum[axis_x] = 0.0f;
    surround.maximum[axis_x] = 0.0f;
    surround.constrain_to_listener[axis_x] = constrain_both;
    surround.minimum[axis_y] = surround_y_m;
    surround.maximum[axis_y] = surround_y_m;
    surround.constrain_to_listener[axis_y] = constrain_none;
    surround.minimum[axis_z] = std::min(surround_z_min_m, below_ceiling_m);
    surround.maximum[axis_z] = std::min(surround_z_max_m, below_ceiling_m);
    surround.constrain_to_listener[axis_z] = constrain_none;
    t.record.independent[1].name_index = name_left_surround;

    set_dependent(s.dependent[2], surround_loudspeaker, 0.0f, mirror_y);
    t.record.dependent[2].name_index = name_right_surround;

    commit_staging(t);
}

void subwoofer(const wizard_target& t) {
    configuration_staging& s = t.staging;
    s.independent_count = 1;
    s.dependent_count = 0;

    place_stereo_listener(s);

    independent_driver& sub = s.independent[0];
    for (int axis = 0; axis < 3; ++axis) {
        sub.minimum[axis] = subwoofer_clearance_m;
        sub.maximum[axis] = s.room_dimensions[axis] - subwoofer_clearance_m;
    }
    sub.maximum[axis_z] = subwoofer_z_max_m;
    clear_constraints_to_listener(s.independent[0]);
    clear_constraints_to_listener(s.independent[1]);
    t.record.independent[0].name_index = name_subwoofer;

    // A single source has no stereo pair to balance; the ratios stay for a later layout.
    for (room_configuration* copy : {&t.record, &t.engine_copy}) {
        copy->constraints.stereo_enabled = disabled;
        copy->constraints.min_distance_enabled = enabled;
        copy->constraints.min_distance = wizard_min_distance_m;
    }

    commit_staging(t);
}

void run_wizard(const wizard_target& t, int32_t choice, int32_t woofers_per_cabinet, float woofer_spacing_m) {
    switch (choice) {
        case wizard_subwoofer:
            subwoofer(t);
            return;
        case wizard_stereo:
        case wizard_stereo_woofers:
        case wizard_stereo_centre:
        case wizard_five_matched:
        case wizard_dipole_surrounds:
            break;
        default:
            return;
    }
    stereo_base(t, choice);
    if (choice == wizard_stereo_woofers)
        woofer_arrays(t, woofers_per_cabinet, woofer_spacing_m);
    else if (choice != wizard_stereo)
        centre_speaker(t);
    if (choice == wizard_five_matched)
        five_matched(t);
    else if (choice == wizard_dipole_surrounds)
        dipole_surrounds(t);
}

float largest_woofer_spacing_m(float room_height_m, int32_t woofers_per_cabinet) {
    const int32_t n = std::clamp(woofers_per_cabinet, int32_t{2}, max_woofers_per_cabinet);
    const float headroom_m = room_height_m - woofer_ceiling_clearance_m - front_z_max_m;
    return headroom_m > 0.0f ? headroom_m / static_cast<float>(n - 1) : 0.0f;
}

std::string empty_limits(const room_configuration& room) {
    for (int axis = 0; axis < 3; ++axis)
        if (empty_range(room.listener.minimum[axis], room.listener.maximum[axis])) return empty_text("Listener", axis);
    const int32_t count = std::clamp(room.independent_count, int32_t{0}, int32_t{max_loudspeakers});
    for (int32_t k = 0; k < count; ++k) {
        const independent_driver& ils = room.independent[k];
        for (int axis = 0; axis < 3; ++axis)
            if (ils.constrain_to_listener[axis] == constrain_none && empty_range(ils.minimum[axis], ils.maximum[axis]))
                return empty_text("Independent loudspeaker " + std::to_string(k + 1), axis);
    }
    return {};
}

}  // namespace tessaly
