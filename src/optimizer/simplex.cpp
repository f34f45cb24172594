/*
 * Searches for a lower error value by moving the vertices of the caller's table in place, starting
 * from values that are already set. Each pass ranks the values, tests the endings, then replaces
 * the worst vertex by a reflected, expanded or contracted point, or shrinks the simplex when
 * contraction gains nothing. The evaluator may move a trial vector, so an accepted trial is copied
 * after its evaluation, together with the value that belongs to it. A stop request is looked for
 * before each pass and after each evaluation, and ends the search with the table as it then
 * stands.
 */
#include "optimizer/simplex.h"

#include <array>
#include <cmath>

namespace tessaly {

namespace {

constexpr float reflection_coefficient = 1.0f;
constexpr float expansion_coefficient = 2.0f;
constexpr float contraction_coefficient = 0.5f;
constexpr float shrink_factor = 0.5f;

using termination_record = std::array<char, termination_text_length>;

// Blanks fill the rest of the record and no terminating zero is added, so readers must go by the
// length; a longer text would be cut.
constexpr termination_record padded(std::string_view text) {
    termination_record r{};
    for (std::size_t i = 0; i < r.size(); ++i) r[i] = i < text.size() ? text[i] : ' ';
    return r;
}

// Each ends in the double quote that closes the text the results file opens before it.
constexpr std::array<termination_record, 3> termination_records = {
    padded("maximum number of iterations exceeded\""),
    padded("simplex nodes within 1mm of each other\""),
    padded("simplex nodes below user defined error tolerance\""),
};

struct ranking {
    int best;
    int worst;
    int second_worst;
};

// The lowest-numbered of equal lowest values stays best; equal first two values make
// vertex 1 (the second) the starting worst.
ranking rank_vertices(const float values[], int vertex_count) {
    // Reads the first two values unconditionally, so there must be at least two vertices. For the
    // values 3, 5, 4 it starts with worst 1 and second worst 0; the scan then makes vertex 2
    // second worst, since 4 lies between them.
    ranking k{0, 1, 0};
    if (values[0] > values[1]) {
        k.worst = 0;
        k.second_worst = 1;
    }
    // The scan passes the two starting vertices again, so the test against k.worst is what keeps
    // the worst vertex from becoming second worst too.
    for (int v = 0; v < vertex_count; ++v) {
        if (values[v] < values[k.best]) k.best = v;
        if (values[v] > values[k.worst]) {
            k.second_worst = k.worst;
            k.worst = v;
        } else if (values[v] > values[k.second_worst] && v != k.worst) {
            k.second_worst = v;
        }
    }
    return k;
}

// Scratch for one search: no allocation per iteration.
struct simplex_scratch {
    float centroid[max_vector];
    float reflected[max_vector];
    float trial[max_vector];  // expanded, contracted or shrunk point
};

}  // namespace

// For 3 and 1 this gives 200 * 2 / 4 = 100 per cent.
float error_spread_percent(float worst, float best) {
    float denominator = std::fabs(worst) + std::fabs(best);
    if (denominator == 0.0f) return 0.0f;
    return 200.0f * std::fabs(worst - best) / denominator;
}

bool vertices_within_tolerance(const vertex_table& table, int n) {
    for (int a = 0; a < n + 1; ++a)
        for (int b = a + 1; b < n + 1; ++b)
            for (int j = 0; j < n; ++j)
                if (std::fabs(table.vertices[a][j] - table.vertices[b][j]) > vertex_tolerance_m) return false;
    return true;
}

std::string_view termination_text(int32_t reason) {
    // Tested before the subtraction below, so that termination_not_set cannot index in front of
    // the table. The view returned stays valid because the records have static storage.
    if (reason < 1 || reason > 3) return {};
    const termination_record& r = termination_records[static_cast<std::size_t>(reason - 1)];
    return {r.data(), r.size()};
}

termination_reason simplex_minimise(vertex_table& table, int n, const run_settings& settings,
                                    simplex_evaluator& evaluator) {
    simplex_scratch s;
    const int vertex_count = n + 1;
    float* values = table.values;
    int32_t iterations = 0;

    for (;;) {
        const ranking k = rank_vertices(values, vertex_count);

        // Counts passes, not evaluations. Being tested first, the limit is the reason reported
        // when another ending holds as well, and a limit of 0 returns before anything is
        // evaluated.
        if (iterations == settings.max_iterations) return termination_iteration_limit;
        // The mode carries two switches: 10 or more turns on the error test, a last digit of 1 the
        // vertex test. Thus 1 tests the vertices only, 10 the error only and 11 both.
        if (settings.termination_mode > 9 &&
            error_spread_percent(values[k.worst], values[k.best]) < settings.error_tolerance)
            return termination_below_error_tolerance;
        if (settings.termination_mode % 10 == 1 && vertices_within_tolerance(table, n))
            return termination_within_tolerance_1mm;
        if (evaluator.run_state() == run_stop_requested) return termination_not_set;

        ++iterations;

        float* worst = table.vertices[k.worst];
        for (int j = 0; j < n; ++j) s.centroid[j] = 0.0f;
        for (int v = 0; v < vertex_count; ++v) {
            // The centroid is that of the n other vertices, hence the division by n and not by
            // vertex_count.
            if (v == k.worst) continue;
            for (int j = 0; j < n; ++j) s.centroid[j] += table.vertices[v][j];
        }
        for (int j = 0; j < n; ++j) s.centroid[j] /= static_cast<float>(n);

        // In one coordinate, centroid 2 and worst 5 reflect to 2 * 2 - 5 = -1; if the evaluation
        // leaves that in place, the expansion goes on to 2 * -1 - 2 = -4.
        for (int j = 0; j < n; ++j)
            s.reflected[j] = (1.0f + reflection_coefficient) * s.centroid[j] - reflection_coefficient * worst[j];
        float f_reflected = 0.0f;
        evaluator.evaluate(f_reflected, s.reflected, n);
        if (evaluator.run_state() == run_stop_requested) return termination_not_set;

        if (f_reflected <= values[k.best]) {
            // The expansion starts from the reflected point as its evaluation moved it.
            for (int j = 0; j < n; ++j)
                s.trial[j] = expansion_coefficient * s.reflected[j] + (1.0f - expansion_coefficient) * s.centroid[j];
            float f_expanded = 0.0f;
            evaluator.evaluate(f_expanded, s.trial, n);
            if (evaluator.run_state() == run_stop_requested) return termination_not_set;
            // Compared with the best value, not with f_reflected: with best 5, reflected 3 and
            // expanded 4 the expanded point is kept.
            if (f_expanded < values[k.best]) {
                copy_vector(worst, s.trial, n);
                values[k.worst] = f_expanded;
            } else {
                copy_vector(worst, s.reflected, n);
                values[k.worst] = f_reflected;
            }
        } else if (f_reflected < values[k.second_worst]) {
            copy_vector(worst, s.reflected, n);
            values[k.worst] = f_reflected;
        } else {
            // A reflected point that beats only the worst is stored first. As `worst` points into
            // the table, the contraction below then starts from the reflected side, and its value
            // must beat f_reflected; otherwise it starts from the old worst vertex.
            if (f_reflected < values[k.worst]) {
                copy_vector(worst, s.reflected, n);
                values[k.worst] = f_reflected;
            }
            for (int j = 0; j < n; ++j)
                s.trial[j] = contraction_coefficient * worst[j] + (1.0f - contraction_coefficient) * s.centroid[j];
            float f_contracted = 0.0f;
            evaluator.evaluate(f_contracted, s.trial, n);
            if (evaluator.run_state() == run_stop_requested) return termination_not_set;
            if (f_contracted < values[k.worst]) {
                copy_vector(worst, s.trial, n);
                values[k.worst] = f_contracted;
            } else {
                // The shrunk vertex keeps the midpoint as computed; only a copy is settled.
                const float* best = table.vertices[k.best];
                // The best vertex stays put and keeps its value, as the others are halved towards
                // it. A stop part-way leaves the later vertices unshrunk.
                for (int v = 0; v < vertex_count; ++v) {
                    if (v == k.best) continue;
                    float* vertex = table.vertices[v];
                    for (int j = 0; j < n; ++j) vertex[j] = shrink_factor * (vertex[j] + best[j]);
                    copy_vector(s.trial, vertex, n);
                    evaluator.evaluate(values[v], s.trial, n);
                    if (evaluator.run_state() == run_stop_requested) return termination_not_set;
                }
            }
        }
    }
}

}  // namespace tessaly
