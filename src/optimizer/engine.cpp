// The engine object: tables at full capacity, start-up, and the per-run preparation with its
// capacity checks.
#include "optimizer/engine.h"

#include "optimizer/positions.h"

namespace tessaly {

namespace {

// The name list reserves entries 1 and 2 for the two loudspeakers of the default stereo pair.
constexpr int32_t first_independent_name = 1;
constexpr int32_t first_dependent_name = 2;

// Long and short arrays hold max + 1 entries: samples and bins are numbered from 1.
constexpr std::size_t long_entries = max_long_samples + 1;
constexpr std::size_t short_entries = max_short_samples + 1;

int active_image_order(const engine& e) { return e.grid.image_order[e.frequency_based == 1 ? 0 : 1]; }

// (2n + 1)^3 arrivals per source, counted in double: at the orders a start-up file may hold
// the count overflows any integer type.
bool arrivals_fit(int order, int sources) {
    if (order < 0) return false;
    const double per_axis = 2.0 * order + 1.0;
    return per_axis * per_axis * per_axis * sources <= static_cast<double>(max_arrivals);
}

// Modes of the frequency-based sum: (limit + 1) per axis, none on an axis whose limit is
// below 0.
double room_modes(const modal_constants& mc) {
    double modes = 1.0;
    for (int a = 0; a < 3; ++a) modes *= mc.mode_limit[a] < 0 ? 0.0 : mc.mode_limit[a] + 1.0;
    return modes;
}

}  // namespace

engine::engine(shared_run& shared_state)
    : shared(shared_state),
      modal_response(long_entries),
      long_re(long_entries),
      long_im(long_entries),
      short_re(short_entries),
      short_im(short_entries) {
    // Built-in defaults from the first moment, so that no engine ever computes with an
    // undefined sampling rate or speed of sound. This is the one place they are set: the
    // start-up file then overrides what it holds.
    set_builtin_defaults(settings, work.constraints, constants);
}

room_acoustics engine::acoustics() const {
    room_acoustics room{};
    for (int c = 0; c < 3; ++c) {
        room.room_dimensions[c] = work.room_dimensions[c];
        room.wall_absorption[c][0] = constants.wall_absorption[c][0];
        room.wall_absorption[c][1] = constants.wall_absorption[c][1];
    }
    room.speed_of_sound = constants.speed_of_sound;
    return room;
}

int start_engine(engine& e, const std::string& startup_path, std::string* problem) {
    if (read_startup_file(startup_path, e.constants, e.settings, problem) == -1) return -1;
    set_default_configuration(e.work);
    // The default room always has a grid; start-up data the grid cannot be laid down for
    // (an image order too high for the tables) still start the program, and refuse the run.
    if (set_analysis_grid(e.grid, e.work.room_dimensions, e.constants, e.settings) == grid_ready)
        set_modal_constants(e.modal, e.work.room_dimensions, e.constants);
    return 0;
}

void fill_start_record(engine& e, room_configuration& record) {
    copy_configuration_from_engine(e, record);
    record.independent[0].name_index = first_independent_name;
    record.dependent[0].name_index = first_dependent_name;
}

void apply_loaded_configuration(const configuration_file_data& data, engine& e, room_configuration& record,
                                speaker_name_list& names) {
    record = data.room;
    e.settings = data.settings;
    names = data.names;
    copy_configuration_to_engine(record, e.work);
    e.work.constraints = record.constraints;
}

int prepare_run_tables(engine& e) {
    e.frequency_based = e.settings.frequency_based_modal;
    // Refused before anything is evaluated, so that no table is ever written past its end
    // and no error parameter is computed from fewer bins than it needs.
    const int grid = set_analysis_grid(e.grid, e.work.room_dimensions, e.constants, e.settings);
    if (grid != grid_ready) return grid;
    if (e.grid.long_exponent < 0 || e.grid.long_exponent > max_long_exponent || e.grid.long_length() > max_long_samples)
        return capacity_long_window_exceeded;
    if (e.grid.short_exponent < 0 || e.grid.short_exponent > max_short_exponent ||
        e.grid.short_length() > max_short_samples)
        return capacity_short_window_exceeded;
    if (!arrivals_fit(active_image_order(e), source_count(e.work))) return capacity_arrivals_exceeded;

    // A grid that holds bounds every room dimension to the distance sound travels in 4096
    // samples, so the mode numbers below are small integers.
    set_modal_constants(e.modal, e.work.room_dimensions, e.constants);
    if (e.frequency_based == 1 && !(room_modes(e.modal) <= max_room_modes)) return capacity_modes_exceeded;

    e.long_plan.prepare(e.grid.long_length());
    e.short_plan.prepare(e.grid.short_length());
    if (e.frequency_based == 1) {
        const float dt = 1.0f / e.constants.sampling_rate;
        e.modal_table.prepare(e.modal, dt, e.grid.long_length(), modal_first_bin(e.grid), modal_last_bin(e.grid));
    }
    return 0;
}

int prepare_engine_copy(const engine& from, engine& to) {
    to.work = from.work;
    to.settings = from.settings;
    to.constants = from.constants;
    to.reference_path = from.reference_path;
    return prepare_run_tables(to);
}

const char* capacity_message(int code) {
    switch (code) {
        case capacity_arrivals_exceeded:
            return "The room and image order need more than 1,000,000 image arrivals: "
                   "use a lower image order, fewer loudspeakers or a larger room.";
        case capacity_long_window_exceeded:
            return "The room and image order need a long-term window of more than 4096 "
                   "samples: use a lower image order or a smaller room.";
        case capacity_short_window_exceeded:
            return "The sampling rate needs a short-term window of more than 256 samples.";
        case capacity_modes_exceeded:
            return "The room has more than 16,777,216 modes up to 600 Hz for the frequency-based "
                   "modal calculation: use the time-based calculation or a smaller room.";
        case grid_room_not_usable:
            return "The room's length, width and height must each be a finite length above 0 m.";
        case grid_image_order_negative:
            return "The image order of the time-based modal calculation (ls_room.ini, line 3) "
                   "is below 0.";
        case grid_short_band_too_narrow:
            return "The sampling rate leaves fewer than 2 short-term frequency bins in the "
                   "optimisation band, and the error parameter would not be a number.";
        case grid_long_band_too_narrow:
            return "The room and image order give a long-term window so short that fewer than 2 "
                   "of its frequency bins lie in the optimisation band, and the error parameter "
                   "would not be a number: use a higher image order, a larger room or a wider "
                   "frequency range.";
        default:
            return "";
    }
}

void copy_configuration_from_engine(engine& e, room_configuration& record) {
    // The views may be reading the record and the results while a run starts.
    held_locks held(e.shared.locks, wbymutex, hwndmutex);
    copy_configuration_from_engine(e.work, record);
    optimization_results& r = e.shared.results;
    const float fs = e.constants.sampling_rate;
    for (int type = 0; type < 2; ++type) {
        r.first_bin[type] = e.grid.first_bin[type];
        r.last_bin[type] = e.grid.last_bin[type];
    }
    r.bin_width[short_term] = fs / static_cast<float>(e.grid.short_length());
    r.bin_width[long_term] = fs / static_cast<float>(e.grid.long_length());
}

}  // namespace tessaly
