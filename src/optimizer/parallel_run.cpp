// Workers take solutions in order from one counter; a finished solution waits in a slot until
// every earlier one is written. The run's best and worst so far are the per-search extremes
// merged in search order, which is what a single thread running the searches one after
// another would have had at each record.
#include "optimizer/parallel_run.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "optimizer/lock_service.h"
#include "optimizer/positions.h"
#include "optimizer/random_numbers.h"
#include "optimizer/run_state_codes.h"
#include "optimizer/worker_results.h"

namespace tessaly {

namespace {

// Finished solutions waiting for an earlier one stay in their slots; this many slots per
// worker let the others run ahead of a long search while the memory stays fixed.
constexpr int slots_per_worker = 3;
// How often the calling thread brings the shared results (the views, the error graph) up to
// date with what the workers evaluated, and reports the count of evaluations.
constexpr std::chrono::milliseconds publish_interval{10};

struct search_record_data {
    bool ran = false;        // begun: its evaluations count towards the best and worst
    bool minimised = false;  // reached the minimiser: it has a record
    bool stopped = false;
    termination_reason reason = termination_not_set;
    vertex_table table{};  // the final simplex
    search_extremes extremes{};
};

struct solution_slot {
    int32_t solution = 0;  // 0: free
    bool done = false;
    std::vector<search_record_data> searches;
};

// A worker's observer: it counts evaluations for the progress report and says nothing else;
// the calling thread speaks for the run.
class counting_observer final : public run_observer {
public:
    explicit counting_observer(std::atomic<int64_t>& count) : count_(count) {}
    void end_of_run(int32_t) override {}
    void run_failed(int32_t, const std::string&) override {}
    void evaluation_finished(int64_t) override { count_.fetch_add(1, std::memory_order_relaxed); }

private:
    std::atomic<int64_t>& count_;
};

// Each on cache lines of its own: a counter every evaluation writes must not share a line
// with another worker's, or the line travels between the cores at every evaluation.
struct alignas(64) worker_state {
    std::unique_ptr<engine> copy;  // made on the worker's thread
    std::atomic<int64_t> evaluations{0};
    int32_t last_solution = 0;  // under the run's mutex
};

class parallel_run {
public:
    parallel_run(engine& e, const run_request& request, const parallel_run_output& output, run_observer& observer,
                 int32_t workers)
        : e_(e),
          request_(request),
          output_(output),
          observer_(observer),
          solutions_(e.settings.solutions),
          confirm_factor_(e.settings.confirm_factor),
          run_seed_(e.random_seed),
          workers_(static_cast<std::size_t>(workers)),
          slots_(static_cast<std::size_t>(workers) * slots_per_worker),
          staging_(std::make_unique<worker_results[]>(static_cast<std::size_t>(workers))),
          scratch_(workers),
          merged_(std::make_unique<optimization_results>()) {
        for (solution_slot& s : slots_) s.searches.resize(static_cast<std::size_t>(std::max(confirm_factor_, 1)));
        for (int32_t i = 0; i < workers; ++i) reset_worker_results(staging_[i], sequence_);
        held_locks held(e.shared.locks, wbymutex, hwndmutex);
        *merged_ = e.shared.results;
    }

    void run() {
        std::vector<std::thread> threads;
        threads.reserve(workers_.size());
        running_ = static_cast<int32_t>(workers_.size());
        for (std::size_t i = 0; i < workers_.size(); ++i) {
            try {
                threads.emplace_back(&parallel_run::work, this, i);
            } catch (const std::system_error&) {
                // Fewer threads give the same results, only later.
                std::lock_guard<std::mutex> lock(mutex_);
                running_ -= static_cast<int32_t>(workers_.size() - i);
                break;
            }
        }
        if (threads.empty()) {
            running_ = 1;
            work(0);
        }
        write_finished_solutions_until_workers_end();
        for (std::thread& t : threads) t.join();
        publish();
        settle_engine();
    }

private:
    solution_slot* free_slot() {
        for (solution_slot& s : slots_)
            if (s.solution == 0) return &s;
        return nullptr;
    }

    bool handing_out() const {
        return !stop_handing_out_ && next_solution_ <= solutions_ && e_.shared.run_state.load() >= 0;
    }

    void work(std::size_t index) {
        worker_state& w = workers_[index];
        w.copy = std::make_unique<engine>(e_.shared);
        engine& copy = *w.copy;
        // The tables of the run were prepared for this configuration, so they fit here too.
        prepare_engine_copy(e_, copy);
        copy.staging = &staging_[index];
        copy.engine_run_state = e_.engine_run_state;
        counting_observer counter(w.evaluations);
        engine_evaluator evaluator(copy, counter);
        vertex_table table{};

        for (;;) {
            solution_slot* slot = nullptr;
            int32_t solution = 0;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                cv_.wait(lock, [&] { return !handing_out() || free_slot() != nullptr; });
                if (!handing_out()) break;
                solution = next_solution_++;
                slot = free_slot();
                slot->solution = solution;
                slot->done = false;
                w.last_solution = solution;
            }
            for (int32_t search = 1; search <= confirm_factor_; ++search) {
                search_record_data& rec = slot->searches[static_cast<std::size_t>(search - 1)];
                rec.ran = false;
                rec.minimised = false;
                if (copy.engine_run_state < 0) continue;
                copy.random_seed = search_seed(run_seed_, (solution - 1) * confirm_factor_ + search);
                reset_search_extremes(rec.extremes);
                copy.extremes = &rec.extremes;
                if (request_.worker_search_beginning) request_.worker_search_beginning(solution, search);
                rec.ran = true;
                const float* placed =
                    solution == 1 && search == 1 && request_.placed_start ? request_.placed_vector : nullptr;
                rec.minimised = run_search(copy, solution, search, table, evaluator, counter, rec.reason, placed);
                rec.stopped = copy.engine_run_state == run_stop_requested;
                if (rec.minimised) rec.table = table;
                copy.extremes = nullptr;
            }
            {
                std::lock_guard<std::mutex> lock(mutex_);
                slot->done = true;
            }
            cv_.notify_all();
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            --running_;
        }
        cv_.notify_all();
    }

    int64_t evaluations() const {
        int64_t total = 0;
        for (const worker_state& w : workers_) total += w.evaluations.load(std::memory_order_relaxed);
        return total;
    }

    // The slot of the next solution in search order once it is done, or null.
    solution_slot* next_done_slot() {
        for (solution_slot& s : slots_)
            if (s.solution == next_write_ && s.done) return &s;
        return nullptr;
    }

    void write_finished_solutions_until_workers_end() {
        std::unique_lock<std::mutex> lock(mutex_);
        int64_t reported = -1;
        for (;;) {
            while (solution_slot* slot = next_done_slot()) {
                // Written outside the run's mutex: the workers may hand out the next
                // solutions meanwhile; this slot stays taken until it is written.
                lock.unlock();
                write_solution(*slot);
                lock.lock();
                slot->solution = 0;
                ++next_write_;
                cv_.notify_all();
            }
            if (running_ == 0) break;
            cv_.wait_for(lock, publish_interval);
            lock.unlock();
            publish();
            const int64_t count = evaluations();
            if (count != reported) observer_.evaluation_finished(count);
            reported = count;
            lock.lock();
        }
        lock.unlock();
        const int64_t count = evaluations();
        if (count != reported) observer_.evaluation_finished(count);
    }

    void publish() {
        publish_worker_results(e_.shared, staging_.get(), static_cast<int32_t>(workers_.size()), scratch_);
    }

    void write_solution(solution_slot& slot) {
        const int32_t total = search_count(e_.settings);
        for (int32_t search = 1; search <= confirm_factor_; ++search) {
            const search_record_data& rec = slot.searches[static_cast<std::size_t>(search - 1)];
            if (!rec.ran) continue;
            merge_search_extremes(*merged_, rec.extremes);
            if (!rec.minimised || *output_.file_failed) continue;
            search_summary summary{};
            {
                held_locks hold(e_.shared.locks, wbymutex);
                summary.searches_done = ++e_.shared.solutions_found;
                if (output_.file != nullptr) {
                    std::string& text = *output_.text;
                    text.clear();
                    write_solution_record(text, rec.stopped, summary.searches_done, rec.reason, rec.table.values[0]);
                    write_solution_block(text, e_.work, *merged_);
                    if (!output_.file->write(text)) {
                        std::lock_guard<std::mutex> lock(mutex_);
                        *output_.file_failed = true;
                        stop_handing_out_ = true;
                    }
                }
            }
            summary.solution = slot.solution;
            summary.search = search;
            summary.searches_total = total;
            summary.reason = rec.reason;
            summary.stopped_by_user = rec.stopped;
            summary.simplex_value = rec.table.values[0];
            summary.table = &rec.table;
            observer_.search_finished(summary);
        }
    }

    // What a run on one thread leaves in the engine.
    void settle_engine() {
        const int32_t shared_state = e_.shared.run_state.load();
        bool any_negative = false;
        const worker_state* last = nullptr;
        for (const worker_state& w : workers_) {
            if (!w.copy) continue;
            if (w.copy->engine_run_state < 0) any_negative = true;
            if (w.last_solution > 0 && (last == nullptr || w.last_solution > last->last_solution)) last = &w;
        }
        if (any_negative) {
            e_.engine_run_state = shared_state < 0 ? shared_state : run_stop_requested;
            for (const worker_state& w : workers_) {
                if (w.copy && w.copy->source_failure.code == e_.engine_run_state) {
                    e_.source_failure = w.copy->source_failure;
                    break;
                }
            }
        }
        if (last != nullptr) e_.work = last->copy->work;
        held_locks held(e_.shared.locks, wbymutex, hwndmutex);
        // The seats' spectra stay the live best's: the merged best is the same arrangement but
        // where two searches found equal errors.
        take_arrangement(e_.shared.results, *merged_, result_worst);
        take_arrangement(e_.shared.results, *merged_, result_best);
    }

    engine& e_;
    const run_request& request_;
    parallel_run_output output_;
    run_observer& observer_;
    const int32_t solutions_;
    const int32_t confirm_factor_;
    const int32_t run_seed_;

    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<worker_state> workers_;
    std::vector<solution_slot> slots_;
    alignas(64) std::atomic<int64_t> sequence_{0};
    std::unique_ptr<worker_results[]> staging_;
    publication_scratch scratch_;                   // only the calling thread uses it
    std::unique_ptr<optimization_results> merged_;  // only the calling thread reads or writes it
    int32_t next_solution_ = 1;
    int32_t next_write_ = 1;
    int32_t running_ = 0;
    bool stop_handing_out_ = false;
};

}  // namespace

int32_t available_processors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) return count;
    }
    const unsigned hardware = std::thread::hardware_concurrency();
    return hardware > 0 ? static_cast<int32_t>(std::min<unsigned>(hardware, max_parallel_searches)) : 1;
}

int32_t worker_count_for_jobs(int32_t jobs) {
    if (jobs <= 0) return std::min(available_processors(), max_parallel_searches);
    return std::min(jobs, max_parallel_searches);
}

void run_searches_in_parallel(engine& e, const run_request& request, const parallel_run_output& output,
                              run_observer& observer) {
    const int32_t workers = std::max(1, std::min(worker_count_for_jobs(request.jobs), e.settings.solutions));
    parallel_run run(e, request, output, observer, workers);
    run.run();
}

}  // namespace tessaly
