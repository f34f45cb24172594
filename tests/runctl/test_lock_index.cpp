// Both lock services refuse a number that names no lock in the same way: a checked
// precondition where preconditions are checked, and no lock taken where they are not.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "config/precondition.h"
#include "runctl/in_process_locks.h"
#include "runctl/named_locks.h"

namespace tessaly {
namespace {

// Lock objects of this test alone, removed at its end.
class lock_index_test : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string stem = "/tessaly-test-index-" + std::to_string(getpid()) + "-";
        names_ = named_lock_names{{stem + "wbymutex", stem + "hwndmutex"}};
        named_ = std::make_unique<named_locks>(names_, lock_reports{});
        ASSERT_EQ(named_->create_locks(wbymutex), 0) << named_->creation_error(wbymutex);
        ASSERT_EQ(named_->create_locks(hwndmutex), 0) << named_->creation_error(hwndmutex);
    }
    void TearDown() override {
        named_.reset();
        for (const std::string& name : names_.names) shm_unlink(name.c_str());
    }

    struct service_row {
        const char* name;
        lock_service* service;
    };
    std::vector<service_row> services() {
        return {{"in_process", &in_process_},
                {"named_engine_side", named_.get()},
                {"named_window_side", &named_->window_side()}};
    }

    named_lock_names names_;
    in_process_locks in_process_;
    std::unique_ptr<named_locks> named_;
};

constexpr int not_locks[] = {-1, 2};

// Where preconditions are checked, taking or releasing a number that is no lock stops the
// program at the call, in either service.
TEST_F(lock_index_test, a_bad_index_breaks_the_precondition_in_both_services) {
    if (!preconditions_checked) GTEST_SKIP() << "preconditions are not checked in this build";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const service_row& row : services()) {
        for (const int lock : not_locks) {
            EXPECT_DEATH(row.service->take(lock), "precondition failed: is_lock_index") << row.name << " " << lock;
            EXPECT_DEATH(row.service->release(lock), "precondition failed: is_lock_index") << row.name << " " << lock;
        }
    }
    EXPECT_DEATH(named_->create_locks(2), "precondition failed: is_lock_index");
    EXPECT_DEATH(named_->creation_error(-1), "precondition failed: is_lock_index");
}

// Where they are not, a number that is no lock takes none: another thread still takes both.
TEST_F(lock_index_test, a_bad_index_takes_no_lock_where_preconditions_are_unchecked) {
    if (preconditions_checked) GTEST_SKIP() << "preconditions are checked in this build";
    for (const service_row& row : services()) {
        for (const int lock : not_locks) {
            row.service->take(lock);
            std::atomic<bool> both_taken{false};
            std::thread other([&] {
                held_locks held(row.service, wbymutex, hwndmutex);
                both_taken = true;
            });
            other.join();
            EXPECT_TRUE(both_taken) << row.name << " " << lock;
            row.service->release(lock);
        }
    }
    EXPECT_EQ(named_->create_locks(2), -1);
}

}  // namespace
}  // namespace tessaly
