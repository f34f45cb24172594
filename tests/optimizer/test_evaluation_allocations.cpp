// An evaluation allocates nothing: every table is sized when the engine is made or a run is
// prepared. This program replaces the global allocation functions with counting ones and
// runs a batch of evaluations in both modal modes, on both paths, after one warm-up.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "optimizer/evaluation_test_engine.h"
#include "optimizer/positions.h"
#include "optimizer/sensitivity.h"

namespace {

std::atomic<long> allocations{0};

void* counted_allocation(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void* counted_aligned_allocation(std::size_t size, std::align_val_t align) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = static_cast<std::size_t>(align);
    const std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded == 0 ? a : rounded)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return counted_allocation(size); }
void* operator new[](std::size_t size) { return counted_allocation(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size, std::align_val_t align) { return counted_aligned_allocation(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return counted_aligned_allocation(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace tessaly {
namespace {

using testing::evaluation_engine;

constexpr int batch = 50;

struct mode_case {
    const char* name;
    int frequency_based;
    bool reference;
    int seats;  // listening seats beside the listener, each heard on its own
};

const mode_case mode_cases[] = {
    {"time_based_fast", 0, false, 0},
    {"time_based_direct", 0, true, 0},
    {"frequency_based_fast", 1, false, 0},
    {"frequency_based_direct", 1, true, 0},
    {"time_based_fast_three_seats", 0, false, 3},
    {"frequency_based_fast_two_seats", 1, false, 2},
};

class allocation_free : public ::testing::TestWithParam<mode_case> {};

// After one warm-up evaluation a batch of evaluations, each with a different vector and with
// a repaint request installed, makes no heap allocation at all.
TEST_P(allocation_free, batch_of_evaluations_allocates_nothing) {
    const mode_case& m = GetParam();
    evaluation_engine t(10, m.frequency_based, m.reference);
    ASSERT_TRUE(t.prepare_ok);
    t.e->work.seats.count = m.seats;
    for (int k = 0; k < m.seats; ++k) t.e->work.seats.offset[k][1] = k % 2 == 0 ? 0.5f : -0.5f;
    int repaints = 0;
    t.shared.request_repaint = [&repaints] { ++repaints; };
    t.locks.log.reserve(8 * (batch + 1));  // the recording locks' own log must not grow
    float v[6] = {1.0f, 0.9f, 0.305f, 3.3f, 2.1335f, 1.14f};
    float error = 0.0f;
    ASSERT_EQ(evaluate_arrangement(*t.e, error, v, 6), 0);
    t.locks.log.clear();

    int failures = 0;
    const long before = allocations.load();
    for (int i = 0; i < batch; ++i) {
        float w[6] = {1.0f + 0.01f * static_cast<float>(i),  0.9f,    0.305f,
                      3.3f + 0.005f * static_cast<float>(i), 2.1335f, 1.14f};
        if (evaluate_arrangement(*t.e, error, w, 6) != 0) ++failures;
    }
    const long made = allocations.load() - before;
    EXPECT_EQ(made, 0);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(repaints, batch + 1);
}

INSTANTIATE_TEST_SUITE_P(modes, allocation_free, ::testing::ValuesIn(mode_cases),
                         [](const auto& row) { return std::string(row.param.name); });

// The arrival list belongs to the direct transcription alone: an engine on the fast path never
// holds it, and the direct path allocates it in its first evaluation, then never again.
TEST(arrival_list_allocation, made_by_the_first_direct_evaluation_only) {
    evaluation_engine t(10, 0, false);
    ASSERT_TRUE(t.prepare_ok);
    t.locks.log.reserve(8 * 4);  // the recording locks' own log must not grow
    float v[6] = {1.0f, 0.9f, 0.305f, 3.3f, 2.1335f, 1.14f};
    float error = 0.0f;
    EXPECT_FALSE(t.e->arrivals.allocated());
    ASSERT_EQ(evaluate_arrangement(*t.e, error, v, 6), 0);
    EXPECT_FALSE(t.e->arrivals.allocated());

    t.e->reference_path = true;
    const long before_first = allocations.load();
    ASSERT_EQ(evaluate_arrangement(*t.e, error, v, 6), 0);
    EXPECT_GT(allocations.load(), before_first);
    EXPECT_TRUE(t.e->arrivals.allocated());
    EXPECT_EQ(t.e->arrivals.count, arrivals_per_source(10) * source_count(t.e->work));

    const long before_second = allocations.load();
    ASSERT_EQ(evaluate_arrangement(*t.e, error, v, 6), 0);
    EXPECT_EQ(allocations.load(), before_second);
}

// The counting functions see allocations: the zero above is not the counter being blind.
TEST(allocation_counter, counts_a_vector_allocation) {
    const long before = allocations.load();
    std::vector<int> v(100);
    v[1] = 2;
    EXPECT_GT(allocations.load(), before);
    EXPECT_EQ(v[1], 2);
}

// Allocations of one sensitivity table for the default stereo pair, ILS1's box as it is or
// shrunk to the point it stands at.
long allocations_of_a_sensitivity_table(bool ils1_moves, int& rows) {
    auto t = std::make_unique<evaluation_engine>();
    t->e->work.constraints.min_distance_enabled = 0;
    t->e->work.constraints.stereo_enabled = 0;
    const float arrangement[6] = {1.2f, 0.9f, 0.305f, 3.3f, 2.1335f, 1.14f};
    for (int c = 0; c < 3 && !ils1_moves; ++c)
        t->e->work.independent[0].minimum[c] = t->e->work.independent[0].maximum[c] = arrangement[c];
    t->start_run();
    auto table = std::make_unique<sensitivity_table>();
    const long before = allocations.load();
    const int code = compute_sensitivity(*t->e, arrangement, *table);
    const long made = allocations.load() - before;
    rows = code == 0 ? table->count : -1;
    return made;
}

// A sensitivity table of fifteen rows (over a hundred arrangements scored) allocates exactly
// what one of six rows does: its engine copy, and nothing per evaluation.
TEST(sensitivity_allocations, independent_of_the_arrangements_scored) {
    int many = 0;
    int few = 0;
    const long with_ils1 = allocations_of_a_sensitivity_table(true, many);
    const long without_ils1 = allocations_of_a_sensitivity_table(false, few);
    EXPECT_EQ(many, 15);
    EXPECT_EQ(few, 6);
    EXPECT_GT(with_ils1, 0);  // the copy itself: the counter sees it
    EXPECT_EQ(with_ils1, without_ils1);
}

}  // namespace
}  // namespace tessaly
