// A whole default run (two solutions, each confirmed) in both modal modes: evaluations per
// second with the minimiser, the driver, the locked bookkeeping and the results file, beside
// the same evaluations replayed alone, so that the driver's share of the time shows.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "optimizer/engine.h"
#include "optimizer/evaluation_pass.h"
#include "optimizer/parallel_run.h"
#include "optimizer/positions.h"
#include "optimizer/run_driver.h"
#include "runctl/in_process_locks.h"

namespace tessaly {
namespace {

const std::string startup_path = std::string(TESSALY_RUN_DIR) + "/ls_room.ini";

class counting_observer final : public run_observer {
public:
    explicit counting_observer(std::vector<std::vector<float>>* record) : record_(record) {}
    void end_of_run(int32_t code) override { last_code = code; }
    void run_failed(int32_t code, const std::string&) override { last_code = code; }
    void evaluation_starting(const float* v, int n) override {
        if (record_) record_->emplace_back(v, v + n);
    }
    void evaluation_finished(int64_t count) override { evaluations = count; }
    int32_t last_code = 0;
    int64_t evaluations = 0;

private:
    std::vector<std::vector<float>>* record_;
};

// The window's start and the worker's preparation, with repeatable starts so that every
// iteration makes the same run.
struct bench_run {
    shared_run shared;
    in_process_locks locks;
    std::unique_ptr<engine> e;
    room_configuration record{};
    std::string results_path;
    // Every trial point of one run as the driver and the minimiser handed it over.
    std::vector<std::vector<float>> evaluated;
    bool recording = false;

    explicit bench_run(int32_t frequency_based) {
        shared.locks = &locks;
        shared.request_repaint = [] {};
        e = std::make_unique<engine>(shared);
        if (start_engine(*e, startup_path) != 0) std::fprintf(stderr, "cannot read %s\n", startup_path.c_str());
        fill_start_record(*e, record);
        e->settings.repeatable_starts = 1;
        e->settings.frequency_based_modal = frequency_based;
        std::string error;
        if (!make_temporary_results_file(results_path, error)) std::fprintf(stderr, "%s\n", error.c_str());
    }
    ~bench_run() { std::remove(results_path.c_str()); }

    int64_t run_once(int32_t jobs = 1) {
        counting_observer o(recording ? &evaluated : nullptr);
        reset_run_results(shared.results);
        shared.run_state = run_running;
        run_request request;
        request.results_path = results_path;
        request.jobs = jobs;
        run_optimisation(*e, record, request, o);
        return o.evaluations;
    }

    // The evaluations of the run alone: the same trial points, settled and evaluated again.
    double replay_seconds() {
        reset_run_results(shared.results);
        shared.run_state = run_running;
        e->engine_run_state = run_running;
        float copy[max_vector];
        const auto start = std::chrono::steady_clock::now();
        for (const std::vector<float>& v : evaluated) {
            float error = 0.0f;
            std::copy(v.begin(), v.end(), copy);
            benchmark::DoNotOptimize(evaluate_arrangement(*e, error, copy, static_cast<int>(v.size())));
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
};

// Each iteration makes one whole run (the reported time) and then replays its evaluations
// alone; run and replay alternate so that both see the same machine load. evals_per_s counts
// the whole run but its table preparation, which prepare_ms_per_run reports.
void default_run(benchmark::State& state) {
    bench_run b(static_cast<int32_t>(state.range(0)));
    b.recording = true;
    const int64_t one_run = b.run_once();
    b.recording = false;
    int64_t evaluations = 0;
    double run_seconds = 0.0;
    double alone_seconds = 0.0;
    int64_t replayed = 0;
    double prepare_seconds = 0.0;
    for (auto _ : state) {
        // The run prepares the model's tables itself; timed apart, since that is the
        // engine's once-per-run set-up rather than the driver's or the minimiser's work.
        const auto prepare_start = std::chrono::steady_clock::now();
        prepare_run_tables(*b.e);
        prepare_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - prepare_start).count();

        const auto start = std::chrono::steady_clock::now();
        evaluations += b.run_once();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        run_seconds += seconds;
        state.SetIterationTime(seconds);
        alone_seconds += b.replay_seconds();
        replayed += static_cast<int64_t>(b.evaluated.size());
    }
    const double per_evaluation_run = (run_seconds - prepare_seconds) / static_cast<double>(evaluations);
    const double per_evaluation_alone = alone_seconds / static_cast<double>(replayed);
    const double runs = static_cast<double>(state.iterations());

    state.counters["evaluations_per_run"] = static_cast<double>(one_run);
    state.counters["evals_per_s"] = 1.0 / per_evaluation_run;
    state.counters["evals_per_s_alone"] = 1.0 / per_evaluation_alone;
    // Minimiser, driver, locked bookkeeping and results file, over the evaluations' own cost.
    state.counters["overhead_pct"] = 100.0 * (per_evaluation_run - per_evaluation_alone) / per_evaluation_alone;
    state.counters["prepare_ms_per_run"] = 1000.0 * prepare_seconds / runs;
    state.SetLabel(state.range(0) == 1 ? "frequency-based modal" : "time-based modal");
}
BENCHMARK(default_run)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The evaluations of one default run, replayed without the minimiser or the driver.
void default_run_evaluations_alone(benchmark::State& state) {
    bench_run b(static_cast<int32_t>(state.range(0)));
    b.recording = true;
    b.run_once();
    b.recording = false;
    int64_t evaluations = 0;
    for (auto _ : state) {
        b.replay_seconds();
        evaluations += static_cast<int64_t>(b.evaluated.size());
    }
    state.counters["evals_per_s"] = benchmark::Counter(static_cast<double>(evaluations), benchmark::Counter::kIsRate);
    state.SetLabel(state.range(0) == 1 ? "frequency-based modal" : "time-based modal");
}
BENCHMARK(default_run_evaluations_alone)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// A 99-solution run, each solution confirmed, on 1 worker (the classic order) and on 2, 4, 8
// and all processors: the wall time of the whole run. From 2 workers up the runs make the same
// searches, so their times compare directly; the classic run draws its starts differently
// and makes about a quarter more evaluations here, which evals_per_s allows for.
void ninety_nine_solutions(benchmark::State& state) {
    bench_run b(0);
    b.e->settings.solutions = 99;
    b.e->settings.confirm_factor = 2;
    const int32_t jobs = static_cast<int32_t>(state.range(0));
    int64_t evaluations = 0;
    for (auto _ : state) evaluations += b.run_once(jobs);
    state.counters["evals_per_s"] = benchmark::Counter(static_cast<double>(evaluations), benchmark::Counter::kIsRate);
    state.counters["workers"] = static_cast<double>(worker_count_for_jobs(jobs));
}
BENCHMARK(ninety_nine_solutions)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// `make run` as a user starts it: the tessaly-batch process with repeatable starts on the
// default configuration in the run directory, from exec to exit, and the largest resident set
// any of its runs reached (the process loads no Qt unless it draws).
void default_run_process(benchmark::State& state) {
    const std::string program = std::string(TESSALY_BIN_DIR) + "/tessaly-batch";
    const std::string results = std::string(TESSALY_RUN_DIR) + "/.bench-default-run.txt";
    char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("--repeatable"),
                          const_cast<char*>("--quiet"),       const_cast<char*>("--results"),
                          const_cast<char*>(results.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // In the run directory, where `make run` starts it and where it finds ls_room.ini.
    posix_spawn_file_actions_addchdir_np(&actions, TESSALY_RUN_DIR);
    long peak_kb = 0;
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start tessaly-batch");
            break;
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("tessaly-batch failed");
            break;
        }
        peak_kb = std::max(peak_kb, usage.ru_maxrss);
    }
    posix_spawn_file_actions_destroy(&actions);
    std::remove(results.c_str());
    state.counters["peak_MB"] = static_cast<double>(peak_kb) / 1024.0;
}
BENCHMARK(default_run_process)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
}  // namespace tessaly
