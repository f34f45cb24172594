// An engine on the default stereo pair with fixed start-up constants, shared results reset
// as at run start and in-process locks: what the evaluation tests and the evaluation
// benchmark start from. Free of the test framework, so that the benchmark builds it too.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "optimizer/engine.h"
#include "optimizer/evaluation_pass.h"
#include "runctl/in_process_locks.h"

namespace tessaly::testing {

// Absorption 0.1 on every wall; smoothing widths 1 (short) and 3 (long).
constexpr float test_wall_absorption = 0.1f;
constexpr int test_smoothing_short = 1;
constexpr int test_smoothing_long = 3;

// A lock service that records every take and release, and the repaint requests between them.
class recording_locks final : public lock_service {
public:
    void take(int lock) override {
        inner_.take(lock);
        log.push_back("take " + std::to_string(lock));
    }
    void release(int lock) override {
        log.push_back("release " + std::to_string(lock));
        inner_.release(lock);
    }
    std::vector<std::string> log;

private:
    in_process_locks inner_;
};

// `locks_type` is recording_locks for the tests, which read the log, and plain in-process
// locks for the benchmark, whose millions of evaluations must not grow one.
template <class locks_type>
struct basic_evaluation_engine {
    locks_type locks;
    shared_run shared;
    std::unique_ptr<engine> e;

    // With a `startup_path` the constants come from that start-up file when it can be read,
    // else they are the fixed ones above.
    explicit basic_evaluation_engine(int time_based_order = 10, int frequency_based = 0, bool reference = false,
                                     const std::string& startup_path = {}) {
        shared.locks = &locks;
        e = std::make_unique<engine>(shared);
        if (startup_path.empty() || start_engine(*e, startup_path) != 0) {
            set_default_configuration(e->work);
            for (auto& axis : e->constants.wall_absorption) axis[0] = axis[1] = test_wall_absorption;
            e->constants.smoothing_width_short = test_smoothing_short;
            e->constants.smoothing_width_long = test_smoothing_long;
        }
        e->constants.time_based_image_order = time_based_order;
        e->settings.frequency_based_modal = frequency_based;
        e->reference_path = reference;
        start_run();
    }

    // As a run starts: tables, publication, reset results, running state.
    void start_run() {
        prepare_ok = prepare_run_tables(*e) == 0;
        room_configuration record{};
        copy_configuration_from_engine(*e, record);
        reset_run_results(shared.results);
        shared.run_state = run_running;
        e->random_seed = 1;
        if constexpr (std::is_same_v<locks_type, recording_locks>) locks.log.clear();
    }

    bool prepare_ok = false;
};

using evaluation_engine = basic_evaluation_engine<recording_locks>;

}  // namespace tessaly::testing
