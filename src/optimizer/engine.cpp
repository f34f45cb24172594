// The engine object: tables at full capacity, start-up, and the per-run preparation with its
// capacity checks.
#include "optimizer/engine.h"

#include "optimizer/positions.h"

namespace tessaly {

namespace {

// Long and short arrays hold max + 1 entries: samples and bins are numbered from 1.
constexpr std::size_t long_entries = max_long_samples + 1;
constexpr std::size_t short_entries = max_short_samples + 1;

int active_image_order(const engine& e) {
    return e.grid.image_order[e.frequency_based == 1 ? 0 : 1];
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
    // undefined sampling rate or speed of sound; start-up sets them again.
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

int start_engine(engine& e, const std::string& startup_path) {
    if (read_startup_file(startup_path, e.constants, e.settings) == -1) return -1;
    set_default_configuration(e.work);
    set_analysis_grid(e.grid, e.work.room_dimensions, e.constants, e.settings);
    set_modal_constants(e.modal, e.work.room_dimensions, e.constants);
    return 0;
}

int prepare_run_tables(engine& e) {
    set_analysis_grid(e.grid, e.work.room_dimensions, e.constants, e.settings);
    set_modal_constants(e.modal, e.work.room_dimensions, e.constants);
    e.frequency_based = e.settings.frequency_based_modal;

    // Refused before anything is evaluated, so that no table is ever written past its end.
    if (e.grid.long_exponent > max_long_exponent || e.grid.long_length() > max_long_samples)
        return capacity_long_window_exceeded;
    if (e.grid.short_exponent > max_short_exponent || e.grid.short_length() > max_short_samples)
        return capacity_short_window_exceeded;
    const long long arrivals =
        arrivals_per_source(active_image_order(e)) * static_cast<long long>(source_count(e.work));
    if (arrivals > max_arrivals) return capacity_arrivals_exceeded;

    e.long_plan.prepare(e.grid.long_length());
    e.short_plan.prepare(e.grid.short_length());
    if (e.frequency_based == 1) {
        const float dt = 1.0f / e.constants.sampling_rate;
        e.modal_table.prepare(e.modal, dt, e.grid.long_length(), modal_first_bin(e.grid),
                              modal_last_bin(e.grid));
    }
    return 0;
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
