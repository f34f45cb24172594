/*
 * Checks that problems with the named locks reach the user as message boxes. lock_message_boxes
 * turns a box provider into a pair of callbacks, one for abandoned locks and one for failed
 * releases. The first test calls these callbacks directly; the second passes them to real named
 * locks and provokes a failed release.
 */
#include "dialogs/lock_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "support/scripted_message_boxes.h"

namespace tessaly {
namespace {

// Each report becomes a box with the operation's name as text, its caption and OK.
TEST(lock_messages, reports_become_message_boxes) {
    struct row {
        const char* name;
        bool abandoned;
        const char* operation;
        const char* caption;
    };
    const row rows[] = {
        {"abandoned_window", true, "take_ownership_of_mutex_c", "Abandoned"},
        {"abandoned_engine", true, "take_ownership_of_mutex_f", "Abandoned"},
        {"release_window", false, "release_ownership_of_mutex_c", "fail"},
        {"release_engine", false, "release_ownership_of_mutex_f", "fail"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        scripted_message_boxes boxes;
        // The answer is queued before the report that shows the box. The callbacks show their
        // boxes through this object, so it has to outlive them.
        boxes.answer(box_answer::ok);
        const lock_reports reports = lock_message_boxes(boxes);
        if (r.abandoned)
            reports.abandoned(r.operation);
        else
            reports.release_failed(r.operation);
        const std::vector<message_box_request> shown = boxes.requests();
        // Stops the test here when no box was shown, since reading shown[0] would then be out of
        // bounds.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, r.operation);
        EXPECT_EQ(shown[0].caption, r.caption);
        EXPECT_EQ(shown[0].buttons, box_buttons::ok);
    }
}

// Wired to the named locks, a release the window does not own shows the "fail" box.
TEST(lock_messages, named_locks_report_through_the_boxes) {
    // The process id keeps test processes running at the same time from sharing one lock.
    const std::string name = "/tessaly-test-" + std::to_string(getpid()) + "-lock-messages";
    scripted_message_boxes boxes;
    boxes.answer(box_answer::ok);
    {
        named_locks locks(named_lock_names{{name, name + "-2"}}, lock_message_boxes(boxes));
        ASSERT_EQ(locks.create_locks(wbymutex), 0) << locks.creation_error(wbymutex);
        // Nothing has taken the lock before this call, which is what makes the release fail.
        locks.release_ownership_of_mutex_c(wbymutex);
    }
    // A shared memory name stays in the system until it is unlinked, so it is removed once the
    // locks have gone out of scope.
    shm_unlink(name.c_str());
    const std::vector<message_box_request> shown = boxes.requests();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "release_ownership_of_mutex_c");
    EXPECT_EQ(shown[0].caption, "fail");
}

}  // namespace
}  // namespace tessaly
