// One evaluation: vector -> settled vector -> sources -> impulse response and modal sum ->
// two spectra -> error parameter, then the bookkeeping the views read.
#include "optimizer/evaluation_pass.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <thread>

#include "acoustics/error_parameter.h"
#include "acoustics/fft.h"
#include "config/precondition.h"
#include "optimizer/constraints.h"
#include "optimizer/lock_service.h"
#include "optimizer/positions.h"
#include "optimizer/run_state_codes.h"
#include "optimizer/worker_results.h"

namespace tessaly {

namespace {

// Share of the history's range at either end whose values a compaction always keeps.
constexpr float history_extreme_share_high = 0.975f;
constexpr float history_extreme_share_low = 0.025f;
// Entries no compaction merges away: the first (evaluation 0), the latest, and those holding
// the least and the greatest error of the run.
constexpr int32_t history_pinned_entries = 4;
// Below this there is no room to halve the history around its pinned entries.
constexpr int32_t history_compaction_min_entries = 2 * history_pinned_entries;

void fail(engine& e, int code) {
    e.shared.run_state.store(code);
    e.engine_run_state = code;
}

using spectrum_pair = float[2][max_long_samples + 1];

void publish_spectra(const engine& e, spectrum_pair& spectra) {
    for (int k = e.grid.first_bin[short_term]; k <= e.grid.last_bin[short_term]; ++k)
        spectra[short_term][k] = e.short_re[k] - reference_level_db;
    for (int k = e.grid.first_bin[long_term]; k <= e.grid.last_bin[long_term]; ++k)
        spectra[long_term][k] = e.long_re[k] - reference_level_db;
}

// Each seat's spectra, bin by bin, for the seats of the configuration.
void copy_seat_spectra(const engine& e, const float (*from)[2][max_long_samples + 1],
                       float (*to)[2][max_long_samples + 1]) {
    const int seats = std::clamp(e.work.seats.count, 0, max_seats);
    for (int j = 0; j < seats; ++j) copy_spectrum_bins(e.grid.first_bin, e.grid.last_bin, to[j], from[j]);
}

void publish_positions(float positions[max_vector], const float vector[], int n) {
    std::memcpy(positions, vector, sizeof(float) * static_cast<std::size_t>(n));
}

// Each entry's x value is the number of the evaluation it records, counted from 0 at the
// run's first successful evaluation, so that the graph's x axis is the run itself. A float
// holds these numbers exactly up to 2^24 (16.7 million evaluations); beyond that an entry
// lands on the nearest float, a shift no graph can show.
}  // namespace

void record_error_history(optimization_results& r, float error) {
    if (r.history_count == max_history) compact_error_history(r);
    const int32_t count = ++r.history_count;
    if (count == 1) {
        r.evaluations_recorded = 0;
        r.history_min = error;
        r.history_max = error;
    } else {
        if (error < r.history_min) r.history_min = error;
        if (error > r.history_max) r.history_max = error;
    }
    r.history_value[count] = error;
    r.history_index[count] = static_cast<float>(r.evaluations_recorded);
    if (r.evaluations_recorded < std::numeric_limits<int32_t>::max()) ++r.evaluations_recorded;
}

namespace {

// Which of the two a recorded evaluation became.
struct extremes_taken {
    bool best = false;
    bool worst = false;
};

// The best and the worst as every evaluation compares them: the shared results, a worker's
// block or one search's own extremes (search_extremes and optimization_results name these
// members alike). Strictly lower and strictly higher, so that of equal errors the first stays.
template <class extremes>
extremes_taken record_extremes(const engine& e, extremes& x, float error, const float vector[], int n) {
    extremes_taken taken;
    if (error < x.errors[result_best]) {
        publish_positions(x.positions[result_best], vector, n);
        x.errors[result_best] = error;
        std::memcpy(x.seat_errors[result_best], e.seat_errors, sizeof(e.seat_errors));
        publish_spectra(e, x.spectra[result_best]);
        const std::size_t rows = static_cast<std::size_t>(source_count(e.work));
        std::memcpy(x.best_reflection_points, e.reflection_points, rows * sizeof(e.reflection_points[0]));
        taken.best = true;
    }
    if (error > x.errors[result_worst]) {
        publish_positions(x.positions[result_worst], vector, n);
        x.errors[result_worst] = error;
        std::memcpy(x.seat_errors[result_worst], e.seat_errors, sizeof(e.seat_errors));
        publish_spectra(e, x.spectra[result_worst]);
        taken.worst = true;
    }
    return taken;
}

// Everything the window sees changes here, under both locks, taken wbymutex first.
void record_results(engine& e, float error, const float vector[], int n) {
    held_locks held(e.shared.locks, wbymutex, hwndmutex);
    optimization_results& r = e.shared.results;

    r.errors[result_current] = error;
    std::memcpy(r.seat_errors[result_current], e.seat_errors, sizeof(e.seat_errors));
    publish_spectra(e, r.spectra[result_current]);
    publish_positions(r.positions[result_current], vector, n);

    record_error_history(r, error);

    if (record_extremes(e, r, error, vector, n).best) copy_seat_spectra(e, e.seat_spectra, r.seat_spectra);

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
    const int32_t n = r.history_count;
    if (n < history_compaction_min_entries) return;
    float* value = r.history_value;
    float* index = r.history_index;

    const float range = r.history_max - r.history_min;
    const float hi = r.history_min + history_extreme_share_high * range;
    const float lo = r.history_min + history_extreme_share_low * range;

    int32_t least = 0;
    int32_t greatest = 0;
    for (int32_t i = 1; i <= n; ++i) {
        if (least == 0 && value[i] == r.history_min) least = i;
        if (greatest == 0 && value[i] == r.history_max) greatest = i;
    }
    const auto pinned = [&](int32_t i) { return i == 1 || i == n || i == least || i == greatest; };

    // The entries are grouped by equal spans of evaluation numbers, not by pairs of entries:
    // the recent entries, one per evaluation, lie far closer together than the ones already
    // compacted, and halving pair by pair would squeeze the older part of the run out of the
    // history within a few compactions. The latest entry is a group of its own. Each group
    // leaves one entry, or all of its pinned ones; with at most three pinned entries sharing
    // the other groups, the history keeps no more than half its entries.
    const int32_t spans = n / 2 - (history_pinned_entries - 1);
    const double first_x = index[1];
    const double span_x = static_cast<double>(index[n]) - first_x;
    const auto group_of = [&](int32_t i) -> int32_t {
        if (i == n) return spans;
        if (!(span_x > 0.0)) return 0;
        const double g = std::floor((index[i] - first_x) * spans / span_x);
        return static_cast<int32_t>(std::clamp(g, 0.0, static_cast<double>(spans - 1)));
    };

    // Groups with neither extreme alternate between keeping the larger and the smaller value,
    // so the compacted curve keeps the spread of the original.
    bool keep_larger = true;
    int32_t kept_count = 0;
    for (int32_t begin = 1; begin <= n;) {
        const int32_t group = group_of(begin);
        int32_t end = begin;
        while (end < n && group_of(end + 1) == group) ++end;

        int32_t kept[history_pinned_entries];
        int32_t kept_here = 0;
        for (int32_t i = begin; i <= end; ++i)
            if (pinned(i)) kept[kept_here++] = i;
        if (kept_here == 0) {
            int32_t larger = begin;
            int32_t smaller = begin;
            for (int32_t i = begin + 1; i <= end; ++i) {
                if (value[i] > value[larger]) larger = i;
                if (value[i] < value[smaller]) smaller = i;
            }
            if (value[larger] > hi) {
                kept[kept_here++] = larger;
            } else if (value[smaller] < lo) {
                kept[kept_here++] = smaller;
            } else {
                kept[kept_here++] = keep_larger ? larger : smaller;
                if (end > begin) keep_larger = !keep_larger;
            }
        }
        // The kept entries move down in order and never past an entry still to be read.
        for (int32_t k = 0; k < kept_here; ++k) {
            ++kept_count;
            value[kept_count] = value[kept[k]];
            index[kept_count] = index[kept[k]];
        }
        begin = end + 1;
    }
    r.history_count = kept_count;
}

void record_worker_evaluation(engine& e, worker_results& w, float error, const float vector[], int n) {
    std::unique_lock<std::mutex> lock(w.mutex);
    while (w.history_count == worker_history_capacity) {
        // The publisher empties the block every few milliseconds.
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        lock.lock();
    }
    const int64_t sequence = w.sequence->fetch_add(1, std::memory_order_relaxed);
    w.history_error[w.history_count] = error;
    w.history_sequence[w.history_count] = sequence;
    ++w.history_count;

    w.current_pending = true;
    w.current_sequence = sequence;
    w.current_error = error;
    std::memcpy(w.current_seat_errors, e.seat_errors, sizeof(e.seat_errors));
    publish_positions(w.current_positions, vector, n);
    publish_spectra(e, w.current_spectra);

    const extremes_taken taken = record_extremes(e, w.extremes, error, vector, n);
    if (taken.best) copy_seat_spectra(e, e.seat_spectra, w.best_seat_spectra);
    if (taken.best || taken.worst) w.extremes_pending = true;
    lock.unlock();
    e.engine_run_state = e.shared.run_state.load();
}

namespace {

// The sources of one arrangement, placed once for every receiving position, and where the
// listener stood as each was placed: the centre-line clearance is tested again for every
// source and may move the listener once more between two of them.
struct placed_arrangement {
    int count = 0;
    placed_source sources[max_sources];
    float listener_at[max_sources][3];
};

// A receiver on the room's centre line across its width sits on the pressure node of every
// odd width mode; it is kept 1 mm off.
void keep_off_centre_line(const room_configuration& work, float position[3]) {
    const float centre_line_y = 0.5f * work.room_dimensions[1];
    if (std::fabs(position[1] - centre_line_y) < centre_line_clearance_m) position[1] -= centre_line_clearance_m;
}

// The error parameter at one receiving position of the placed sources: image-source impulse
// response (and with the frequency-based calculation the modal sum) at that point, its two
// spectra smoothed, and their deviations combined. The long and short arrays then hold this
// position's spectra. The value may be non-finite; the caller refuses it. For the listener,
// `heard_at` gives the receiver of each source's images (the modal sum is taken at
// `position`); for a seat it is null and every source is heard at `position`.
float position_error(engine& e, const placed_arrangement& placed, const float position[3], const float (*heard_at)[3]) {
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
    float* long_re = e.long_re.data();
    float* long_im = e.long_im.data();
    float* short_re = e.short_re.data();
    float* short_im = e.short_im.data();

    if (frequency_based) {
        for (int k = 1; k <= long_n; ++k) modal_response[k] = {0.0f, 0.0f};
    }
    if (e.reference_path) e.arrivals.allocate();
    e.arrivals.count = 0;
    if (!e.reference_path) e.images.begin(room, order, dt, long_n, long_re, long_im);
    for (int s = 0; s < placed.count; ++s) {
        const placed_source& src = placed.sources[s];
        const float* receiver = heard_at != nullptr ? heard_at[s] : position;
        if (e.reference_path) {
            add_image_sources(e.arrivals, src.position, receiver, src.polarity, src.level_db, order, room);
        } else {
            e.images.add_source(src.position, receiver, src.polarity, src.level_db);
        }
    }
    if (frequency_based) {
        if (e.reference_path) {
            add_modal_response(modal_response, e.modal, e.modal_sources, dt, long_n, position, modal_lo, modal_hi);
        } else {
            e.modal_table.add(modal_response, e.modal_sources, position);
        }
    }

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
    const level_bins long_levels =
        time_based ? level_bins{computed_first_bin(e.grid, long_term), computed_last_bin(e.grid, long_term)}
                   : level_bins{std::max(modal_lo, first_modal_level_bin), modal_hi};
    smooth_spectrum(long_re, long_first, long_last, e.constants.smoothing_width_long, long_levels);
    const float long_deviation = spectrum_deviation(long_re, long_first, long_last);

    const int short_first = e.grid.first_bin[short_term];
    const int short_last = e.grid.last_bin[short_term];
    transform(e, short_re, short_im, short_n, e.short_plan);
    spectrum_levels(e, short_re, short_im, computed_first_bin(e.grid, short_term),
                    computed_last_bin(e.grid, short_term));
    smooth_spectrum(short_re, short_first, short_last, e.constants.smoothing_width_short,
                    {computed_first_bin(e.grid, short_term), computed_last_bin(e.grid, short_term)});
    const float short_deviation = spectrum_deviation(short_re, short_first, short_last);

    return combine_error(short_deviation, long_deviation, e.settings.weight_short_term, e.settings.weight_long_term);
}

}  // namespace

int evaluate_arrangement(engine& e, float& error, float vector[], int n) {
    // The results hold max_vector elements of each recorded arrangement.
    TESSALY_PRECONDITION(n >= 0 && n <= max_vector);
    room_configuration& work = e.work;

    const int settled = settle_constraints(work, vector, e.random_seed);
    if (settled != 0) {
        fail(e, settled);
        return settled;
    }

    float listener[3];
    for (int c = 0; c < 3; ++c) listener[c] = vector[listener_element(work, c)];

    e.modal_sources.count = 0;
    placed_arrangement placed;
    const bool frequency_based = e.frequency_based == 1;
    const int sources = source_count(work);
    for (int s = 0; s < sources; ++s) {
        // The first source is placed from the listener as given; the listener is then kept
        // off the centre line, tested again for every source, and every source is heard there.
        const placed_source src = place_source(work, s, vector, listener);
        keep_off_centre_line(work, listener);
        const int checked = check_source(work, s, src.position, listener, e.source_failure);
        if (checked != 0) {
            fail(e, checked);
            return checked;
        }
        for (int c = 0; c < 3; ++c) placed.listener_at[placed.count][c] = listener[c];
        placed.sources[placed.count++] = src;
        find_reflection_points(e.reflection_points[s], src.position, listener, work.room_dimensions);
        if (frequency_based) {
            float* row = e.modal_sources.position[e.modal_sources.count++];
            for (int c = 0; c < 3; ++c) row[c] = src.position[c];
        }
    }

    // The seats move with the listener; each is heard on its own, before the listener, so
    // that the spectra left in the arrays for the views are the listener's.
    const listening_seats& seats = work.seats;
    const int seat_count = std::clamp(seats.count, 0, max_seats);
    float seat_positions[max_seats][3];
    for (int j = 0; j < seat_count; ++j) {
        for (int c = 0; c < 3; ++c) seat_positions[j][c] = listener[c] + seats.offset[j][c];
        keep_off_centre_line(work, seat_positions[j]);
        for (int s = 0; s < placed.count; ++s) {
            const int checked =
                check_source_at_seat(s, placed.sources[s].position, j + 1, seat_positions[j], e.source_failure);
            if (checked != 0) {
                fail(e, checked);
                return checked;
            }
        }
    }
    bool finite = true;
    for (int j = 0; j < seat_count; ++j) {
        e.seat_errors[j] = position_error(e, placed, seat_positions[j], nullptr);
        finite = finite && std::isfinite(e.seat_errors[j]);
        publish_spectra(e, e.seat_spectra[j]);
    }
    float value = position_error(e, placed, listener, placed.listener_at);
    finite = finite && std::isfinite(value);
    if (seat_count > 0 && finite) {
        // Listener first, then the seats in order: the same sum on every call.
        float combined = value;
        for (int j = 0; j < seat_count; ++j) {
            if (seats.mode == seats_worst) {
                combined = std::max(combined, e.seat_errors[j]);
            } else {
                combined += e.seat_errors[j];
            }
        }
        if (seats.mode != seats_worst) combined /= static_cast<float>(seat_count + 1);
        value = combined;
    }
    // A NaN compares false with everything: the search cannot rank its points by it and the
    // run would end "finished" with no result. It ends as failed instead.
    if (!finite || !std::isfinite(value)) {
        fail(e, run_error_not_finite);
        return run_error_not_finite;
    }
    error = value;

    if (e.extremes != nullptr) record_extremes(e, *e.extremes, error, vector, n);
    if (e.staging != nullptr) {
        record_worker_evaluation(e, *e.staging, error, vector, n);
    } else {
        record_results(e, error, vector, n);
    }
    return 0;
}

}  // namespace tessaly
