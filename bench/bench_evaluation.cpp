// Evaluations per second of the whole pass on the default configuration: time-based at image
// order 10 and 20 and frequency-based, each on the fast path and on the direct transcription
// of the formulas, so the ratio shows in one run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "config/startup_data.h"
#include "optimizer/engine.h"
#include "optimizer/evaluation_pass.h"
#include "runctl/in_process_locks.h"

namespace tessaly {
namespace {

// Used when the run directory has no readable start-up file.
constexpr float fallback_wall_absorption = 0.1f;
constexpr int fallback_smoothing_short = 1;
constexpr int fallback_smoothing_long = 3;

struct bench_engine {
    in_process_locks locks;
    shared_run shared;
    std::unique_ptr<engine> e;
    bool ready = false;

    bench_engine(int image_order, int frequency_based, bool reference) {
        shared.locks = &locks;
        e = std::make_unique<engine>(shared);
        const std::string startup = std::string(TESSALY_RUN_DIR) + "/ls_room.ini";
        if (start_engine(*e, startup) != 0) {
            set_default_configuration(e->work);
            for (auto& axis : e->constants.wall_absorption) axis[0] = axis[1] = fallback_wall_absorption;
            e->constants.smoothing_width_short = fallback_smoothing_short;
            e->constants.smoothing_width_long = fallback_smoothing_long;
        }
        e->constants.time_based_image_order = image_order;
        e->settings.frequency_based_modal = frequency_based;
        e->reference_path = reference;
        ready = prepare_run_tables(*e) == 0;
        room_configuration record{};
        copy_configuration_from_engine(*e, record);
        reset_run_results(shared.results);
        shared.run_state = run_running;
        e->random_seed = 1;
    }
};

// args: image order, frequency-based (0/1), direct transcription (0/1).
void bm_evaluate_arrangement(benchmark::State& state) {
    bench_engine b(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                   state.range(2) != 0);
    if (!b.ready) {
        state.SkipWithError("configuration outside the supported range");
        return;
    }
    float vector[6];
    float error = 0.0f;
    long i = 0;
    for (auto _ : state) {
        // A slightly different arrangement every time, inside both constraints, so that no
        // cache and no branch history sees the same input twice in a row.
        const float step = static_cast<float>(i % 997) / 997.0f;
        vector[0] = 1.0f + 0.2f * step;
        vector[1] = 0.85f + 0.1f * step;
        vector[2] = 0.305f;
        vector[3] = 3.3f + 0.4f * step;
        vector[4] = 2.1335f;
        vector[5] = 1.14f;
        evaluate_arrangement(*b.e, error, vector, 6);
        benchmark::DoNotOptimize(error);
        ++i;
    }
    state.counters["evaluations"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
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

}  // namespace
}  // namespace tessaly
