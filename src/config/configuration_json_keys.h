// The member names of the readable configuration file, shared by its writer, its reader and
// the refusals that name a field. Lengths are in metres and carry "_m", frequencies "_hz".
#pragma once

#include <string>

namespace tessaly::json_keys {

constexpr const char* version = "version";
constexpr const char* room = "room";
constexpr const char* dimensions[3] = {"length_m", "width_m", "height_m"};
constexpr const char* axes[3] = {"x", "y", "z"};
constexpr const char* listener = "listener";
constexpr const char* minimum = "minimum_m";
constexpr const char* maximum = "maximum_m";

constexpr const char* independent = "independent_loudspeakers";
constexpr const char* dependent = "dependent_loudspeakers";
constexpr const char* names = "names";
constexpr const char* count = "count";
constexpr const char* entries = "entries";

constexpr const char* name_index = "name_index";
constexpr const char* constrain_to_listener = "constrain_to_listener";
constexpr const char* controlling = "controlling_loudspeaker";
constexpr const char* mode = "mode";
constexpr const char* displacement = "displacement_m";

constexpr const char* constraints = "constraints";
constexpr const char* min_distance_enabled = "minimum_distance_enabled";
constexpr const char* min_distance = "minimum_distance_m";
constexpr const char* stereo_enabled = "stereo_ratio_enabled";
constexpr const char* stereo_ratio_min = "stereo_ratio_minimum";
constexpr const char* stereo_ratio_max = "stereo_ratio_maximum";

// Present only when seats are defined, as the .roi's seats block is.
constexpr const char* seats = "listening_seats";
constexpr const char* seats_mode = "error_of_seats";
constexpr const char* offsets = "offsets_m";

constexpr const char* run = "run";
constexpr const char* frequency_low = "frequency_low_hz";
constexpr const char* frequency_high = "frequency_high_hz";
constexpr const char* solutions = "solutions";
constexpr const char* confirm_factor = "confirm_factor";
constexpr const char* weight_short_term = "weight_short_term_percent";
constexpr const char* weight_long_term = "weight_long_term_percent";
constexpr const char* extreme_starts = "extreme_starts";
constexpr const char* repeatable_starts = "repeatable_starts";
constexpr const char* termination = "termination";
constexpr const char* max_iterations = "max_iterations";
constexpr const char* error_tolerance = "error_tolerance_percent";
constexpr const char* frequency_based_modal = "frequency_based_modal";

// "<table>.entries[<index>]", the index from 0 as in the document.
inline std::string entry(const char* table, int index) {
    return std::string(table) + "." + entries + "[" + std::to_string(index) + "]";
}

inline std::string member(const std::string& parent, const char* key) { return parent + "." + key; }

}  // namespace tessaly::json_keys
