// The command line of tessaly-batch: what to load, which run settings to override, and what
// to do (run, evaluate one arrangement, or save the effective configuration).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/configuration.h"
#include "display/print_settings.h"

namespace tessaly {

// Exit status of tessaly-batch.
constexpr int exit_finished = 0;            // "Optimization has finished" (or evaluated / saved)
constexpr int exit_bad_input = 2;           // bad arguments, unreadable or unusable input files
constexpr int exit_constraint_failure = 3;  // a constraint, the source check or the error parameter failed
constexpr int exit_stopped = 4;             // stopped by the user (Ctrl+C)
constexpr int exit_results_file = 5;        // the results file, a picture or the printout could not be written

// The exit status of a run that ended with the run state `code` (or of an evaluation that
// returned it).
int exit_status_for_run_state(int32_t code);

// The picture of --view: its default size, and the limits a view can still be laid out in
// (below them the error graph's axes would meet) and a picture still be held in memory.
constexpr int32_t default_view_width = 1280;
constexpr int32_t default_view_height = 800;
constexpr int32_t view_size_min = 160;
constexpr int32_t view_size_max = 8192;

// The paper of --print.
enum class batch_page_size { a4, letter };

struct batch_options {
    std::string config_path;   // empty: the built-in default configuration
    std::string data_dir;      // empty: each data file looked for in the order of config/data_files.h
    std::string results_path;  // empty: a new temporary file
    std::string save_config_path;
    std::optional<std::string> evaluate;  // "x,y,z;...;lx,ly,lz"
    bool json = false;
    bool quiet = false;
    // The table of how the error grows as each element is moved from the result.
    bool sensitivity = false;
    bool help = false;
    bool version = false;

    // A screen drawn into a picture: a view_mode (98, 301 to 304, 306 or 307), the .png or .pdf
    // file and its size in pixels (points on a PDF page); the size is also that of every
    // picture of --views-dir.
    std::optional<int32_t> view;
    std::string output_path;
    int32_t view_width = default_view_width;
    int32_t view_height = default_view_height;

    // Every result view and the configuration report as DIR/<number>-<name>.png.
    std::string views_dir;

    // The printout of the window's Print command as a PDF file. Each print setting not given
    // comes from the print settings stored in names.ini.
    std::string print_path;
    std::optional<std::array<int32_t, printable_views>> print_flags;  // 1 per view, 301 to 307
    std::optional<int32_t> print_colour_scheme;
    std::optional<int32_t> print_font_choice;
    std::optional<int32_t> print_only_best;
    std::optional<batch_page_size> page_size;  // A4 when not given
    bool landscape = false;

    // How the pictures and pages draw the graphs; each not given comes from settings.ini in
    // the data directory.
    std::optional<bool> log_frequency;
    std::optional<bool> classic_views;

    // Searches in flight at once: 1 the classic order on one core, 0 one per processor the
    // tool may run on. Not a run setting: a configuration file does not hold it.
    int32_t jobs = 1;

    // Listening seats replacing the configuration's (--seat, up to max_seats, in order), and
    // how their errors combine (--worst-seat, --no-worst-seat).
    std::vector<std::array<float, 3>> seats;
    std::optional<int32_t> seat_mode;

    // Run-setting overrides, each already range checked.
    std::optional<int32_t> solutions;
    std::optional<int32_t> confirm_factor;
    std::optional<int32_t> repeatable_starts;
    std::optional<int32_t> extreme_starts;
    std::optional<int32_t> frequency_based_modal;
    std::optional<int32_t> max_iterations;
    std::optional<float> error_tolerance;
    std::optional<int32_t> termination_mode;
    std::optional<int32_t> weight_short_term;
    std::optional<float> frequency_low;
    std::optional<float> frequency_high;

    bool operator==(const batch_options&) const = default;
};

// false, with a message saying which option and why, on the first bad argument.
bool parse_batch_options(const std::vector<std::string>& arguments, batch_options& options, std::string& error);

void apply_overrides(const batch_options& options, run_settings& settings);
// The seats of --seat and the mode of --worst-seat over the configuration's. Empty when every
// seat given lies in the room wherever the listener may be; otherwise names the seat, as
// "--seat 2: Seat 2 (0, 3, 0) leaves the room (y) ...".
std::string apply_seat_options(const batch_options& options, room_configuration& room);

// The text of --help.
std::string batch_usage();

// "x,y,z;x,y,z;...;lx,ly,lz": `points` triples, the independent loudspeakers in order and
// then the listener, into a parameter vector. false, with a message, when it does not read.
bool parse_arrangement(const std::string& text, int points, float vector[], std::string& error);

}  // namespace tessaly
