#include "optimizer/run_driver.h"

#include "optimizer/constraints.h"
#include "optimizer/evaluation_pass.h"
#include "optimizer/lock_service.h"
#include "optimizer/parallel_run.h"
#include "optimizer/positions.h"
#include "optimizer/random_numbers.h"
#include "optimizer/results_file.h"
#include "optimizer/run_state_codes.h"

namespace tessaly {

namespace {

// A confirming search restarts from the previous search's final vertices, each coordinate
// scaled by a factor within this fraction of 1.
constexpr float confirm_perturbation = 0.05f;

constexpr int extreme_start_draws = 4;

void read_run_state(engine& e) { e.engine_run_state = e.shared.run_state.load(); }

// Search 1: the listener is drawn first, so that a loudspeaker tied to the listener on an
// axis draws within limits that already hold the listener's coordinate.
void draw_fresh_vertex(engine& e, float x[]) {
    room_configuration& w = e.work;
    const int n = w.independent_count;
    for (int c = 0; c < 3; ++c) x[3 * n + c] = starting_coordinate(e, w.listener.minimum[c], w.listener.maximum[c]);
    for (int i = 0; i < n; ++i) {
        independent_driver& d = w.independent[i];
        for (int c = 0; c < 3; ++c) {
            const int32_t rule = d.constrain_to_listener[c];
            if (rule % 2 == 1) d.minimum[c] = x[3 * n + c];
            if (rule >= 2) d.maximum[c] = x[3 * n + c];
            x[3 * i + c] = starting_coordinate(e, d.minimum[c], d.maximum[c]);
        }
    }
}

// A vertex placed by hand, taken after the drawn one: the limits tied to the listener are set
// from the placed listener, as a drawn vertex sets them from its own.
void take_placed_vertex(engine& e, const float placed[], float x[], int n) {
    room_configuration& w = e.work;
    copy_vector(x, placed, n);
    const int listener = 3 * w.independent_count;
    for (int i = 0; i < w.independent_count; ++i) {
        independent_driver& d = w.independent[i];
        for (int c = 0; c < 3; ++c) {
            const int32_t rule = d.constrain_to_listener[c];
            if (rule % 2 == 1) d.minimum[c] = x[listener + c];
            if (rule >= 2) d.maximum[c] = x[listener + c];
        }
    }
}

// Confirming search: the point is stored as drawn, even beyond its limits; only the
// evaluation's copy is clamped.
void draw_confirming_vertex(engine& e, const float previous[], float x[], int n) {
    for (int j = 0; j < n; ++j) {
        const float u = uniform_random(e.random_seed);
        x[j] = (1.0f + (u - 0.5f) * 2.0f * confirm_perturbation) * previous[j];
    }
}

// The classic order: every search on this thread, one after another, all drawing from the
// engine's one generator.
void run_searches_in_order(engine& e, results_file* file, std::string& text, bool& file_failed, run_observer& observer,
                           const float* placed) {
    const run_settings& settings = e.settings;
    // Vertices a stopped set-up never reached hold zeros rather than undefined values.
    vertex_table table{};
    engine_evaluator evaluator(e, observer);
    const int32_t total = search_count(settings);

    for (int32_t solution = 1; solution <= settings.solutions; ++solution) {
        for (int32_t search = 1; search <= settings.confirm_factor; ++search) {
            if (e.engine_run_state < 0 || file_failed) continue;
            termination_reason reason = termination_not_set;
            const float* start = solution == 1 && search == 1 ? placed : nullptr;
            if (!run_search(e, solution, search, table, evaluator, observer, reason, start)) continue;
            search_summary summary{};
            {
                held_locks hold(e.shared.locks, wbymutex);
                summary.searches_done = ++e.shared.solutions_found;
                if (file != nullptr) {
                    text.clear();
                    const bool stopped = e.engine_run_state == run_stop_requested;
                    write_solution_record(text, stopped, e.shared.solutions_found, reason, table.values[0]);
                    write_solution_block(text, e.work, e.shared.results);
                    if (!file->write(text)) file_failed = true;
                }
            }
            summary.solution = solution;
            summary.search = search;
            summary.searches_total = total;
            summary.reason = reason;
            summary.stopped_by_user = e.engine_run_state == run_stop_requested;
            summary.simplex_value = table.values[0];
            summary.table = &table;
            observer.search_finished(summary);
        }
    }
}

}  // namespace

bool run_search(engine& e, int32_t solution, int32_t search, vertex_table& table, engine_evaluator& evaluator,
                run_observer& observer, termination_reason& reason, const float* placed) {
    float x[max_vector];
    const int n = vector_length(e.work);
    int first_vertex = 0;
    if (search > 1) {
        copy_vector(x, table.vertices[0], n);
        evaluator.evaluate(table.values[0], x, n);
        first_vertex = 1;
    }
    for (int v = first_vertex; v <= n && e.engine_run_state >= 0; ++v) {
        if (search == 1)
            draw_fresh_vertex(e, x);
        else
            draw_confirming_vertex(e, table.vertices[v], x, n);
        const bool placed_here = v == 0 && search == 1 && placed != nullptr;
        int32_t run_seed = 0;
        if (placed_here) {
            // The drawn vertex is settled but not evaluated, so that the constraints' draws
            // leave the run's generator where a normal run's would be; the placed vertex then
            // settles from the repeatable seed, as every single evaluation does, and is scored
            // as it was while it was placed.
            float drawn[max_vector];
            copy_vector(drawn, x, n);
            settle_constraints(e.work, drawn, e.random_seed);
            take_placed_vertex(e, placed, x, n);
            run_seed = e.random_seed;
            seed_generator(e.random_seed, 1, 0);
        }
        copy_vector(table.vertices[v], x, n);
        // Only an arrangement that was scored is a result worth keeping: a run whose every
        // evaluation failed leaves the last run's results, saved or not, as they were.
        if (evaluator.evaluate(table.values[v], x, n) >= 0) e.shared.results_unsaved = 1;
        if (placed_here) e.random_seed = run_seed;
        read_run_state(e);
    }

    // A failure while the vertices were set up starts no search; a stop still reaches the
    // minimiser, which returns at its first stop test and is recorded.
    if (e.engine_run_state < run_stop_requested) return false;

    observer.search_starting(solution, search, table, n);
    reason = simplex_minimise(table, n, e.settings, evaluator);
    return true;
}

int engine_evaluator::evaluate(float& error, float v[], int n) {
    observer_.evaluation_starting(v, n);
    const int code = evaluate_arrangement(e_, error, v, n);
    if (code < 0) {
        // The pass left the error unwritten and stored the failure in run_state; the search
        // compares a value above every real error and the driver sees the code.
        error = failed_evaluation_error;
        read_run_state(e_);
    }
    ++evaluations_;
    observer_.evaluation_finished(evaluations_);
    return code;
}

int32_t engine_evaluator::run_state() const { return e_.engine_run_state; }

float starting_coordinate(engine& e, float a, float b) {
    float s;
    if (e.settings.extreme_starts == 1) {
        // The mean of four draws gathers near one half; shifting it by one half moves that
        // peak to both ends of the range.
        s = 0.0f;
        for (int k = 0; k < extreme_start_draws; ++k) s += uniform_random(e.random_seed);
        s /= static_cast<float>(extreme_start_draws);
        if (s > 0.5f)
            s -= 0.5f;
        else
            s += 0.5f;
    } else {
        s = uniform_random(e.random_seed);
    }
    return a + (b - a) * s;
}

int run_optimisation(engine& e, room_configuration& record, const run_request& request, run_observer& observer) {
    const run_settings& settings = e.settings;
    const int32_t clock =
        request.seconds_since_midnight >= 0 ? request.seconds_since_midnight : seconds_since_midnight_now();
    seed_generator(e.random_seed, settings.repeatable_starts, clock);
    // prepare_run_tables takes over the modal switch of the run settings for the pass.

    // A box outside the room would place the listener or a loudspeaker outside it, and the
    // results would report those positions as a solution.
    std::string outside = room_dimensions_problem(e.work.room_dimensions);
    if (outside.empty()) outside = limits_outside_room(e.work);
    // A listener box made larger since the seats were set may carry a seat out of the room.
    if (outside.empty()) outside = seats_problem(e.work);
    if (!outside.empty()) {
        observer.run_failed(run_refused_limits, outside);
        return run_refused_limits;
    }

    const int prepared = prepare_run_tables(e);
    if (prepared < 0) {
        observer.run_failed(run_refused_capacity, capacity_message(prepared));
        return run_refused_capacity;
    }

    {
        held_locks hold(e.shared.locks, wbymutex);
        e.shared.solutions_found = 0;
    }
    e.engine_run_state = run_running;
    e.source_failure = {};

    const bool writing = !request.results_path.empty();
    results_file file;
    std::string text;
    text.reserve(64 * 1024);
    if (writing) {
        if (!file.open(request.results_path)) {
            observer.run_failed(run_results_file_unopened, file.error());
            return run_results_file_unopened;
        }
        write_results_header(text, e.work, settings);
        if (request.placed_start) write_placed_start_line(text, request.placed_vector, vector_length(e.work));
        if (!file.write(text)) {
            std::string message = file.error();
            file.close();
            observer.run_failed(run_results_file_failed, message);
            return run_results_file_failed;
        }
    }

    {
        // The window copies the record for its views under the same locks.
        held_locks held(e.shared.locks, wbymutex, hwndmutex);
        copy_configuration_from_engine(e, record);
    }

    bool file_failed = false;
    if (worker_count_for_jobs(request.jobs) >= 2) {
        parallel_run_output output{writing ? &file : nullptr, &text, &file_failed};
        run_searches_in_parallel(e, request, output, observer);
    } else {
        run_searches_in_order(e, writing ? &file : nullptr, text, file_failed, observer,
                              request.placed_start ? request.placed_vector : nullptr);
    }

    if (writing) {
        if (!file.close()) file_failed = true;
        if (file_failed) {
            // A results file that is incomplete holds no results worth saving.
            e.shared.results_unsaved = 0;
            observer.run_failed(run_results_file_failed, file.error());
            return run_results_file_failed;
        }
    }

    observer.end_of_run(e.engine_run_state);
    return run_completed;
}

end_of_run_message end_of_run_text(int32_t code) {
    switch (code) {
        case run_running:
            return {"Optimization progress", "Optimization has finished", true};
        case run_stereo_failed:
        case run_min_distance_failed:
            return {"Optimization progress : Please check configuration",
                    "The optimization routine has failed to find any suitable starting points", false};
        case run_source_outside_room:
        case run_source_on_listener:
            return {"Optimization progress : Please check configuration",
                    "A dependent loudspeaker moved too close to the listener or a room boundary", false};
        case run_error_not_finite:
            return {"Optimization progress : Please check configuration",
                    "Optimization failed: the error parameter is not a number", false};
        default:
            return {"Optimization progress", "Optimization was terminated by user", true};
    }
}

const char* end_of_run_second_text(int32_t code) {
    if (code == run_stereo_failed) return "The optimisation routine could not comply with stereo angular constraints";
    if (code == run_min_distance_failed)
        return "The optimisation routine could not move source and receiver far enough apart";
    return nullptr;
}

std::string end_of_run_detail(const engine& e, const room_configuration& record, const speaker_name_list& names,
                              int32_t code) {
    if (code != run_source_outside_room && code != run_source_on_listener) return {};
    if (e.source_failure.code != code) return {};
    return source_failure_text(record, names, e.source_failure);
}

}  // namespace tessaly
