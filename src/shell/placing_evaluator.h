// The evaluations of placing by hand, on a worker thread of their own and an engine copy of
// their own: the copy has its own shared results and no locks, so nothing reaches the run's
// results, error history, results_unsaved or results file, and nothing is drawn from the
// run's generator. Moves may come faster than evaluations: the latest position wins, and the
// ones it overtook are never evaluated.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "config/configuration.h"
#include "optimizer/engine.h"
#include "optimizer/optimization_results.h"

namespace tessaly {

// What one evaluation gave. On success (code 0) the copy's results hold the arrangement as the
// constraints settled it in the current slot, and in the best slot with its reflection points.
struct placing_outcome {
    uint64_t request = 0;
    int code = 0;
    float typed[max_vector]{};
    optimization_results results{};
    // A failed evaluation's message and its second line, as the end of a run tells them.
    std::string failure[2];
};

class placing_evaluator {
public:
    // `evaluated` is called from the worker after each evaluation; it may only post.
    explicit placing_evaluator(std::function<void()> evaluated);
    ~placing_evaluator();
    placing_evaluator(const placing_evaluator&) = delete;
    placing_evaluator& operator=(const placing_evaluator&) = delete;

    // On the window's thread, before the first request: the copy takes the engine's
    // configuration, settings and constants, and the record and names name its failures.
    // Returns prepare_engine_copy's code; nothing can be evaluated after a negative one.
    int prepare(const engine& from, const room_configuration& record, const speaker_name_list& names);
    // Asks for `vector` (the copy's vector length) to be evaluated, replacing a request not yet
    // begun. Returns the request's number, counted from 1.
    uint64_t request(const float vector[]);
    // The newest outcome not taken yet; false when there is none.
    bool take(placing_outcome& into);
    // Returns once every request made so far has been evaluated or overtaken.
    void wait_until_idle();

private:
    void work();

    shared_run shared_;
    std::unique_ptr<engine> copy_;
    room_configuration record_{};
    speaker_name_list names_{};
    std::function<void()> evaluated_;
    int length_ = 0;  // of the copy's vector, fixed by prepare

    std::mutex mutex_;
    std::condition_variable changed_;
    bool prepared_ = false;
    bool stopping_ = false;
    bool busy_ = false;
    uint64_t requested_ = 0;  // the newest request's number
    uint64_t begun_ = 0;      // the request the worker took last
    float pending_[max_vector]{};
    std::unique_ptr<placing_outcome> finished_;  // newest outcome, until taken
    bool finished_new_ = false;
    std::thread worker_;
};

}  // namespace tessaly
