// The window's side of the system-wide locks against another process that keeps them: the
// window waits a short time, keeps its last picture and goes on.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>

#include "dialogs/lock_messages.h"
#include "runctl/named_locks.h"
#include "shell/shell_fixture.h"
#include "views/startup_view.h"

namespace tessaly {
namespace {

using testing::shell_test;

class other_process_test : public shell_test {
protected:
    void SetUp() override {
        const std::string stem = "/tessaly-test-" + std::to_string(getpid()) + "-window-";
        names_ = named_lock_names{{stem + "wbymutex", stem + "hwndmutex"}};
        startup_services s = startup();
        s.create_locks = [this](message_boxes& boxes) {
            auto locks = std::make_unique<named_locks>(names_, lock_message_boxes(boxes));
            EXPECT_EQ(locks->create_locks(wbymutex), 0);
            EXPECT_EQ(locks->create_locks(hwndmutex), 0);
            created_locks c;
            c.engine_side = locks.get();
            c.window_side = &locks->window_side();
            c.owner = std::move(locks);
            return c;
        };
        ASSERT_EQ(start(s), 0);
        window->set_lock_timing(window_lock_timing{std::chrono::milliseconds(20), std::chrono::milliseconds(250),
                                                   std::chrono::milliseconds(0)});
    }
    void TearDown() override {
        if (child_ > 0) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        for (const std::string& name : names_.names) shm_unlink(name.c_str());
    }

    // Another instance's worker that takes wbymutex and then hangs.
    void hold_wbymutex_elsewhere() {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        child_ = fork();
        ASSERT_GE(child_, 0);
        if (child_ == 0) {
            named_locks locks(names_, {});
            if (locks.create_locks(wbymutex) != 0) _exit(2);
            locks.take_ownership_of_mutex_f(wbymutex);
            const char byte = 'r';
            if (write(ready[1], &byte, 1) != 1) _exit(3);
            for (;;) pause();
        }
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        close(ready[1]);
    }

    // Paints on another thread so that a paint that waited for ever fails the test instead of
    // hanging it; the deadline is only a guard against that, not a measure of speed.
    bool paint_returns() {
        auto done = std::async(std::launch::async, [this] { platform.window.paint(); });
        return done.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    }

    named_lock_names names_;
    pid_t child_ = -1;
};

// While another process holds wbymutex the paint gives up after its wait: nothing is drawn,
// a new attempt is asked for, the title says another Tessaly is busy, and commands still
// run. Once that process has gone the window paints again under its normal title.
TEST_F(other_process_test, a_paint_does_not_wait_for_another_process) {
    platform.window.paint();
    hold_wbymutex_elsewhere();
    platform.window.back_buffer().clear();
    window->redraw();
    ASSERT_TRUE(paint_returns());
    EXPECT_TRUE(platform.window.back_buffer().calls().empty());
    EXPECT_FALSE(platform.window.late_invalidations().empty());
    EXPECT_EQ(platform.window.title(), std::string("Tessaly") + busy_title_suffix);

    // The window logic goes on: a view command is carried out.
    window->on_command(cmd_view_error);
    EXPECT_EQ(state().view_mode, cmd_view_error);

    // The other process ends without releasing: the lock is abandoned, reported, and ours.
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
    child_ = -1;
    platform.boxes.answer(box_answer::ok);
    window->on_command(cmd_view_data);
    window->redraw();
    ASSERT_TRUE(paint_returns());
    EXPECT_FALSE(platform.window.back_buffer().calls().empty());
    EXPECT_EQ(platform.window.title(), "Tessaly");
}

}  // namespace
}  // namespace tessaly
