// Evaluations per second of the whole pass on the default configuration: time-based at image
// order 10 and 20 and frequency-based, each on the fast path and on the direct transcription
// of the formulas, so the ratio shows in one run.
#include <benchmark/benchmark.h>

#include <string>

#include "optimizer/evaluation_pass.h"
#include "tests/optimizer/evaluation_test_engine.h"

namespace tessaly {
namespace {

// The run directory's start-up constants, the tests' fixed ones when it has no readable file.
using bench_engine = testing::basic_evaluation_engine<in_process_locks>;
const std::string startup_path = std::string(TESSALY_RUN_DIR) + "/ls_room.ini";

// Evaluates a slightly different arrangement every iteration, inside both constraints, so that
// no cache and no branch history sees the same input twice in a row.
void time_evaluations(benchmark::State& state, engine& e) {
    float vector[6];
    float error = 0.0f;
    long i = 0;
    for (auto _ : state) {
        const float step = static_cast<float>(i % 997) / 997.0f;
        vector[0] = 1.0f + 0.2f * step;
        vector[1] = 0.85f + 0.1f * step;
        vector[2] = 0.305f;
        vector[3] = 3.3f + 0.4f * step;
        vector[4] = 2.1335f;
        vector[5] = 1.14f;
        evaluate_arrangement(e, error, vector, 6);
        benchmark::DoNotOptimize(error);
        ++i;
    }
    state.counters["evaluations"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// args: image order, frequency-based (0/1), direct transcription (0/1).
void bm_evaluate_arrangement(benchmark::State& state) {
    bench_engine b(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0,
                   startup_path);
    if (!b.prepare_ok) {
        state.SkipWithError("configuration outside the supported range");
        return;
    }
    time_evaluations(state, *b.e);
}

BENCHMARK(bm_evaluate_arrangement)
    ->ArgNames({"order", "frequency_based", "direct"})
    ->Args({10, 0, 0})
    ->Args({10, 0, 1})
    ->Args({20, 0, 0})
    ->Args({20, 0, 1})
    ->Args({10, 1, 0})
    ->Args({10, 1, 1})
    ->Unit(benchmark::kMicrosecond);

// One evaluation with k listening seats along a sofa (every 0.3 m across the width, inside the
// room for the whole listener box), time-based at order 10: about k + 1 times one position.
void bm_evaluate_with_seats(benchmark::State& state) {
    bench_engine b(10, 0, false, startup_path);
    const int seats = static_cast<int>(state.range(0));
    b.e->work.seats.count = seats;
    for (int k = 0; k < seats; ++k) {
        b.e->work.seats.offset[k][0] = 0.0f;
        b.e->work.seats.offset[k][1] = (k % 2 == 0 ? 0.3f : -0.3f) * static_cast<float>(k / 2 + 1);
        b.e->work.seats.offset[k][2] = 0.0f;
    }
    if (!b.prepare_ok || !seats_problem(b.e->work).empty()) {
        state.SkipWithError("seats outside the room");
        return;
    }
    time_evaluations(state, *b.e);
}

BENCHMARK(bm_evaluate_with_seats)->ArgName("seats")->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessaly
