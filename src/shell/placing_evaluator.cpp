/*
 * Evaluates speaker arrangements on a background thread, using a private copy of an engine.
 * prepare() fills the copy and starts the thread, request() posts a vector, and the worker leaves
 * its outcome for take() to collect. One mutex guards the pending vector, the counters and the
 * finished outcome. Only the newest request and the newest outcome are kept.
 */
#include "shell/placing_evaluator.h"

#include <algorithm>

#include "optimizer/positions.h"
#include "optimizer/run_driver.h"
#include "optimizer/single_evaluation.h"

namespace tessaly {

placing_evaluator::placing_evaluator(std::function<void()> evaluated)
    : copy_(std::make_unique<engine>(shared_)),
      evaluated_(std::move(evaluated)),
      finished_(std::make_unique<placing_outcome>()) {}

placing_evaluator::~placing_evaluator() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // The worker looks at stopping_ between evaluations, so the join lasts until a running one
    // ends.
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

int placing_evaluator::prepare(const engine& from, const room_configuration& record, const speaker_name_list& names) {
    // The copy records into its own results, which nobody else reads, and needs no locks.
    shared_.locks = nullptr;
    const int code = prepare_engine_copy(from, *copy_);
    record_ = record;
    names_ = names;
    length_ = vector_length(copy_->work);
    prepared_ = code >= 0;
    // The thread is started once, after length_ is set, because work() reads the length at its
    // start.
    if (prepared_ && !worker_.joinable()) worker_ = std::thread([this] { work(); });
    return code;
}

uint64_t placing_evaluator::request(const float vector[]) {
    uint64_t number = 0;
    {
        std::lock_guard lock(mutex_);
        std::copy(vector, vector + length_, pending_);
        // Overwrites a vector not yet begun: if 5, 6 and 7 arrive while 4 is computed, the worker
        // goes from 4 straight to 7.
        number = ++requested_;
    }
    changed_.notify_all();
    return number;
}

bool placing_evaluator::take(placing_outcome& into) {
    std::lock_guard lock(mutex_);
    if (!finished_new_) return false;
    into = *finished_;
    finished_new_ = false;
    return true;
}

void placing_evaluator::wait_until_idle() {
    std::unique_lock lock(mutex_);
    // busy_ drops only after the evaluated_ callback has returned, so idle covers the callback
    // too. Without a successful prepare this returns at once.
    changed_.wait(lock, [this] { return !prepared_ || (!busy_ && begun_ == requested_); });
}

void placing_evaluator::work() {
    engine& e = *copy_;
    const int n = length_;
    auto outcome = std::make_unique<placing_outcome>();
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            busy_ = false;
            changed_.notify_all();
            changed_.wait(lock, [this] { return stopping_ || begun_ != requested_; });
            if (stopping_) return;
            begun_ = requested_;
            busy_ = true;
            std::copy(pending_, pending_ + n, outcome->typed);
            outcome->request = begun_;
        }
        float vector[max_vector] = {};
        std::copy(outcome->typed, outcome->typed + n, vector);
        float error = 0.0f;
        outcome->code = evaluate_single_arrangement(e, record_, error, vector, n);
        outcome->results = shared_.results;
        // The swap below hands back an earlier outcome's buffer, so its old texts must go.
        outcome->failure[0].clear();
        outcome->failure[1].clear();
        if (outcome->code < 0) {
            outcome->failure[0] = end_of_run_text(outcome->code).text;
            if (const char* second = end_of_run_second_text(outcome->code)) outcome->failure[1] = second;
            const std::string detail = end_of_run_detail(e, record_, names_, outcome->code);
            if (!detail.empty()) outcome->failure[1] = detail;
        }
        {
            std::lock_guard lock(mutex_);
            std::swap(outcome, finished_);
            finished_new_ = true;
        }
        // Called on the worker thread with the mutex released, so the callback may itself call
        // take().
        if (evaluated_) evaluated_();
    }
}

}  // namespace tessaly
