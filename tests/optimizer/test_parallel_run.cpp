// A run on several workers: the same results file for every number of workers, records in
// search order whatever order the searches finish in, searches truly in flight together, a
// stop that records every interrupted search and starts no other, and the engine left as a
// run on one thread leaves it.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "optimizer/engine.h"
#include "optimizer/parallel_run.h"
#include "optimizer/random_numbers.h"
#include "optimizer/run_driver.h"
#include "optimizer/run_state_codes.h"
#include "runctl/in_process_locks.h"

namespace tessaly {
namespace {

const std::string startup_path = std::string(TESSALY_RUN_DIR) + "/ls_room.ini";

std::string temp_path(const std::string& name) { return ::testing::TempDir() + "tessaly_parallel_" + name; }

std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int count_of(const std::string& text, const std::string& wanted) {
    int n = 0;
    for (std::size_t at = text.find(wanted); at != std::string::npos; at = text.find(wanted, at + 1)) ++n;
    return n;
}

class summary_observer final : public run_observer {
public:
    void end_of_run(int32_t code) override { end_codes.push_back(code); }
    void run_failed(int32_t code, const std::string&) override { failures.push_back(code); }
    void search_finished(const search_summary& s) override {
        summaries.push_back(s);
        threads.insert(std::this_thread::get_id());
    }
    void evaluation_finished(int64_t count) override {
        evaluations = count;
        threads.insert(std::this_thread::get_id());
    }
    std::vector<int32_t> end_codes;
    std::vector<int32_t> failures;
    std::vector<search_summary> summaries;
    std::set<std::thread::id> threads;
    int64_t evaluations = 0;
};

// The default configuration, repeatable, eight confirmed solutions of short searches.
struct parallel_setup {
    shared_run shared;
    in_process_locks locks;
    std::unique_ptr<engine> e;
    room_configuration record{};

    parallel_setup() {
        shared.locks = &locks;
        shared.request_repaint = [] {};
        e = std::make_unique<engine>(shared);
        EXPECT_EQ(start_engine(*e, startup_path), 0) << startup_path;
        copy_configuration_from_engine(*e, record);
        e->settings.solutions = 8;
        e->settings.confirm_factor = 2;
        e->settings.max_iterations = 25;
        e->settings.repeatable_starts = 1;
    }

    int run(const std::string& path, summary_observer& observer, int32_t jobs,
            std::function<void(int32_t, int32_t)> hook = {}) {
        reset_run_results(shared.results);
        shared.run_state = run_running;
        run_request request;
        request.results_path = path;
        request.seconds_since_midnight = 1234;
        request.jobs = jobs;
        request.worker_search_beginning = std::move(hook);
        return run_optimisation(*e, record, request, observer);
    }
};

// Every number of workers from 2 up writes the same file; one worker is the classic order,
// whose generator is shared by all searches, and so writes another. The calls the observer
// gets come on the thread that called the driver.
TEST(parallel_run, every_number_of_workers_from_two_writes_one_results_file) {
    std::string reference;
    for (int32_t jobs : {2, 3, 8}) {
        parallel_setup s;
        summary_observer o;
        const std::string path = temp_path("jobs" + std::to_string(jobs) + ".txt");
        ASSERT_EQ(s.run(path, o, jobs), run_completed);
        ASSERT_EQ(o.end_codes, std::vector<int32_t>{run_running});
        EXPECT_EQ(s.shared.solutions_found, 16);
        ASSERT_EQ(o.summaries.size(), 16u);
        for (std::size_t k = 0; k < o.summaries.size(); ++k) {
            EXPECT_EQ(o.summaries[k].searches_done, static_cast<int32_t>(k + 1));
            EXPECT_EQ(o.summaries[k].solution, static_cast<int32_t>(k / 2 + 1));
            EXPECT_EQ(o.summaries[k].search, static_cast<int32_t>(k % 2 + 1));
        }
        EXPECT_EQ(o.threads, std::set<std::thread::id>{std::this_thread::get_id()});
        EXPECT_EQ(o.evaluations, s.shared.results.evaluations_recorded);
        const std::string text = file_text(path);
        if (reference.empty()) {
            reference = text;
        } else {
            EXPECT_EQ(text, reference) << "jobs " << jobs;
        }
    }
    parallel_setup classic;
    summary_observer o;
    ASSERT_EQ(classic.run(temp_path("jobs1.txt"), o, 1), run_completed);
    EXPECT_NE(file_text(temp_path("jobs1.txt")), reference);
    EXPECT_EQ(count_of(file_text(temp_path("jobs1.txt")), "\"Best error parameter\""),
              count_of(reference, "\"Best error parameter\""));
}

// Solution 1 held back until the others are done: the file is still written in search
// order, each record's best and worst covering the searches before it, the same file as
// when nothing is held back.
TEST(parallel_run, records_follow_search_order_whatever_finishes_first) {
    parallel_setup plain;
    summary_observer o1;
    ASSERT_EQ(plain.run(temp_path("plain.txt"), o1, 4), run_completed);

    parallel_setup held;
    summary_observer o2;
    std::mutex m;
    std::condition_variable cv;
    int others_begun = 0;
    const auto hook = [&](int32_t solution, int32_t search) {
        std::unique_lock<std::mutex> lock(m);
        if (solution == 1 && search == 1) {
            // The other workers begin solutions 2 to 8 meanwhile; solution 1 ends last.
            cv.wait_for(lock, std::chrono::seconds(20), [&] { return others_begun >= 7; });
        } else if (search == 1) {
            ++others_begun;
            cv.notify_all();
        }
    };
    ASSERT_EQ(held.run(temp_path("held.txt"), o2, 4, hook), run_completed);
    EXPECT_EQ(others_begun, 7);
    EXPECT_EQ(file_text(temp_path("held.txt")), file_text(temp_path("plain.txt")));
}

// N workers have N searches in flight at once: each of the first N searches waits at its
// beginning until all N have begun, which searches run one after another never do.
TEST(parallel_run, searches_are_in_flight_together) {
    constexpr int workers = 4;
    parallel_setup s;
    summary_observer o;
    std::mutex m;
    std::condition_variable cv;
    int begun = 0;
    int most_together = 0;
    const auto hook = [&](int32_t, int32_t search) {
        if (search != 1) return;
        std::unique_lock<std::mutex> lock(m);
        ++begun;
        cv.notify_all();
        cv.wait_for(lock, std::chrono::seconds(20), [&] { return begun >= workers; });
        most_together = std::max(most_together, std::min(begun, workers));
    };
    ASSERT_EQ(s.run(temp_path("together.txt"), o, workers, hook), run_completed);
    EXPECT_EQ(most_together, workers);
}

// A stop during solution 3 ends every search in flight as terminated, recorded in search
// order and numbered without gaps; a search not begun by then is neither run nor recorded,
// and the run ends as terminated by the user.
TEST(parallel_run, stop_records_the_searches_in_flight_and_starts_no_other) {
    parallel_setup s;
    summary_observer o;
    std::mutex m;
    std::set<int32_t> begun;
    const auto hook = [&](int32_t solution, int32_t search) {
        std::lock_guard<std::mutex> lock(m);
        begun.insert(solution * 10 + search);
        if (solution == 3 && search == 1) s.shared.run_state.store(run_stop_requested);
    };
    ASSERT_EQ(s.run(temp_path("stopped.txt"), o, 3, hook), run_completed);
    ASSERT_EQ(o.end_codes, std::vector<int32_t>{run_stop_requested});
    std::set<int32_t> recorded;
    int terminated = 0;
    for (std::size_t k = 0; k < o.summaries.size(); ++k) {
        const search_summary& b = o.summaries[k];
        EXPECT_EQ(b.searches_done, static_cast<int32_t>(k + 1));
        recorded.insert(b.solution * 10 + b.search);
        if (b.stopped_by_user) ++terminated;
        if (k > 0) {
            const search_summary& a = o.summaries[k - 1];
            EXPECT_LT(a.solution * 10 + a.search, b.solution * 10 + b.search);
        }
    }
    EXPECT_EQ(recorded, begun);
    EXPECT_GE(terminated, 1);
    EXPECT_LT(s.shared.solutions_found, 16);
    EXPECT_EQ(count_of(file_text(temp_path("stopped.txt")), "\"Best error parameter\""), s.shared.solutions_found);
}

// Loudspeakers that cannot be placed far enough from the listener fail while the first
// vertices are set up: the run ends with the same code on several workers as on one, and
// records nothing.
TEST(parallel_run, a_failure_ends_the_run_as_on_one_worker) {
    for (int32_t jobs : {1, 4}) {
        parallel_setup s;
        s.e->work.constraints.min_distance = 100.0f;
        s.e->work.constraints.min_distance_enabled = 1;
        summary_observer o;
        ASSERT_EQ(s.run(temp_path("failed.txt"), o, jobs), run_completed) << jobs;
        ASSERT_EQ(o.end_codes.size(), 1u);
        EXPECT_EQ(o.end_codes[0], run_min_distance_failed) << "jobs " << jobs;
        EXPECT_EQ(s.shared.solutions_found, 0) << jobs;
    }
}

// After the run the shared results hold the best over every search as the last record
// states it, and the engine's working limits are those the last search drew, the same for
// every number of workers.
TEST(parallel_run, the_engine_holds_what_a_run_on_one_thread_leaves) {
    std::vector<float> limits;
    for (int32_t jobs : {2, 3, 8}) {
        parallel_setup s;
        // Its lower limit across the width tied to the listener: every fresh vertex moves it.
        s.e->work.independent[0].constrain_to_listener[1] = 1;
        const float untied = s.e->work.independent[0].minimum[1];
        summary_observer o;
        ASSERT_EQ(s.run(temp_path("engine.txt"), o, jobs), run_completed);
        const optimization_results& r = s.shared.results;
        EXPECT_TRUE(run_has_result(r));
        EXPECT_LE(r.errors[result_best], r.errors[result_worst]);
        const std::string text = file_text(temp_path("engine.txt"));
        const std::size_t last_best = text.rfind("\"Best error parameter\"");
        ASSERT_NE(last_best, std::string::npos);
        const float written = std::stof(text.substr(text.find(',', last_best) + 1));
        EXPECT_NEAR(r.errors[result_best], written, 1e-4f);
        EXPECT_GT(r.history_count, 0);
        limits.push_back(s.e->work.independent[0].minimum[1]);
        EXPECT_NE(s.e->work.independent[0].minimum[1], untied);
    }
    EXPECT_EQ(limits[0], limits[1]);
    EXPECT_EQ(limits[0], limits[2]);
}

// The starts of the searches of one run are fixed by the run seed and the search number and
// differ from search to search.
TEST(parallel_run, search_seeds) {
    std::set<int32_t> seen;
    for (int32_t k = 1; k <= 200; ++k) {
        const int32_t seed = search_seed(1, k);
        EXPECT_GE(seed, 0);
        EXPECT_EQ(seed, search_seed(1, k));
        seen.insert(seed);
    }
    EXPECT_EQ(seen.size(), 200u);
    EXPECT_NE(search_seed(1, 1), search_seed(2, 1));
}

// --jobs 0 asks for one worker per processor this process may run on.
TEST(parallel_run, worker_count_for_jobs) {
    EXPECT_EQ(worker_count_for_jobs(0), available_processors());
    EXPECT_GE(available_processors(), 1);
    EXPECT_EQ(worker_count_for_jobs(3), 3);
    EXPECT_EQ(worker_count_for_jobs(100000), 256);
}

}  // namespace
}  // namespace tessaly
