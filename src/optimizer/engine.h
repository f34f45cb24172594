// The numerical engine: its working copy of the configuration, the run settings, the
// start-up constants and every table an evaluation works in. No globals: tests and the batch
// tool may hold several engines at once. All tables are allocated here, at full capacity.
#pragma once

#include <complex>
#include <cstdint>
#include <string>
#include <vector>

#include "acoustics/analysis_grid.h"
#include "acoustics/fft.h"
#include "acoustics/image_response_builder.h"
#include "acoustics/image_sources.h"
#include "acoustics/modal_response.h"
#include "acoustics/reflection_points.h"
#include "config/configuration.h"
#include "config/configuration_file.h"
#include "config/startup_data.h"
#include "optimizer/optimization_results.h"
#include "optimizer/source_failure.h"

namespace tessaly {

struct worker_results;

struct engine {
    // Allocates every table at full capacity and sets the built-in defaults.
    explicit engine(shared_run& shared);
    engine(const engine&) = delete;
    engine& operator=(const engine&) = delete;

    shared_run& shared;

    room_configuration work{};  // the engine's working copy
    run_settings settings{};    // the one copy of the run settings
    acoustic_constants constants{};
    analysis_grid grid{};
    modal_constants modal{};

    // Per-evaluation tables (1-based sample and bin arrays).
    arrival_list arrivals{arrival_list::deferred};  // sized when the direct path is first used
    image_response_builder images;
    modal_response_table modal_table;
    modal_source_table modal_sources{};
    std::vector<std::complex<float>> modal_response;  // max_long_samples + 1
    std::vector<float> long_re, long_im;              // max_long_samples + 1
    std::vector<float> short_re, short_im;            // max_short_samples + 1
    reflection_point_table reflection_points{};
    // Twiddle factors of the long and short transforms, tabulated at run start.
    real_fft_plan long_plan, short_plan;

    int32_t random_seed = 0;
    int32_t frequency_based = 0;   // the modal switch taken over at run start
    int32_t engine_run_state = 0;  // the engine's last reading of shared.run_state
    // Each seat's own error parameter in the last evaluation that reached the seats.
    float seat_errors[max_seats]{};
    // Their spectra, as the shared results keep them (levels less the reference level).
    float seat_spectra[max_seats][2][max_long_samples + 1]{};
    // Written by the evaluation whose source check failed, which is the one that ended the run.
    source_check_failure source_failure{};
    // A worker of a parallel run keeps its search's own best and worst here as well as in the
    // shared results; null in a run on one thread.
    search_extremes* extremes = nullptr;
    // A worker of a parallel run records into its own block, which the run publishes to the
    // shared results; null where every evaluation records into the shared results itself.
    worker_results* staging = nullptr;
    // Direct transcription of every formula instead of the fast paths: the reference the
    // tests and benchmarks hold the fast paths against.
    bool reference_path = false;

    room_acoustics acoustics() const;
};

// Reads the start-up file over the built-in defaults the engine has from construction, sets
// the default configuration, the analysis grid and the modal constants. 0, or -1 when the
// start-up file cannot be read; `problem`, when given, then says why (the file, and for a bad
// value its line).
int start_engine(engine& e, const std::string& startup_path, std::string* problem = nullptr);

// The record the program starts with once start_engine has succeeded, in the window and the
// batch tool alike: filled from the engine (bands published), its first independent and
// dependent loudspeakers named by the reserved name entries 1 and 2.
void fill_start_record(engine& e, room_configuration& record);

// A configuration read from a file taken over by the program: record, run settings and name
// list replaced, and the engine's working copy made from the record, constraint settings
// included (they live in both copies, and the record-to-engine copy leaves them out).
void apply_loaded_configuration(const configuration_file_data& data, engine& e, room_configuration& record,
                                speaker_name_list& names);

// Grid and modal constants from the working copy, the modal switch of the run settings taken
// over into frequency_based; the fast-path tables are sized here.
// 0, or a negative code when the room, the frequency range and the start-up data are
// outside the supported range (see capacity_message); the modal constants and the tables are
// then left as they were.
int prepare_run_tables(engine& e);

// Sets `to` up for the configuration `from` holds: working copy (working limits included),
// run settings, start-up constants and the choice of path, then prepares its tables. A
// worker of a parallel run and any evaluation kept apart from a run (placing by hand, a
// sensitivity table) computes on such a copy; its generator is the caller's to seed, and
// what it records goes to `to.shared`. Returns prepare_run_tables' code.
int prepare_engine_copy(const engine& from, engine& to);

constexpr int capacity_arrivals_exceeded = -10;
constexpr int capacity_long_window_exceeded = grid_long_window_exceeded;
constexpr int capacity_short_window_exceeded = grid_short_window_exceeded;
// The frequency-based modal sum runs over every mode of the room up to 600 Hz, twice the
// highest band frequency a run may have; its tables hold at most this many (a cube of 72 m fits, one of 73 m does
// not; the largest room the dialogs take, a 50 m cube, has 5.5 million).
constexpr int capacity_modes_exceeded = -17;
constexpr double max_room_modes = 16777216.0;
// The message for a code of prepare_run_tables (the grid's codes included); "" for 0.
const char* capacity_message(int code);

// Bins of the frequency-based modal sum: five below the band (never below bin 1) and four
// above it.
constexpr int modal_margin_above_bins = 4;
inline int modal_first_bin(const analysis_grid& g) { return computed_first_bin(g, long_term); }
inline int modal_last_bin(const analysis_grid& g) { return g.last_bin[long_term] + modal_margin_above_bins; }

// Engine -> record copy, publishing the analysis bands to the shared results.
void copy_configuration_from_engine(engine& e, room_configuration& record);

}  // namespace tessaly
