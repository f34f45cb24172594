// The run driver on the real engine: the number of searches, confirming restarts, repeatable
// runs, the starting coordinates, stops and failures, and a results file that cannot be used.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "config/startup_data.h"
#include "optimizer/engine.h"
#include "optimizer/evaluation_pass.h"
#include "optimizer/positions.h"
#include "optimizer/random_numbers.h"
#include "optimizer/run_driver.h"
#include "runctl/in_process_locks.h"

namespace tessaly {
namespace {

const std::string startup_path = std::string(TESSALY_RUN_DIR) + "/ls_room.ini";

std::string temp_path(const std::string& name) { return ::testing::TempDir() + "tessaly_driver_" + name; }

std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream s(text);
    std::string line;
    while (std::getline(s, line)) lines.push_back(line);
    return lines;
}

int count_lines(const std::vector<std::string>& lines, const std::string& wanted) {
    int n = 0;
    for (const std::string& l : lines) n += l == wanted;
    return n;
}

struct started_search {
    int32_t solution;
    int32_t search;
    vertex_table table;
};

class recording_observer final : public run_observer {
public:
    void end_of_run(int32_t code) override { end_codes.push_back(code); }
    void run_failed(int32_t code, const std::string& message) override {
        failures.push_back(code);
        failure_message = message;
    }
    void search_starting(int32_t solution, int32_t search, const vertex_table& table, int) override {
        auto s = std::make_unique<started_search>();
        s->solution = solution;
        s->search = search;
        s->table = table;
        starts.push_back(std::move(s));
    }
    void search_finished(const search_summary& s) override {
        summaries.push_back(s);
        finals.push_back(std::make_unique<vertex_table>(*s.table));
    }
    void evaluation_starting(const float*, int) override {
        if (on_evaluation_starting) on_evaluation_starting();
    }
    void evaluation_finished(int64_t count) override {
        evaluations = count;
        if (on_evaluation) on_evaluation(count);
    }

    std::vector<int32_t> end_codes;
    std::vector<int32_t> failures;
    std::string failure_message;
    std::vector<std::unique_ptr<started_search>> starts;
    std::vector<search_summary> summaries;
    std::vector<std::unique_ptr<vertex_table>> finals;
    int64_t evaluations = 0;
    std::function<void(int64_t)> on_evaluation;
    std::function<void()> on_evaluation_starting;
};

// The window's start, then what the worker does before it calls the driver; short searches.
struct driver_setup {
    shared_run shared;
    in_process_locks locks;
    std::unique_ptr<engine> e;
    room_configuration record{};

    driver_setup() {
        shared.locks = &locks;
        shared.request_repaint = [] {};
        e = std::make_unique<engine>(shared);
        set_builtin_defaults(e->settings, e->work.constraints, e->constants);
        EXPECT_EQ(start_engine(*e, startup_path), 0) << startup_path;
        copy_configuration_from_engine(*e, record);
        e->settings.max_iterations = 10;
        e->settings.repeatable_starts = 1;
    }

    int run(const std::string& path, recording_observer& observer) {
        reset_run_results(shared.results);
        shared.run_state = run_running;
        run_request request;
        request.results_path = path;
        request.seconds_since_midnight = 1234;
        return run_optimisation(*e, record, request, observer);
    }
};

// Two solutions, each confirmed, make four searches; solutions_found ends at 4, the run ends
// with state 1, and the results file holds four numbered solutions.
TEST(run_driver, two_confirmed_solutions_make_four_searches) {
    auto d = std::make_unique<driver_setup>();
    recording_observer o;
    const std::string path = temp_path("four.txt");
    ASSERT_EQ(d->run(path, o), run_completed);
    EXPECT_EQ(d->shared.solutions_found, 4);
    ASSERT_EQ(o.summaries.size(), 4u);
    const int32_t expected_solution[4] = {1, 1, 2, 2};
    const int32_t expected_search[4] = {1, 2, 1, 2};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(o.summaries[i].solution, expected_solution[i]);
        EXPECT_EQ(o.summaries[i].search, expected_search[i]);
        EXPECT_EQ(o.summaries[i].searches_done, i + 1);
        EXPECT_EQ(o.summaries[i].searches_total, 4);
        EXPECT_FALSE(o.summaries[i].stopped_by_user);
    }
    EXPECT_EQ(o.end_codes, std::vector<int32_t>{run_running});
    EXPECT_TRUE(o.failures.empty());
    EXPECT_EQ(d->shared.results_unsaved.load(), 1);

    const std::vector<std::string> lines = lines_of(file_text(path));
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(count_lines(lines, "\"Solution number\",   " + std::to_string(k)), 1) << k;
    EXPECT_EQ(count_lines(lines, "\"Best and worst spectra found at this point to follow\""), 4);
    EXPECT_EQ(count_lines(lines, "\"Optimization terminated by user\""), 0);
    std::remove(path.c_str());
}

// A confirming search keeps vertex 1 of the previous search's final simplex and re-evaluates
// it; every other vertex is the previous one's, each coordinate scaled by 0.95 to 1.05.
TEST(run_driver, confirming_search_restarts_around_the_previous_result) {
    auto d = std::make_unique<driver_setup>();
    recording_observer o;
    ASSERT_EQ(d->run("", o), run_completed);
    ASSERT_EQ(o.starts.size(), 4u);
    const int n = vector_length(d->e->work);
    for (int pair = 0; pair < 2; ++pair) {
        const vertex_table& before = *o.finals[2 * pair];
        const vertex_table& restart = o.starts[2 * pair + 1]->table;
        EXPECT_EQ(o.starts[2 * pair + 1]->search, 2);
        for (int j = 0; j < n; ++j) EXPECT_EQ(restart.vertices[0][j], before.vertices[0][j]);
        for (int v = 1; v <= n; ++v)
            for (int j = 0; j < n; ++j) {
                const float previous = before.vertices[v][j];
                const float now = restart.vertices[v][j];
                EXPECT_GE(std::fabs(now), 0.95f * std::fabs(previous) - 1e-6f) << v << "," << j;
                EXPECT_LE(std::fabs(now), 1.05f * std::fabs(previous) + 1e-6f) << v << "," << j;
            }
    }
    // Not every coordinate stays put: the restart really is perturbed.
    const vertex_table& first = *o.finals[0];
    const vertex_table& second = o.starts[1]->table;
    int moved = 0;
    for (int v = 1; v <= n; ++v)
        for (int j = 0; j < n; ++j) moved += first.vertices[v][j] != second.vertices[v][j];
    EXPECT_GT(moved, n);
}

// Repeatable starts: two runs of the same configuration write identical results files.
TEST(run_driver, repeatable_runs_write_identical_results_files) {
    const std::string a = temp_path("repeat_a.txt");
    const std::string b = temp_path("repeat_b.txt");
    {
        auto d = std::make_unique<driver_setup>();
        recording_observer o;
        ASSERT_EQ(d->run(a, o), run_completed);
    }
    {
        auto d = std::make_unique<driver_setup>();
        recording_observer o;
        ASSERT_EQ(d->run(b, o), run_completed);
    }
    const std::string text_a = file_text(a);
    EXPECT_GT(text_a.size(), 1000u);
    EXPECT_EQ(text_a, file_text(b));

    // The same engine run twice repeats itself too.
    auto d = std::make_unique<driver_setup>();
    recording_observer o1, o2;
    ASSERT_EQ(d->run(a, o1), run_completed);
    const std::string first = file_text(a);
    ASSERT_EQ(d->run(a, o2), run_completed);
    EXPECT_EQ(first, file_text(a));
    std::remove(a.c_str());
    std::remove(b.c_str());
}

// Extreme starts between 1.0 and 2.0 gather near both ends and are rare near 1.5; plain
// starts are uniform. The mean of four uniform draws lies within 0.1 of 0 or 1 (which the
// shift maps to the middle fifth) with probability 2 x 0.4^4 / 24 = 0.2 %.
TEST(run_driver, extreme_starts_gather_near_the_limits) {
    auto d = std::make_unique<driver_setup>();
    engine& e = *d->e;
    seed_generator(e.random_seed, 1, 0);
    const int draws = 20000;
    auto shares = [&](int32_t extreme, double& ends, double& middle, double& mean) {
        e.settings.extreme_starts = extreme;
        int near_ends = 0, near_middle = 0;
        double sum = 0;
        for (int i = 0; i < draws; ++i) {
            const float x = starting_coordinate(e, 1.0f, 2.0f);
            ASSERT_GE(x, 1.0f);
            ASSERT_LE(x, 2.0f);
            near_ends += x < 1.1f || x > 1.9f;
            near_middle += x > 1.4f && x < 1.6f;
            sum += x;
        }
        ends = static_cast<double>(near_ends) / draws;
        middle = static_cast<double>(near_middle) / draws;
        mean = sum / draws;
    };
    double ends = 0, middle = 0, mean = 0;
    shares(1, ends, middle, mean);
    EXPECT_GT(ends, 0.4);
    EXPECT_LT(middle, 0.01);
    shares(0, ends, middle, mean);
    EXPECT_NEAR(ends, 0.2, 0.02);
    EXPECT_NEAR(middle, 0.2, 0.02);
    EXPECT_NEAR(mean, 1.5, 0.02);
}

// A loudspeaker tied to the listener on z (value 3) starts at the listener's starting z, and
// one tied on x by its minimum (value 1) starts at or beyond the listener's x.
TEST(run_driver, constrain_to_listener_starts) {
    auto d = std::make_unique<driver_setup>();
    engine& e = *d->e;
    // The listener may move in z; the loudspeaker shares its z and stays behind it in x.
    e.work.listener.minimum[2] = 0.9f;
    e.work.listener.maximum[2] = 1.4f;
    e.work.independent[0].constrain_to_listener[2] = constrain_both;
    e.work.independent[0].maximum[0] = 5.5f;
    e.work.independent[0].constrain_to_listener[0] = constrain_minimum;
    e.work.dependent_count = 0;
    e.work.constraints.stereo_enabled = 0;
    e.settings.solutions = 1;
    e.settings.confirm_factor = 1;
    recording_observer o;
    ASSERT_EQ(d->run("", o), run_completed);
    ASSERT_EQ(o.starts.size(), 1u);
    const vertex_table& t = o.starts[0]->table;
    for (int v = 0; v <= 6; ++v) {
        EXPECT_EQ(t.vertices[v][2], t.vertices[v][5]) << "vertex " << v;
        EXPECT_GE(t.vertices[v][0], t.vertices[v][3]) << "vertex " << v;
        EXPECT_GE(t.vertices[v][5], 0.9f);
        EXPECT_LE(t.vertices[v][5], 1.4f);
    }
    // The working minimum on x keeps the last listener coordinate written into it.
    EXPECT_GE(e.work.independent[0].minimum[0], e.work.listener.minimum[0]);
    EXPECT_LE(e.work.independent[0].minimum[0], e.work.listener.maximum[0]);
}

// A Stop while the first simplex is being set up: the minimiser returns at once, the file
// holds the header, the two terminated lines and one solution block, and no further search
// is made; the run ends with -1.
TEST(run_driver, stop_during_the_first_simplex) {
    auto d = std::make_unique<driver_setup>();
    recording_observer o;
    shared_run& shared = d->shared;
    o.on_evaluation = [&shared](int64_t count) {
        if (count == 3) shared.run_state = run_stop_requested;
    };
    const std::string path = temp_path("stopped.txt");
    ASSERT_EQ(d->run(path, o), run_completed);
    EXPECT_EQ(o.evaluations, 3);
    EXPECT_EQ(o.end_codes, std::vector<int32_t>{run_stop_requested});
    ASSERT_EQ(o.summaries.size(), 1u);
    EXPECT_TRUE(o.summaries[0].stopped_by_user);
    EXPECT_EQ(o.summaries[0].reason, termination_not_set);
    EXPECT_EQ(shared.solutions_found, 1);

    const std::vector<std::string> lines = lines_of(file_text(path));
    ASSERT_GT(lines.size(), 26u);
    EXPECT_EQ(lines[24], "\"Optimization terminated by user\"");
    EXPECT_EQ(lines[25], "\"Not a solution at termination:\"");
    EXPECT_EQ(lines[26], "\"Best and worst spectra found at this point to follow\"");
    EXPECT_EQ(count_lines(lines, "\"Best and worst spectra found at this point to follow\""), 1);
    EXPECT_EQ(count_lines(lines, "\"Solution number\",   1"), 0);
    std::remove(path.c_str());
}

// A Stop during the second search records it as terminated and starts no further search.
TEST(run_driver, stop_during_a_later_search) {
    auto d = std::make_unique<driver_setup>();
    recording_observer o;
    shared_run& shared = d->shared;
    bool stopped = false;
    o.on_evaluation = [&](int64_t) {
        if (!stopped && o.summaries.size() == 1 && o.starts.size() == 2) {
            shared.run_state = run_stop_requested;
            stopped = true;
        }
    };
    const std::string path = temp_path("stopped_later.txt");
    ASSERT_EQ(d->run(path, o), run_completed);
    ASSERT_EQ(o.summaries.size(), 2u);
    EXPECT_FALSE(o.summaries[0].stopped_by_user);
    EXPECT_TRUE(o.summaries[1].stopped_by_user);
    EXPECT_EQ(o.end_codes, std::vector<int32_t>{run_stop_requested});
    const std::vector<std::string> lines = lines_of(file_text(path));
    EXPECT_EQ(count_lines(lines, "\"Solution number\",   1"), 1);
    EXPECT_EQ(count_lines(lines, "\"Optimization terminated by user\""), 1);
    std::remove(path.c_str());
}

// A failure code that appears during a search lets that search run to its own termination,
// records it as a solution, and ends the run with the code: no further search starts.
TEST(run_driver, failure_code_ends_the_run_after_the_current_search) {
    auto d = std::make_unique<driver_setup>();
    recording_observer o;
    shared_run& shared = d->shared;
    const int n = vector_length(d->e->work);
    o.on_evaluation = [&shared, n](int64_t count) {
        if (count == n + 1 + 3) shared.run_state = run_source_outside_room;
    };
    const std::string path = temp_path("failed.txt");
    ASSERT_EQ(d->run(path, o), run_completed);
    EXPECT_EQ(o.end_codes, std::vector<int32_t>{run_source_outside_room});
    ASSERT_EQ(o.summaries.size(), 1u);
    EXPECT_FALSE(o.summaries[0].stopped_by_user);
    EXPECT_NE(o.summaries[0].reason, termination_not_set);
    EXPECT_EQ(shared.solutions_found, 1);
    const std::vector<std::string> lines = lines_of(file_text(path));
    EXPECT_EQ(count_lines(lines, "\"Solution number\",   1"), 1);
    EXPECT_EQ(count_lines(lines, "\"Optimization terminated by user\""), 0);
    std::remove(path.c_str());
}

// A stereo ratio that no arrangement meets fails while the first simplex is set up: no
// minimiser runs, the file holds only the header, and the run ends with -2.
TEST(run_driver, constraint_failure_while_setting_up) {
    auto d = std::make_unique<driver_setup>();
    d->e->work.constraints.stereo_ratio_min = 4.9f;
    d->e->work.constraints.stereo_ratio_max = 5.0f;
    recording_observer o;
    const std::string path = temp_path("stereo.txt");
    ASSERT_EQ(d->run(path, o), run_completed);
    EXPECT_EQ(o.end_codes, std::vector<int32_t>{run_stereo_failed});
    EXPECT_TRUE(o.summaries.empty());
    EXPECT_TRUE(o.starts.empty());
    EXPECT_EQ(d->shared.solutions_found, 0);
    const std::vector<std::string> lines = lines_of(file_text(path));
    EXPECT_EQ(lines.size(), 24u);
    EXPECT_EQ(lines.back(), " ");
    std::remove(path.c_str());
}

// The fault a run must not report as a result: a long-term band of one bin, whose sample
// deviation is 0 / 0. The grid refuses such a band before the run, so the tests narrow it
// once the run has started.
void narrow_long_band_to_one_bin(engine& e) { e.grid.last_bin[long_term] = e.grid.first_bin[long_term]; }

// An evaluation whose error parameter is not a number fails the run as a constraint failure
// does: nothing is published, no minimiser runs, the file holds only the header, and the run
// ends with -6, not "finished".
TEST(run_driver, error_parameter_not_a_number_fails_the_run) {
    auto d = std::make_unique<driver_setup>();
    recording_observer o;
    engine& e = *d->e;
    o.on_evaluation_starting = [&e] { narrow_long_band_to_one_bin(e); };
    const std::string path = temp_path("not_a_number.txt");
    ASSERT_EQ(d->run(path, o), run_completed);
    EXPECT_EQ(o.end_codes, std::vector<int32_t>{run_error_not_finite});
    EXPECT_EQ(o.evaluations, 1);
    EXPECT_TRUE(o.starts.empty());
    EXPECT_EQ(d->shared.solutions_found, 0);
    EXPECT_EQ(d->shared.results.history_count, 0);
    EXPECT_EQ(d->shared.results.errors[result_best], 9999.0f);
    EXPECT_EQ(lines_of(file_text(path)).size(), 24u);
    std::remove(path.c_str());
}

// A NaN that first appears inside a search ends the run with -6 once that search has run to
// its own termination; no vertex value and no published error is a NaN.
TEST(run_driver, error_parameter_not_a_number_during_a_search) {
    auto d = std::make_unique<driver_setup>();
    recording_observer o;
    engine& e = *d->e;
    const int n = vector_length(e.work);
    o.on_evaluation = [&e, n](int64_t count) {
        if (count == n + 1 + 3) narrow_long_band_to_one_bin(e);
    };
    ASSERT_EQ(d->run("", o), run_completed);
    EXPECT_EQ(o.end_codes, std::vector<int32_t>{run_error_not_finite});
    ASSERT_EQ(o.summaries.size(), 1u);
    EXPECT_EQ(d->shared.solutions_found, 1);
    for (int v = 0; v <= n; ++v) EXPECT_FALSE(std::isnan(o.finals[0]->values[v])) << v;
    for (float error : d->shared.results.errors) EXPECT_FALSE(std::isnan(error));
    EXPECT_LT(d->shared.results.errors[result_best], 9999.0f);
}

// A results file that cannot be opened: the run does not start, nothing is evaluated, the
// message names the path and no end-of-run notification claims results.
TEST(run_driver, unopenable_results_file_refuses_the_run) {
    auto d = std::make_unique<driver_setup>();
    recording_observer o;
    const std::string path = "/nonexistent-directory-for-tessaly/results.txt";
    EXPECT_EQ(d->run(path, o), run_results_file_unopened);
    EXPECT_EQ(o.failures, std::vector<int32_t>{run_results_file_unopened});
    EXPECT_NE(o.failure_message.find(path), std::string::npos);
    EXPECT_TRUE(o.end_codes.empty());
    EXPECT_EQ(o.evaluations, 0);
    EXPECT_EQ(d->shared.results_unsaved.load(), 0);
}

// A results file whose writes fail mid-run (a full device) ends the run with the failure
// reported, and the run claims no unsaved results.
TEST(run_driver, failing_results_file_writes_are_reported) {
    std::FILE* probe = std::fopen("/dev/full", "w");
    if (!probe) GTEST_SKIP() << "no /dev/full here";
    std::fclose(probe);
    auto d = std::make_unique<driver_setup>();
    recording_observer o;
    const int result = d->run("/dev/full", o);
    EXPECT_EQ(result, run_results_file_failed);
    EXPECT_EQ(o.failures, std::vector<int32_t>{run_results_file_failed});
    EXPECT_NE(o.failure_message.find("/dev/full"), std::string::npos);
    EXPECT_TRUE(o.end_codes.empty());
    EXPECT_EQ(d->shared.results_unsaved.load(), 0);
}

// Tables beyond their capacity refuse the run before anything is evaluated.
TEST(run_driver, run_outside_capacity_is_refused) {
    auto d = std::make_unique<driver_setup>();
    d->e->constants.time_based_image_order = 400;
    d->e->settings.frequency_based_modal = 0;
    recording_observer o;
    EXPECT_EQ(d->run("", o), run_refused_capacity);
    ASSERT_EQ(o.failures, std::vector<int32_t>{run_refused_capacity});
    EXPECT_FALSE(o.failure_message.empty());
    EXPECT_TRUE(o.end_codes.empty());
    EXPECT_EQ(o.evaluations, 0);
}

// A box that leaves the room refuses the run before anything is evaluated, naming the box;
// a limit tied to the listener is not a limit in use, and a minimum above its maximum stays
// allowed.
TEST(run_driver, boxes_outside_the_room_are_refused) {
    struct row {
        const char* name;
        std::function<void(room_configuration&)> change;
        const char* refusal;  // nullptr: the run goes on
    };
    const row rows[] = {
        {"listener below the floor", [](room_configuration& w) { w.listener.minimum[2] = -4.0f; },
         "Listener limits lie outside the room (z)"},
        {"loudspeaker past the far wall",
         [](room_configuration& w) { w.independent[0].maximum[0] = w.room_dimensions[0] + 0.5f; },
         "Independent loudspeaker 1 limits lie outside the room (x)"},
        {"tied limit stored as zero",
         [](room_configuration& w) {
             w.independent[0].constrain_to_listener[0] = constrain_maximum;
             w.independent[0].maximum[0] = -1.0f;
         },
         nullptr},
        {"minimum above maximum",
         [](room_configuration& w) { std::swap(w.listener.minimum[0], w.listener.maximum[0]); }, nullptr},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        auto d = std::make_unique<driver_setup>();
        d->e->settings.solutions = 1;
        d->e->settings.confirm_factor = 1;
        d->e->settings.max_iterations = 10;
        r.change(d->e->work);
        recording_observer o;
        const int outcome = d->run("", o);
        if (r.refusal) {
            EXPECT_EQ(outcome, run_refused_limits);
            ASSERT_EQ(o.failures, std::vector<int32_t>{run_refused_limits});
            EXPECT_EQ(o.failure_message, r.refusal);
            EXPECT_EQ(o.evaluations, 0);
        } else {
            EXPECT_EQ(outcome, run_completed);
            EXPECT_TRUE(o.failures.empty());
        }
    }
}

// The end-of-run texts for every kind of code, and the second texts of -2 and -3 only.
TEST(run_driver, end_of_run_texts) {
    struct row {
        int32_t code;
        const char* caption;
        const char* text;
        bool finished;
        const char* second;
    };
    const char* check = "Optimization progress : Please check configuration";
    const char* no_start = "The optimization routine has failed to find any suitable starting points";
    const char* too_close = "A dependent loudspeaker moved too close to the listener or a room boundary";
    const row rows[] = {
        {1, "Optimization progress", "Optimization has finished", true, nullptr},
        {-1, "Optimization progress", "Optimization was terminated by user", true, nullptr},
        {-2, check, no_start, false, "The optimisation routine could not comply with stereo angular constraints"},
        {-3, check, no_start, false, "The optimisation routine could not move source and receiver far enough apart"},
        {-4, check, too_close, false, nullptr},
        {-5, check, too_close, false, nullptr},
        {-6, check, "Optimization failed: the error parameter is not a number", false, nullptr},
        {7, "Optimization progress", "Optimization was terminated by user", true, nullptr},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.code);
        const end_of_run_message m = end_of_run_text(r.code);
        EXPECT_STREQ(m.caption, r.caption);
        EXPECT_STREQ(m.text, r.text);
        EXPECT_EQ(m.run_finished, r.finished);
        if (r.second)
            EXPECT_STREQ(end_of_run_second_text(r.code), r.second);
        else
            EXPECT_EQ(end_of_run_second_text(r.code), nullptr);
    }
    EXPECT_STREQ(second_message_caption, "See stereo constraints");
}

// Temporary results files are new, empty, named tsy... in $TMPDIR, and distinct each time.
TEST(run_driver, temporary_results_files) {
    const std::string dir = ::testing::TempDir();
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old ? old : "";
    setenv("TMPDIR", dir.c_str(), 1);
    std::string a, b, error;
    ASSERT_TRUE(make_temporary_results_file(a, error)) << error;
    ASSERT_TRUE(make_temporary_results_file(b, error)) << error;
    if (old)
        setenv("TMPDIR", saved.c_str(), 1);
    else
        unsetenv("TMPDIR");
    EXPECT_NE(a, b);
    std::string prefix = dir;
    if (prefix.back() != '/') prefix += '/';
    prefix += "tsy";
    EXPECT_EQ(a.rfind(prefix, 0), 0u) << a;
    EXPECT_TRUE(file_text(a).empty());
    std::remove(a.c_str());
    std::remove(b.c_str());
}

}  // namespace
}  // namespace tessaly

namespace tessaly {
namespace {

// A run started from an arrangement placed by hand has it as the first vertex of the first
// search, with a listener-tied limit set from the placed listener, and the other vertices of
// that search are the normal run's; on several workers, where each search draws from its own
// generator, every later solution is the normal run's too. The results file's header names
// the arrangement.
TEST(run_driver, start_from_here_replaces_only_the_first_vertex) {
    const float placed[6] = {1.2f, 0.9f, 0.305f, 3.6f, 2.1335f, 1.14f};
    for (int32_t jobs : {1, 3}) {
        recording_observer o, t;
        const auto run = [jobs](recording_observer& observer, const float* start, const std::string& path) {
            auto d = std::make_unique<driver_setup>();
            d->e->work.independent[0].constrain_to_listener[0] = constrain_maximum;
            d->e->settings.solutions = 3;
            reset_run_results(d->shared.results);
            d->shared.run_state = run_running;
            run_request request;
            request.results_path = path;
            request.seconds_since_midnight = 1234;
            request.jobs = jobs;
            request.placed_start = start != nullptr;
            if (start != nullptr) std::copy(start, start + 6, request.placed_vector);
            EXPECT_EQ(run_optimisation(*d->e, d->record, request, observer), run_completed);
        };
        run(o, placed, temp_path("placed.txt"));
        run(t, nullptr, temp_path("normal.txt"));
        const std::string text = file_text(temp_path("placed.txt"));
        EXPECT_NE(
            text.find("\"Starting arrangement placed by hand\", 1.2000, 0.9000, 0.3050, 3.6000, 2.1335, 1.1400\n"),
            std::string::npos)
            << text.substr(0, 1200);
        EXPECT_EQ(file_text(temp_path("normal.txt")).find("placed by hand"), std::string::npos);
        if (jobs == 1) {
            ASSERT_FALSE(o.starts.empty());
            ASSERT_FALSE(t.starts.empty());
            const vertex_table& first = o.starts[0]->table;
            for (int j = 0; j < 6; ++j) EXPECT_EQ(first.vertices[0][j], placed[j]) << j;
            for (int v = 1; v <= 6; ++v)
                for (int j = 0; j < 6; ++j) EXPECT_EQ(first.vertices[v][j], t.starts[0]->table.vertices[v][j]) << v;
        } else {
            ASSERT_EQ(o.summaries.size(), t.summaries.size());
            for (std::size_t k = 0; k < o.summaries.size(); ++k) {
                if (o.summaries[k].solution == 1) continue;
                EXPECT_EQ(o.summaries[k].simplex_value, t.summaries[k].simplex_value) << "search " << k;
            }
        }
    }
}

}  // namespace
}  // namespace tessaly
