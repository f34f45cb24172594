// The configuration record: the room, the listener's box, the loudspeakers and the
// constraints, the run settings and the loudspeaker name list. Every length is in metres;
// tables are held at full capacity and entries beyond a count keep their last contents.
#pragma once

#include <cstdint>
#include <string>

namespace tessaly {

constexpr int max_loudspeakers = 10;                    // independent, and again dependent
constexpr int max_sources = 2 * max_loudspeakers;       // 20 sources in all
constexpr int max_vector = 3 * (max_loudspeakers + 1);  // 33 search variables
constexpr int max_vertices = max_vector + 1;            // 34 simplex vertices
constexpr int max_names = 100;
constexpr int name_bytes = 25;     // 24 characters and the terminator
constexpr int reserved_names = 9;  // entries 0 to 8

// Axes: 0 = x (room length, from the front wall), 1 = y (width), 2 = z (height).
// The records compare member by member, table entries beyond a count and name bytes after the
// terminator included, so an unchanged record is equal in everything a file would store.

struct listener_limits {
    float minimum[3];
    float maximum[3];

    bool operator==(const listener_limits&) const = default;
};

// constrain_to_listener values per axis.
constexpr int32_t constrain_none = 0;
constexpr int32_t constrain_minimum = 1;  // the minimum is the listener's coordinate
constexpr int32_t constrain_maximum = 2;  // the maximum is the listener's coordinate
constexpr int32_t constrain_both = 3;     // shares the listener's coordinate

struct independent_driver {
    float minimum[3];
    float maximum[3];
    int32_t constrain_to_listener[3];
    int32_t name_index;  // entry of speaker_names; 0 = unnamed (record only)
    float level_db;      // engine copy only

    bool operator==(const independent_driver&) const = default;
};

// mode_flags bits of a dependent loudspeaker.
constexpr int32_t displaced = 1;
constexpr int32_t mirror_x = 2;
constexpr int32_t mirror_y = 4;
constexpr int32_t mirror_z = 8;
constexpr int32_t phase_inverted = 16;
constexpr int32_t mirror_about_listener = 32;
constexpr int32_t centre_front = 64;

struct dependent_driver {
    int32_t controlling_driver;  // number, from 1, of the independent loudspeaker it follows
    float displacement[3];
    int32_t mode_flags;
    int32_t name_index;  // record only
    float level_db;      // engine copy only

    bool operator==(const dependent_driver&) const = default;
};

struct constraint_settings {
    int32_t min_distance_enabled;
    float min_distance;  // m
    int32_t stereo_enabled;
    float stereo_ratio_min;
    float stereo_ratio_max;

    bool operator==(const constraint_settings&) const = default;
};

// Listening seats beside the listener: each an offset from the listener, in metres, so that
// the seats move with the listener during a search (a sofa: 0, +-0.6, 0). With seats the
// error parameter is the mean, or with seats_worst the maximum, of the listener's and each
// seat's own.
constexpr int max_seats = 8;
constexpr int32_t seats_mean = 0;
constexpr int32_t seats_worst = 1;
// A seat keeps this far from every boundary wherever the listener may be in its box.
constexpr float seat_clearance_m = 0.001f;

struct listening_seats {
    int32_t count;  // 0: the listener alone
    int32_t mode;   // seats_mean or seats_worst
    float offset[max_seats][3];

    bool operator==(const listening_seats&) const = default;
};

// One type serves both the configuration record and the engine's working copy; the copy
// functions below move exactly the fields each side owns.
struct room_configuration {
    float room_dimensions[3];
    listener_limits listener;
    int32_t independent_count;
    independent_driver independent[max_loudspeakers];
    int32_t dependent_count;
    dependent_driver dependent[max_loudspeakers];
    constraint_settings constraints;
    listening_seats seats;  // both sides

    bool operator==(const room_configuration&) const = default;
};

constexpr int32_t termination_within_1mm = 1;
constexpr int32_t termination_error_tolerance = 10;
constexpr int32_t termination_either = 11;

struct run_settings {
    float frequency_low;   // Hz, whole hertz
    float frequency_high;  // Hz
    int32_t solutions;
    int32_t confirm_factor;     // 2: each solution is sought twice
    int32_t weight_short_term;  // %
    int32_t weight_long_term;   // %
    int32_t extreme_starts;
    int32_t repeatable_starts;
    int32_t termination_mode;
    int32_t max_iterations;
    float error_tolerance;  // per cent
    int32_t frequency_based_modal;

    bool operator==(const run_settings&) const = default;
};

struct speaker_name_list {
    int32_t speaker_name_count;
    char speaker_names[max_names][name_bytes];

    bool operator==(const speaker_name_list&) const = default;
};

// Fills name entry `index` from `text`, cut to 24 characters and zero-terminated.
void set_speaker_name(speaker_name_list& names, int index, const char* text);

// The configuration that the define dialogs and the wizards edit; applied to the record only
// when a definition is finished. It carries the limits block and the loudspeaker block with the
// two counts; the name_index and level_db members of its entries are not part of those blocks,
// so stage_configuration and apply_staging leave them alone on both sides (the names live in
// the record's name-index block).
struct configuration_staging {
    float room_dimensions[3];
    listener_limits listener;
    int32_t independent_count;
    independent_driver independent[max_loudspeakers];
    int32_t dependent_count;
    dependent_driver dependent[max_loudspeakers];

    bool operator==(const configuration_staging&) const = default;
};

void stage_configuration(const room_configuration& record, configuration_staging& staging);
void apply_staging(const configuration_staging& staging, room_configuration& record);

// Record -> engine: room dimensions, counts, limits, constrain-to-listener flags and the
// dependent loudspeakers' fields. Names and levels stay where they are.
void copy_configuration_to_engine(const room_configuration& record, room_configuration& engine_copy);
// Engine -> record: the same fields and the constraint settings. (The engine's wrapper also
// publishes the analysis bands for the views.)
void copy_configuration_from_engine(const room_configuration& engine_copy, room_configuration& record);

// Number of searches a run makes.
inline int32_t search_count(const run_settings& s) { return s.solutions * s.confirm_factor; }

// Valid ranges of the settings, as the dialogs and the batch tool check them.
namespace limits {
constexpr float room_min_m = 0.5f, room_max_m = 50.0f;  // exclusive
constexpr float wall_clearance_m = 0.05f;               // listener limits
constexpr float frequency_low_min = 20, frequency_low_max = 200;
constexpr float frequency_high_min = 80, frequency_high_max = 300;
constexpr float band_min_width = 50;
constexpr int32_t solutions_min = 1, solutions_max = 99;
constexpr int32_t iterations_min = 10, iterations_max = 10000;
constexpr float tolerance_min = 1e-10f, tolerance_max = 1.0f;
constexpr float min_distance_max = 100.0f;
constexpr float stereo_ratio_lowest = 0.5f, stereo_ratio_highest = 5.0f;
}  // namespace limits

// True when every run setting lies in its valid range (weights summing to 100 included).
bool run_settings_valid(const run_settings& s);
// Empty when they do; otherwise names the first setting that does not and its range.
std::string run_settings_problem(const run_settings& s);
// Empty when the constraint settings are ones a run can use: both switches 0 or 1, the
// minimum distance 0 to 100 m, the minimum stereo ratio 0.5 to 5 and the maximum from the
// minimum to 5; otherwise names the first that is not, as "The stereo ratio switch 7 is
// neither 0 nor 1" or "The minimum distance 150 m is outside 0 to 100".
std::string constraint_settings_problem(const constraint_settings& c);
bool constraint_settings_valid(const constraint_settings& c);

// Empty when each room dimension is a finite length above 0; otherwise names the first that
// is not: "The room height is not a finite length above 0".
std::string room_dimensions_problem(const float (&room_dimensions)[3]);

// Empty when every limit in use lies within the room, 0 <= limit <= the room dimension of its
// axis; otherwise names the first box that does not, as "Listener limits lie outside the room
// (z)" or "Independent loudspeaker 2 limits lie outside the room (x)". Only the independent
// loudspeakers within the count are looked at, and of theirs only the limits that
// constrain_to_listener leaves in use (a tied limit is the listener's coordinate, which the
// listener's own box keeps inside). A minimum above its maximum is allowed. A room dimension
// that is not a finite length above 0 leaves no limit inside the room.
std::string limits_outside_room(const room_configuration& room);

// Empty when the seats are usable: a count of 0 to 8, a mode of seats_mean or seats_worst,
// finite offsets, and every seat within the room with seat_clearance_m to spare on every
// axis wherever the listener may be in its box. Otherwise names the first problem, as "Seat 2
// (0, 0.6, 0) leaves the room (y) where the listener's box reaches 4.0 m".
std::string seats_problem(const room_configuration& room);
// The same for one seat's offset, numbered from 1 in the text.
std::string seat_problem(const room_configuration& room, int number, const float offset[3]);

}  // namespace tessaly
