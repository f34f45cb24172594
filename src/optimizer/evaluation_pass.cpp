// One evaluation: vector -> settled vector -> sources -> impulse response and modal sum ->
// two spectra -> error parameter, then the bookkeeping the views read.
#include "optimizer/evaluation_pass.h"

#include <cmath>
#include <cstring>

#include "acoustics/error_parameter.h"
#include "acoustics/fft.h"
#include "optimizer/constraints.h"
#include "optimizer/positions.h"
#include "runctl/lock_service.h"

namespace tessaly {

namespace {

// Share of the history's range at either end whose values a compaction always keeps.
constexpr float history_extreme_share_high = 0.975f;
constexpr float history_extreme_share_low = 0.025f;

void fail(engine& e, int code) {
    e.shared.run_state.store(code);
    e.engine_run_state = code;
}

void publish_spectra(const engine& e, optimization_results& r, int which) {
    for (int k = e.grid.first_bin[short_term]; k <= e.grid.last_bin[short_term]; ++k)
        r.spectra[which][short_term][k] = e.short_re[k] - reference_level_db;
    for (int k = e.grid.first_bin[long_term]; k <= e.grid.last_bin[long_term]; ++k)
        r.spectra[which][long_term][k] = e.long_re[k] - reference_level_db;
}

void publish_positions(optimization_results& r, int which, const float vector[], int n) {
    std::memcpy(r.positions[which], vector, sizeof(float) * static_cast<std::size_t>(n));
}

void record_history(optimization_results& r, float error) {
    if (r.history_count == max_history) compact_error_history(r);
    const int32_t count = ++r.history_count;
    r.history_value[count] = error;
    if (count == 1) {
        r.history_index[1] = 0.0f;
        r.history_min = error;
        r.history_max = error;
    } else {
        r.history_index[count] = r.history_index[count - 1] + 1.0f;
        if (error < r.history_min) r.history_min = error;
        if (error > r.history_max) r.history_max = error;
    }
}

// Everything the window sees changes here, under both locks, taken wbymutex first.
void record_results(engine& e, float error, const float vector[], int n) {
    held_locks held(e.shared.locks, wbymutex, hwndmutex);
    optimization_results& r = e.shared.results;

    r.errors[result_current] = error;
    publish_spectra(e, r, result_current);
    publish_positions(r, result_current, vector, n);

    record_history(r, error);

    if (error < r.errors[result_best]) {
        publish_positions(r, result_best, vector, n);
        r.errors[result_best] = error;
        publish_spectra(e, r, result_best);
        const std::size_t rows = static_cast<std::size_t>(source_count(e.work));
        std::memcpy(r.best_reflection_points, e.reflection_points,
                    rows * sizeof(e.reflection_points[0]));
    }
    if (error > r.errors[result_worst]) {
        publish_positions(r, result_worst, vector, n);
        r.errors[result_worst] = error;
        publish_spectra(e, r, result_worst);
    }

    e.engine_run_state = e.shared.run_state.load();
    if (e.shared.request_repaint) e.shared.request_repaint();
}

// Both windows are real (their imaginary parts are zero): the fast path transforms them
// through complex transforms of half the length. The direct path and a plan of another
// length use the transform as written.
void transform(const engine& e, float re[], float im[], int n, const real_fft_plan& plan) {
    if (!e.reference_path && plan.length() == n) {
        real_fft(re, im, n, plan);
    } else {
        fft(re, im, n);
    }
}

// Levels in dB; the fast path takes log10 from its series.
void spectrum_levels(const engine& e, float re[], const float im[], int lo, int hi) {
    if (e.reference_path) {
        power_spectrum_db(re, im, lo, hi);
    } else {
        power_spectrum_db_polynomial(re, im, lo, hi);
    }
}

}  // namespace

void compact_error_history(optimization_results& r) {
    const float range = r.history_max - r.history_min;
    const float hi = r.history_min + history_extreme_share_high * range;
    const float lo = r.history_min + history_extreme_share_low * range;
    // Pairs with neither extreme alternate between keeping the larger and the smaller value,
    // so the halved curve keeps the spread of the original.
    bool keep_larger = true;
    const int32_t half = r.history_count / 2;
    for (int32_t j = 1; j <= half; ++j) {
        const float a = r.history_value[2 * j - 1];
        const float b = r.history_value[2 * j];
        const float larger = a > b ? a : b;
        const float smaller = a < b ? a : b;
        float kept;
        if (larger > hi) {
            kept = larger;
        } else if (smaller < lo) {
            kept = smaller;
        } else {
            kept = keep_larger ? larger : smaller;
            keep_larger = !keep_larger;
        }
        const float index = (r.history_index[2 * j - 1] + r.history_index[2 * j]) * 0.5f;
        r.history_value[j] = kept;
        r.history_index[j] = index;
    }
    r.history_count = half;
}

int evaluate_arrangement(engine& e, float& error, float vector[], int n) {
    room_configuration& work = e.work;

    const int settled = settle_constraints(work, vector, e.random_seed);
    if (settled != 0) {
        fail(e, settled);
        return settled;
    }

    const bool frequency_based = e.frequency_based == 1;
    const bool time_based = !frequency_based;
    const float dt = 1.0f / e.constants.sampling_rate;
    const int long_n = e.grid.long_length();
    const int short_n = e.grid.short_length();
    const int order = e.grid.image_order[frequency_based ? 0 : 1];
    const int modal_lo = modal_first_bin(e.grid);
    const int modal_hi = modal_last_bin(e.grid);
    const room_acoustics room = e.acoustics();
    std::complex<float>* modal_response = e.modal_response.data();

    if (frequency_based) {
        for (int k = 1; k <= long_n; ++k) modal_response[k] = {0.0f, 0.0f};
    }

    float listener[3];
    for (int c = 0; c < 3; ++c) listener[c] = vector[listener_element(work, c)];

    e.arrivals.count = 0;
    e.modal_sources.count = 0;
    if (!e.reference_path) e.images.begin(room, order, dt, long_n, e.long_re.data(), e.long_im.data());

    const float centre_line_y = 0.5f * work.room_dimensions[1];
    const int sources = source_count(work);
    for (int s = 0; s < sources; ++s) {
        const placed_source src = place_source(work, s, vector, listener);
        // A listener on the centre line sits on the pressure node of every odd width mode;
        // keep it 1 mm off, tested again for every source.
        if (std::fabs(listener[1] - centre_line_y) < centre_line_clearance_m)
            listener[1] -= centre_line_clearance_m;
        const int checked = check_source(work, src.position, listener);
        if (checked != 0) {
            fail(e, checked);
            return checked;
        }
        if (e.reference_path) {
            add_image_sources(e.arrivals, src.position, listener, src.polarity, src.level_db, order,
                              room);
        } else {
            e.images.add_source(src.position, listener, src.polarity, src.level_db);
        }
        find_reflection_points(e.reflection_points[s], src.position, listener,
                               work.room_dimensions);
        if (frequency_based) {
            float* row = e.modal_sources.position[e.modal_sources.count++];
            for (int c = 0; c < 3; ++c) row[c] = src.position[c];
        }
    }

    if (frequency_based) {
        if (e.reference_path) {
            add_modal_response(modal_response, e.modal, e.modal_sources, dt, long_n, listener,
                               modal_lo, modal_hi);
        } else {
            e.modal_table.add(modal_response, e.modal_sources, listener);
        }
    }

    float* long_re = e.long_re.data();
    float* long_im = e.long_im.data();
    float* short_re = e.short_re.data();
    float* short_im = e.short_im.data();
    if (e.reference_path) {
        build_impulse_response(e.arrivals, long_re, long_im, long_n, dt, time_based);
    } else {
        e.images.finish(time_based);
    }
    cut_short_window(long_re, long_n, short_re, short_im, short_n);

    // Long-term spectrum into the long real array, whose samples are no longer needed.
    if (time_based) {
        transform(e, long_re, long_im, long_n, e.long_plan);
        spectrum_levels(e, long_re, long_im, computed_first_bin(e.grid, long_term),
                        computed_last_bin(e.grid, long_term));
    } else {
        modal_response_db(modal_response, long_re, modal_lo, modal_hi);
    }
    const int long_first = e.grid.first_bin[long_term];
    const int long_last = e.grid.last_bin[long_term];
    smooth_spectrum(long_re, long_first, long_last, e.constants.smoothing_width_long);
    const float long_deviation = spectrum_deviation(long_re, long_first, long_last);

    const int short_first = e.grid.first_bin[short_term];
    const int short_last = e.grid.last_bin[short_term];
    transform(e, short_re, short_im, short_n, e.short_plan);
    spectrum_levels(e, short_re, short_im, computed_first_bin(e.grid, short_term),
                    computed_last_bin(e.grid, short_term));
    smooth_spectrum(short_re, short_first, short_last, e.constants.smoothing_width_short);
    const float short_deviation = spectrum_deviation(short_re, short_first, short_last);

    error = combine_error(short_deviation, long_deviation, e.settings.weight_short_term,
                          e.settings.weight_long_term);

    record_results(e, error, vector, n);
    return 0;
}

}  // namespace tessaly
