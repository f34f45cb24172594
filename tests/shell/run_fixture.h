// A main window on the scripted platform that runs the real engine on a short search: one
// solution, no confirming search, few iterations, with in-process locks shared by the window
// and its worker, and temporary results files in the test's own directory.
#pragma once

#include <fcntl.h>
#include <semaphore.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "shell_fixture.h"

namespace tessaly::testing {

inline std::string read_text(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Listener and loudspeaker fixed where the stereo ratio can never reach its range: every
// evaluation fails.
inline void make_stereo_impossible(room_configuration& w) {
    w.constraints.stereo_ratio_min = 4.9f;
    w.constraints.stereo_ratio_max = 5.0f;
    for (int c = 0; c < 3; ++c) {
        w.independent[0].maximum[c] = w.independent[0].minimum[c];
        w.listener.maximum[c] = w.listener.minimum[c];
    }
}

// A room so small that its long-term band would hold one bin: refused before any evaluation.
inline void make_one_bin_long_term_room(engine& e) {
    room_configuration& w = e.work;
    const float listener[3] = {0.4f, 0.25f, 0.3f};
    for (int c = 0; c < 3; ++c) {
        w.room_dimensions[c] = 0.6f;
        w.listener.minimum[c] = w.listener.maximum[c] = listener[c];
        w.independent[0].minimum[c] = 0.1f;
        w.independent[0].maximum[c] = 0.2f;
        w.independent[0].constrain_to_listener[c] = constrain_none;
    }
    e.constants.time_based_image_order = 0;
    e.settings.frequency_based_modal = 0;
}

class run_test : public shell_test {
protected:
    run_test() : semaphore_name("/tessaly-test-" + std::to_string(getpid())) {}
    ~run_test() override {
        if (semaphore) {
            sem_close(semaphore);
            sem_unlink(semaphore_name.c_str());
        }
    }

    void SetUp() override {
        // Real locks shared by the window and the worker thread.
        startup_services with_real_locks = startup();
        with_real_locks.create_locks = [](message_boxes&) { return make_in_process_locks(); };
        ASSERT_EQ(start(std::move(with_real_locks)), 0);
        window->runs().set_semaphore_name(semaphore_name);
        run_settings& s = state().eng().settings;
        // A short search: one solution, no confirming search, few iterations.
        s.solutions = 1;
        s.confirm_factor = 1;
        s.max_iterations = 20;
        s.repeatable_starts = 1;
        // The short search is the test's own setting, not a change the user would lose.
        count_configuration_as_saved();
        // Temporary results files go into the test's own directory.
        const char* old = std::getenv("TMPDIR");
        if (old) old_tmpdir = old;
        setenv("TMPDIR", dir.app_directory().c_str(), 1);
    }
    void TearDown() override {
        if (window) window->runs().wait_until_idle();
        if (old_tmpdir.empty()) {
            unsetenv("TMPDIR");
        } else {
            setenv("TMPDIR", old_tmpdir.c_str(), 1);
        }
    }

    // The outside program that waits for the end of a run.
    void make_semaphore() {
        semaphore = sem_open(semaphore_name.c_str(), O_CREAT | O_EXCL, 0600, 0);
        ASSERT_NE(semaphore, SEM_FAILED);
    }
    int semaphore_value() {
        int v = -1;
        sem_getvalue(semaphore, &v);
        return v;
    }

    void run_to_end() {
        window->on_command(cmd_start);
        window->runs().wait_until_idle();
    }

    // A run that reaches its end, and the box that says so.
    void run_to_finish() {
        platform.boxes.expect("Optimization has finished");
        run_to_end();
    }

    std::string semaphore_name;
    sem_t* semaphore = nullptr;
    std::string old_tmpdir;
};

}  // namespace tessaly::testing
