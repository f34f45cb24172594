// The downhill simplex on its own: ranking, the three termination tests and their order,
// stop requests, the shrink step and convergence on smooth functions.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "optimizer/simplex.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

// Counts every allocation of this test program, so that a search can be shown to make none.
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace tessaly {
namespace {

// An evaluator around a plain function; it records every trial point and can request a stop
// after a given number of evaluations, as the Stop command does between evaluations.
class function_evaluator final : public simplex_evaluator {
public:
    using function = std::function<float(float v[], int n, int call)>;
    explicit function_evaluator(function f, int stop_after = -1) : f_(std::move(f)), stop_after_(stop_after) {}

    int evaluate(float& error, float v[], int n) override {
        error = f_(v, n, calls_);
        ++calls_;
        if (record_) points_.emplace_back(v, v + n);
        if (stop_after_ >= 0 && calls_ >= stop_after_) state_ = run_stop_requested;
        return 0;
    }
    int32_t run_state() const override { return state_; }

    int calls() const { return calls_; }
    const std::vector<std::vector<float>>& points() const { return points_; }
    void set_state(int32_t s) { state_ = s; }
    void set_recording(bool r) { record_ = r; }

private:
    function f_;
    int stop_after_;
    int calls_ = 0;
    int32_t state_ = run_running;
    bool record_ = true;
    std::vector<std::vector<float>> points_;
};

run_settings settings_with(int32_t mode, int32_t max_iterations, float tolerance = 0.0001f) {
    run_settings s{};
    s.termination_mode = mode;
    s.max_iterations = max_iterations;
    s.error_tolerance = tolerance;
    return s;
}

// n + 1 vertices: vertex 0 at `origin`, vertex v displaced by `step` on coordinate v - 1.
void axis_simplex(vertex_table& t, int n, const float origin[], float step) {
    for (int v = 0; v <= n; ++v) {
        for (int j = 0; j < n; ++j) t.vertices[v][j] = origin[j];
        if (v > 0) t.vertices[v][v - 1] += step;
    }
}

float shifted_bowl(const float v[], int n) {
    // Minimum 1.0 at centre_j = 0.5 + 0.25 j, with unequal curvatures.
    float sum = 1.0f;
    for (int j = 0; j < n; ++j) {
        const float d = v[j] - (0.5f + 0.25f * static_cast<float>(j));
        sum += (1.0f + static_cast<float>(j)) * d * d;
    }
    return sum;
}

// With an iteration limit of 0 the search returns at once with reason 1, before any test of
// the spread, even when every value is equal.
TEST(simplex, iteration_limit_zero_returns_at_once) {
    vertex_table t{};
    const float origin[2] = {0, 0};
    axis_simplex(t, 2, origin, 1.0f);
    for (float& v : t.values) v = 3.0f;
    function_evaluator f([](float*, int, int) { return 0.0f; });
    EXPECT_EQ(simplex_minimise(t, 2, settings_with(termination_either, 0), f), termination_iteration_limit);
    EXPECT_EQ(f.calls(), 0);
}

// A two-dimensional search whose three vertices, and every trial point, have the error
// `value`; returns the reason it ended and counts the evaluations in `calls`.
termination_reason search_on_equal_values(float value, const run_settings& settings, int& calls) {
    vertex_table t{};
    const float origin[2] = {0, 0};
    axis_simplex(t, 2, origin, 1.0f);
    for (int v = 0; v < 3; ++v) t.values[v] = value;
    function_evaluator f([value](float*, int, int) { return value; });
    const termination_reason reason = simplex_minimise(t, 2, settings, f);
    calls = f.calls();
    return reason;
}

struct equal_values_case {
    const char* name;
    float value;
    int32_t mode;
    termination_reason expected;
    int expected_calls;
};

// Equal values have no spread: modes 10 and 11 end at once with reason 3 (zero values, whose
// spread is 0/0, included), while mode 1 never looks at the spread and runs to its limit.
TEST(simplex, equal_values_and_the_spread_test) {
    const equal_values_case cases[] = {
        {"all_equal_mode_10", 2.5f, termination_error_tolerance, termination_below_error_tolerance, 0},
        {"all_equal_mode_11", 2.5f, termination_either, termination_below_error_tolerance, 0},
        {"all_zero_mode_10", 0.0f, termination_error_tolerance, termination_below_error_tolerance, 0},
        {"all_zero_mode_11", 0.0f, termination_either, termination_below_error_tolerance, 0},
        {"all_equal_mode_1", 2.5f, termination_within_1mm, termination_iteration_limit, -1},
        {"all_zero_mode_1", 0.0f, termination_within_1mm, termination_iteration_limit, -1},
    };
    for (const equal_values_case& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        EXPECT_EQ(search_on_equal_values(c.value, settings_with(c.mode, 10), calls), c.expected);
        if (c.expected_calls >= 0)
            EXPECT_EQ(calls, c.expected_calls);
        else
            EXPECT_GT(calls, 0);
    }
}

// The spread is 200 |worst - best| / (|worst| + |best|) per cent, 0/0 reported as no spread.
TEST(simplex, spread_in_per_cent) {
    EXPECT_FLOAT_EQ(error_spread_percent(3.0f, 1.0f), 100.0f);
    EXPECT_FLOAT_EQ(error_spread_percent(-1.0f, 1.0f), 200.0f);
    EXPECT_FLOAT_EQ(error_spread_percent(0.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(error_spread_percent(1.0001f, 1.0f), 200.0f * (1.0001f - 1.0f) / 2.0001f);
}

struct tolerance_edge_case {
    const char* name;
    float value;  // every vertex's error
    float tolerance;
    termination_reason expected;
};

// The tolerance test is the spread below the tolerance, for zero errors (spread 0/0, no
// spread) as for any others: the least and the largest tolerance the dialog takes end a
// search of equal values at once, and a tolerance of 0 or below never ends one.
TEST(simplex, tolerance_test_is_the_spread_below_the_tolerance) {
    const tolerance_edge_case cases[] = {
        {"zero_errors_least_tolerance", 0.0f, 1e-10f, termination_below_error_tolerance},
        {"zero_errors_largest_tolerance", 0.0f, 1.0f, termination_below_error_tolerance},
        {"equal_errors_least_tolerance", 2.5f, 1e-10f, termination_below_error_tolerance},
        {"zero_errors_tolerance_0", 0.0f, 0.0f, termination_iteration_limit},
        {"zero_errors_negative_tolerance", 0.0f, -1.0f, termination_iteration_limit},
        {"equal_errors_tolerance_0", 2.5f, 0.0f, termination_iteration_limit},
        {"equal_errors_negative_tolerance", 2.5f, -1.0f, termination_iteration_limit},
    };
    for (const tolerance_edge_case& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        EXPECT_EQ(search_on_equal_values(c.value, settings_with(termination_error_tolerance, 5, c.tolerance), calls),
                  c.expected);
        EXPECT_EQ(calls == 0, c.expected == termination_below_error_tolerance);
    }
}

// A spread just above the tolerance goes on; once the per-cent test holds, mode 10 ends with
// reason 3 before the 1 mm test is consulted.
TEST(simplex, spread_test_comes_before_the_1mm_test) {
    vertex_table t{};
    const float origin[2] = {0, 0};
    axis_simplex(t, 2, origin, 0.0005f);  // already within 1 mm
    t.values[0] = 1.0f;
    t.values[1] = 1.0f;
    t.values[2] = 1.0f;
    function_evaluator f([](float*, int, int) { return 1.0f; });
    EXPECT_EQ(simplex_minimise(t, 2, settings_with(termination_either, 10), f), termination_below_error_tolerance);

    t.values[2] = 2.0f;  // spread 66 % : only the 1 mm test can end it in mode 11
    EXPECT_EQ(simplex_minimise(t, 2, settings_with(termination_either, 10), f), termination_within_tolerance_1mm);
    EXPECT_EQ(f.calls(), 0);
}

struct tolerance_case {
    const char* name;
    float a;
    float b;
    bool within;
};

// The 1 mm test is per coordinate and includes its limit: a difference of exactly 0.001
// counts as within, anything above it on a single coordinate does not.
TEST(simplex, vertices_within_tolerance_per_coordinate) {
    const tolerance_case cases[] = {
        {"identical", 1.0f, 1.0f, true},
        {"exactly_0_001_from_zero", 0.0f, 0.001f, true},
        {"exactly_0_001_at_2_m", 2.0f, 2.001f, true},
        {"just_above", 0.0f, 0.0011f, false},
        {"a_centimetre", 1.0f, 1.01f, false},
    };
    for (const tolerance_case& c : cases) {
        SCOPED_TRACE(c.name);
        vertex_table t{};
        for (int v = 0; v < 3; ++v) {
            t.vertices[v][0] = 1.0f;
            t.vertices[v][1] = c.a;
        }
        t.vertices[0][1] = c.b;
        EXPECT_EQ(vertices_within_tolerance(t, 2), c.within);
    }
    // Each coordinate within 1 mm although the diagonal distance is above 1 mm.
    vertex_table t{};
    t.vertices[1][0] = 0.001f;
    t.vertices[1][1] = 0.001f;
    t.vertices[1][2] = 0.001f;
    EXPECT_TRUE(vertices_within_tolerance(t, 2));
}

// Mode 1 ends with reason 2 once the vertices lie within 1 mm, whatever their spread.
TEST(simplex, mode_1_ends_on_the_1mm_test) {
    vertex_table t{};
    const float origin[2] = {0.0f, 0.0f};
    axis_simplex(t, 2, origin, 0.001f);
    t.values[0] = 1.0f;
    t.values[1] = 50.0f;
    t.values[2] = 100.0f;
    function_evaluator f([](float*, int, int) { return 0.0f; });
    EXPECT_EQ(simplex_minimise(t, 2, settings_with(termination_within_1mm, 100), f), termination_within_tolerance_1mm);
    EXPECT_EQ(f.calls(), 0);
}

// With values(1) equal to values(2) the worst starts at vertex 2, so the first reflection is
// taken through the centroid of vertices 1 and 3 from vertex 2.
TEST(simplex, first_two_equal_values_make_the_second_worst) {
    vertex_table t{};
    const float origin[2] = {0.0f, 0.0f};
    axis_simplex(t, 2, origin, 1.0f);  // (0,0), (1,0), (0,1)
    t.values[0] = 5.0f;
    t.values[1] = 5.0f;
    t.values[2] = 1.0f;
    function_evaluator f([](float*, int, int) { return 3.0f; });
    simplex_minimise(t, 2, settings_with(termination_within_1mm, 1), f);
    ASSERT_GE(f.points().size(), 1u);
    // centroid of (0,0) and (0,1) is (0,0.5); reflection of (1,0) is (-1,1).
    EXPECT_FLOAT_EQ(f.points()[0][0], -1.0f);
    EXPECT_FLOAT_EQ(f.points()[0][1], 1.0f);
    // f_r = 3 lies between best (1) and second worst (5): vertex 2 takes the point.
    EXPECT_FLOAT_EQ(t.vertices[1][0], -1.0f);
    EXPECT_FLOAT_EQ(t.values[1], 3.0f);
}

// Of two equal lowest values the lower-numbered vertex is best: a shrink moves every other
// vertex halfway towards vertex 1 and leaves vertex 1 where it is.
TEST(simplex, lowest_numbered_of_equal_lowest_values_is_best) {
    vertex_table t{};
    const float origin[2] = {0.0f, 0.0f};
    axis_simplex(t, 2, origin, 1.0f);  // (0,0), (1,0), (0,1)
    t.values[0] = 1.0f;
    t.values[1] = 3.0f;
    t.values[2] = 1.0f;
    // Reflection and contraction both worse than the worst: shrink.
    function_evaluator f([](float*, int, int call) { return call < 2 ? 100.0f : 7.0f; });
    EXPECT_EQ(simplex_minimise(t, 2, settings_with(termination_within_1mm, 1), f), termination_iteration_limit);
    EXPECT_EQ(f.calls(), 4);  // reflection, contraction, two shrunk vertices
    EXPECT_FLOAT_EQ(t.vertices[0][0], 0.0f);
    EXPECT_FLOAT_EQ(t.vertices[0][1], 0.0f);
    EXPECT_FLOAT_EQ(t.vertices[1][0], 0.5f);
    EXPECT_FLOAT_EQ(t.vertices[2][1], 0.5f);
    EXPECT_FLOAT_EQ(t.values[0], 1.0f);
    EXPECT_FLOAT_EQ(t.values[1], 7.0f);
    EXPECT_FLOAT_EQ(t.values[2], 7.0f);
}

// A replaced vertex takes the trial point as its evaluation moved it; a shrunk vertex keeps
// the midpoint as computed, because only a copy is handed to the evaluation.
TEST(simplex, moved_trial_points_and_the_shrink_copy) {
    // The evaluation clamps the first coordinate to at most 0.25.
    auto clamp_first = [](float v[]) {
        if (v[0] > 0.25f) v[0] = 0.25f;
    };

    vertex_table t{};
    const float origin[2] = {0.0f, 0.0f};
    axis_simplex(t, 2, origin, 1.0f);
    t.values[0] = 1.0f;
    t.values[1] = 2.0f;
    t.values[2] = 10.0f;  // worst: (0,1); centroid (0.5, 0); reflection (1, -1)
    function_evaluator moved([&](float v[], int, int) {
        clamp_first(v);
        return 1.5f;
    });
    simplex_minimise(t, 2, settings_with(termination_within_1mm, 1), moved);
    EXPECT_FLOAT_EQ(t.vertices[2][0], 0.25f);
    EXPECT_FLOAT_EQ(t.vertices[2][1], -1.0f);

    vertex_table s{};
    axis_simplex(s, 2, origin, 1.0f);
    const float far[2] = {2.0f, 0.0f};
    for (int j = 0; j < 2; ++j) s.vertices[1][j] = far[j];
    s.values[0] = 1.0f;
    s.values[1] = 3.0f;
    s.values[2] = 2.0f;
    function_evaluator shrink([&](float v[], int, int call) {
        clamp_first(v);
        return call < 2 ? 100.0f : 5.0f;
    });
    simplex_minimise(s, 2, settings_with(termination_within_1mm, 1), shrink);
    ASSERT_EQ(shrink.calls(), 4);
    EXPECT_FLOAT_EQ(s.vertices[1][0], 1.0f);        // midpoint of 2.0 and 0.0, not clamped
    EXPECT_FLOAT_EQ(shrink.points()[2][0], 0.25f);  // the copy was clamped
}

// A reflection at least as good as the best is followed by an expansion 2r - c; the better
// of the two replaces the worst vertex.
TEST(simplex, expansion_after_a_good_reflection) {
    vertex_table t{};
    const float origin[2] = {0.0f, 0.0f};
    axis_simplex(t, 2, origin, 1.0f);
    t.values[0] = 1.0f;
    t.values[1] = 2.0f;
    t.values[2] = 10.0f;  // centroid (0.5, 0), reflection (1, -1), expansion (1.5, -2)
    function_evaluator f([](float*, int, int call) { return call == 0 ? 1.0f : 0.5f; });
    simplex_minimise(t, 2, settings_with(termination_within_1mm, 1), f);
    ASSERT_EQ(f.calls(), 2);
    EXPECT_FLOAT_EQ(f.points()[1][0], 1.5f);
    EXPECT_FLOAT_EQ(f.points()[1][1], -2.0f);
    EXPECT_FLOAT_EQ(t.vertices[2][0], 1.5f);
    EXPECT_FLOAT_EQ(t.values[2], 0.5f);

    vertex_table u{};
    axis_simplex(u, 2, origin, 1.0f);
    u.values[0] = 1.0f;
    u.values[1] = 2.0f;
    u.values[2] = 10.0f;
    function_evaluator g([](float*, int, int call) { return call == 0 ? 0.9f : 4.0f; });
    simplex_minimise(u, 2, settings_with(termination_within_1mm, 1), g);
    EXPECT_FLOAT_EQ(u.vertices[2][0], 1.0f);  // the reflection kept
    EXPECT_FLOAT_EQ(u.values[2], 0.9f);
}

// A stop requested during the search returns after the evaluation in progress without a
// reason, and the replacement that evaluation would have made is not made.
TEST(simplex, stop_returns_without_a_reason) {
    vertex_table t{};
    const float origin[2] = {0.0f, 0.0f};
    axis_simplex(t, 2, origin, 1.0f);
    t.values[0] = 1.0f;
    t.values[1] = 2.0f;
    t.values[2] = 10.0f;
    const vertex_table before = t;
    function_evaluator f([](float*, int, int) { return 0.1f; }, 1);
    EXPECT_EQ(simplex_minimise(t, 2, settings_with(termination_either, 500), f), termination_not_set);
    EXPECT_EQ(f.calls(), 1);
    for (int v = 0; v < 3; ++v) {
        EXPECT_EQ(t.values[v], before.values[v]);
        for (int j = 0; j < 2; ++j) EXPECT_EQ(t.vertices[v][j], before.vertices[v][j]);
    }

    // A stop already requested on entry: no evaluation at all.
    function_evaluator g([](float*, int, int) { return 0.1f; });
    g.set_state(run_stop_requested);
    EXPECT_EQ(simplex_minimise(t, 2, settings_with(termination_either, 500), g), termination_not_set);
    EXPECT_EQ(g.calls(), 0);
}

// A stop in the middle of a shrink keeps the vertices already shrunk and re-evaluated.
TEST(simplex, stop_during_a_shrink) {
    vertex_table t{};
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    axis_simplex(t, 3, origin, 1.0f);
    t.values[0] = 1.0f;
    t.values[1] = 2.0f;
    t.values[2] = 3.0f;
    t.values[3] = 4.0f;
    function_evaluator f([](float*, int, int call) { return call < 2 ? 100.0f : 6.0f; }, 3);
    EXPECT_EQ(simplex_minimise(t, 3, settings_with(termination_either, 500), f), termination_not_set);
    EXPECT_FLOAT_EQ(t.vertices[1][0], 0.5f);
    EXPECT_FLOAT_EQ(t.values[1], 6.0f);
    EXPECT_FLOAT_EQ(t.vertices[2][1], 1.0f);  // not reached
    EXPECT_FLOAT_EQ(t.values[2], 3.0f);
}

// Failure codes from the evaluation do not end the search: only its own tests do.
TEST(simplex, failure_codes_do_not_end_the_search) {
    class failing final : public simplex_evaluator {
    public:
        int evaluate(float& error, float[], int) override {
            ++calls;
            error = 1.0e30f;
            state = run_stereo_failed;
            return run_stereo_failed;
        }
        int32_t run_state() const override { return state; }
        int calls = 0;
        int32_t state = run_running;
    } f;
    vertex_table t{};
    const float origin[2] = {0.0f, 0.0f};
    axis_simplex(t, 2, origin, 1.0f);
    t.values[0] = 1.0f;
    t.values[1] = 2.0f;
    t.values[2] = 3.0f;
    EXPECT_EQ(simplex_minimise(t, 2, settings_with(termination_either, 5), f), termination_iteration_limit);
    EXPECT_GE(f.calls, 5);
}

// On a shifted quadratic bowl in 6 dimensions the search finds the minimum, ends on one of
// its convergence tests rather than the iteration limit, and allocates nothing.
TEST(simplex, converges_on_a_shifted_bowl_in_six_dimensions) {
    const int n = 6;
    vertex_table t{};
    const float origin[n] = {0, 0, 0, 0, 0, 0};
    axis_simplex(t, n, origin, 0.5f);
    function_evaluator f([](float v[], int m, int) { return shifted_bowl(v, m); });
    f.set_recording(false);
    for (int v = 0; v <= n; ++v) t.values[v] = shifted_bowl(t.vertices[v], n);

    const long before = allocations.load();
    const termination_reason reason = simplex_minimise(t, n, settings_with(termination_either, 5000, 1e-6f), f);
    const long during = allocations.load() - before;

    EXPECT_NE(reason, termination_iteration_limit);
    EXPECT_NE(reason, termination_not_set);
    EXPECT_EQ(during, 0);
    int best = 0;
    for (int v = 1; v <= n; ++v)
        if (t.values[v] < t.values[best]) best = v;
    EXPECT_NEAR(t.values[best], 1.0f, 1e-4f);
    for (int j = 0; j < n; ++j)
        EXPECT_NEAR(t.vertices[best][j], 0.5f + 0.25f * static_cast<float>(j), 0.01f) << "coordinate " << j;
}

// With mode 1 the same bowl is searched until the vertices lie within 1 mm.
TEST(simplex, converges_to_within_1mm_in_mode_1) {
    const int n = 6;
    vertex_table t{};
    const float origin[n] = {2, 2, 2, 2, 2, 2};
    axis_simplex(t, n, origin, -0.7f);
    function_evaluator f([](float v[], int m, int) { return shifted_bowl(v, m); });
    f.set_recording(false);
    for (int v = 0; v <= n; ++v) t.values[v] = shifted_bowl(t.vertices[v], n);
    EXPECT_EQ(simplex_minimise(t, n, settings_with(termination_within_1mm, 10000), f),
              termination_within_tolerance_1mm);
    EXPECT_TRUE(vertices_within_tolerance(t, n));
    for (int j = 0; j < n; ++j) EXPECT_NEAR(t.vertices[0][j], 0.5f + 0.25f * static_cast<float>(j), 0.02f);
}

// An iteration limit of k makes exactly k iterations: one reflection each on a function
// where every reflection is accepted outright.
TEST(simplex, iteration_limit_counts_iterations) {
    vertex_table t{};
    const float origin[2] = {0.0f, 0.0f};
    axis_simplex(t, 2, origin, 1.0f);
    t.values[0] = 1.0f;
    t.values[1] = 2.0f;
    t.values[2] = 3.0f;
    // Every reflection lies between best and second worst: one evaluation per iteration.
    function_evaluator f([](float*, int, int call) { return 1.0f + std::ldexp(1.0f, -(call + 1)); });
    EXPECT_EQ(simplex_minimise(t, 2, settings_with(termination_within_1mm, 7), f), termination_iteration_limit);
    EXPECT_EQ(f.calls(), 7);
}

// Each termination text is a 100-character record, ending in the closing quote and blanks.
TEST(simplex, termination_texts_are_100_character_records) {
    const char* texts[] = {
        "maximum number of iterations exceeded\"",
        "simplex nodes within 1mm of each other\"",
        "simplex nodes below user defined error tolerance\"",
    };
    for (int reason = 1; reason <= 3; ++reason) {
        const std::string expected = texts[reason - 1];
        const std::string_view record = termination_text(reason);
        ASSERT_EQ(record.size(), 100u);
        EXPECT_EQ(std::string(record.substr(0, expected.size())), expected);
        EXPECT_EQ(std::string(record.substr(expected.size())), std::string(100 - expected.size(), ' '));
    }
    EXPECT_EQ(termination_text(1).substr(38), std::string(62, ' '));
    EXPECT_TRUE(termination_text(0).empty());
}

}  // namespace
}  // namespace tessaly
