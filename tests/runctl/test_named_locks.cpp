#include "runctl/named_locks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <new>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tessaly {
namespace {

// Every test works on objects of its own, named after the process and a counter, and removes
// them afterwards; the program itself never removes its objects.
class named_locks_test : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        const std::string stem = "/tessaly-test-" + std::to_string(getpid()) + "-" + std::to_string(++counter) + "-";
        names_ = named_lock_names{{stem + "wbymutex", stem + "hwndmutex"}};
    }
    void TearDown() override {
        for (const std::string& name : names_.names) shm_unlink(name.c_str());
    }

    lock_reports recording_reports() {
        return lock_reports{[this](std::string_view op) { record(abandoned_, op); },
                            [this](std::string_view op) { record(release_failures_, op); }};
    }
    std::vector<std::string> abandoned() {
        std::lock_guard<std::mutex> hold(reports_mutex_);
        return abandoned_;
    }
    std::vector<std::string> release_failures() {
        std::lock_guard<std::mutex> hold(reports_mutex_);
        return release_failures_;
    }

    named_lock_names names_;

private:
    void record(std::vector<std::string>& list, std::string_view op) {
        std::lock_guard<std::mutex> hold(reports_mutex_);
        list.emplace_back(op);
    }
    std::mutex reports_mutex_;
    std::vector<std::string> abandoned_;
    std::vector<std::string> release_failures_;
};

// Long enough for a thread that could take a lock to have taken it; only ever used to check
// that something did NOT happen, so a slow machine cannot make a test fail.
constexpr auto settle_time = std::chrono::milliseconds(150);

// A child that would wait for ever dies with the test process, so that a test ended early (a
// failed assertion, a sanitizer report) leaves nothing behind to hold up the test run.
pid_t fork_tied_to_parent() {
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0 && (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent)) _exit(120);
    return child;
}

// A child that takes lock 0 through the engine side, tells the parent through the pipe and
// then waits to be killed.
pid_t fork_owner_that_waits(const named_lock_names& names, int ready_pipe) {
    const pid_t child = fork_tied_to_parent();
    if (child == 0) {
        named_locks locks(names, {});
        if (locks.create_locks(wbymutex) != 0) _exit(2);
        locks.take_ownership_of_mutex_f(wbymutex);
        const char ready = 'r';
        if (write(ready_pipe, &ready, 1) != 1) _exit(3);
        for (;;) pause();
    }
    return child;
}

// The default objects are named after the user, the lock and the mutexes' protocol, so two
// users never share them and neither do builds whose mutexes are of different kinds.
TEST(named_lock_names, default_names_carry_the_user_the_lock_and_the_protocol) {
    const named_lock_names names = default_lock_names();
    const std::string uid = std::to_string(geteuid());
    EXPECT_EQ(names.names[wbymutex], "/tessaly-" + uid + "-wbymutex-pi");
    EXPECT_EQ(names.names[hwndmutex], "/tessaly-" + uid + "-hwndmutex-pi");
}

// A created lock object is readable and writable by its owner only, whatever the umask.
TEST_F(named_locks_test, created_objects_belong_to_the_user_alone) {
    const mode_t previous = umask(0);
    named_locks locks(names_, recording_reports());
    const int created[2] = {locks.create_locks(wbymutex), locks.create_locks(hwndmutex)};
    umask(previous);
    for (int lock : {wbymutex, hwndmutex}) {
        ASSERT_EQ(created[lock], 0) << locks.creation_error(lock);
        const int fd = shm_open(names_.names[lock].c_str(), O_RDONLY, 0);
        ASSERT_GE(fd, 0);
        struct stat status {};
        ASSERT_EQ(fstat(fd, &status), 0);
        close(fd);
        EXPECT_EQ(status.st_mode & 0777, 0600u);
        EXPECT_EQ(status.st_uid, geteuid());
    }
}

// An object of ours that others could open, as a hand-made one or one made under a loose
// umask by an older build, is narrowed to the owner when the lock is created.
class existing_mode_test : public named_locks_test, public ::testing::WithParamInterface<mode_t> {};

TEST_P(existing_mode_test, an_existing_object_is_narrowed_to_the_owner) {
    const int fd = shm_open(names_.names[wbymutex].c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(fchmod(fd, GetParam()), 0);
    close(fd);

    named_locks locks(names_, recording_reports());
    ASSERT_EQ(locks.create_locks(wbymutex), 0) << locks.creation_error(wbymutex);
    struct stat status {};
    const int check = shm_open(names_.names[wbymutex].c_str(), O_RDONLY, 0);
    ASSERT_GE(check, 0);
    ASSERT_EQ(fstat(check, &status), 0);
    close(check);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    locks.take(wbymutex);
    locks.release(wbymutex);
    EXPECT_TRUE(release_failures().empty());
}

INSTANTIATE_TEST_SUITE_P(modes, existing_mode_test,
                         ::testing::Values(mode_t{0666}, mode_t{0644}, mode_t{0660}, mode_t{0604}, mode_t{0700},
                                           mode_t{0400}),
                         [](const auto& row) {
                             return "mode_0" + std::to_string(row.param / 64) + std::to_string(row.param / 8 % 8) +
                                    std::to_string(row.param % 8);
                         });

// The layout and magic word of an object made by a build whose mutex is a plain robust one.
struct plain_kind_block {
    std::atomic<uint32_t> magic;
    pthread_mutex_t mutex;
};
constexpr uint32_t plain_kind_magic = 0x54535931u;  // "TSY1"

// An object holding the other kind of mutex, here held by a living process of that build, is
// never used as it stands: it is made afresh, so our take does not meet the other's owner.
TEST_F(named_locks_test, an_object_with_the_other_kind_of_mutex_is_not_shared) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork_tied_to_parent();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = shm_open(names_.names[wbymutex].c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
        if (fd < 0 || ftruncate(fd, sizeof(plain_kind_block)) != 0) _exit(2);
        void* memory = mmap(nullptr, sizeof(plain_kind_block), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (memory == MAP_FAILED) _exit(3);
        auto* block = static_cast<plain_kind_block*>(memory);
        pthread_mutexattr_t attributes;
        pthread_mutexattr_init(&attributes);
        pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
        pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
        pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
        if (pthread_mutex_init(&block->mutex, &attributes) != 0) _exit(4);
        block->magic.store(plain_kind_magic);
        if (pthread_mutex_lock(&block->mutex) != 0) _exit(5);
        const char byte = 'r';
        if (write(ready[1], &byte, 1) != 1) _exit(6);
        for (;;) pause();
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);

    named_locks locks(names_, recording_reports());
    ASSERT_EQ(locks.create_locks(wbymutex), 0) << locks.creation_error(wbymutex);
    const bool taken = locks.take_ownership_of_mutex_c_within(wbymutex, std::chrono::seconds(5));
    EXPECT_TRUE(taken) << "the other build's mutex was used as ours";
    if (taken) locks.release_ownership_of_mutex_c(wbymutex);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_TRUE(abandoned().empty());
    EXPECT_TRUE(release_failures().empty());
    close(ready[0]);
    close(ready[1]);
}

// The window's timed take gives up while another process holds the lock and takes it once
// that process has let it go; abandonment reaches it as it reaches the untimed take.
TEST_F(named_locks_test, the_timed_take_waits_for_another_process_and_sees_abandonment) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    named_locks locks(names_, recording_reports());
    ASSERT_EQ(locks.create_locks(wbymutex), 0);
    const pid_t child = fork_owner_that_waits(names_, ready[1]);
    ASSERT_GE(child, 0);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);

    EXPECT_FALSE(locks.take_ownership_of_mutex_c_within(wbymutex, std::chrono::milliseconds(50)));
    EXPECT_TRUE(abandoned().empty());
    EXPECT_TRUE(release_failures().empty()) << "a take that gave up holds nothing to release";

    ASSERT_EQ(kill(child, SIGKILL), 0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    ASSERT_TRUE(locks.take_ownership_of_mutex_c_within(wbymutex, std::chrono::seconds(5)));
    EXPECT_TRUE(locks.take_ownership_of_mutex_c_within(wbymutex, std::chrono::milliseconds(0)))
        << "the owner takes it again at once";
    locks.release_ownership_of_mutex_c(wbymutex);
    EXPECT_TRUE(abandoned().empty()) << "reported while the taker still holds the lock";
    locks.release_ownership_of_mutex_c(wbymutex);
    EXPECT_EQ(abandoned(), std::vector<std::string>{"take_ownership_of_mutex_c"});
    EXPECT_TRUE(release_failures().empty());
    close(ready[0]);
    close(ready[1]);
}

// Holders killed again and again, anywhere from inside the lock to the middle of its
// release: every process that is left still gets the lock, and no two ever hold it at once.
TEST_F(named_locks_test, survivors_still_get_the_lock_after_holders_are_killed) {
    constexpr int workers = 4;
    constexpr int kills = 200;
    // `holder` is the process inside the lock, or one killed there; `killed` the last victim.
    struct shared_counts {
        std::atomic<pid_t> holder;
        std::atomic<pid_t> killed;
        std::atomic<int> overlaps;
        std::atomic<unsigned> rounds[workers];
    };
    void* memory = mmap(nullptr, sizeof(shared_counts), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    auto* counts = new (memory) shared_counts{};
    named_locks parent_locks(names_, recording_reports());
    ASSERT_EQ(parent_locks.create_locks(wbymutex), 0);

    auto spawn = [&](int slot) {
        const pid_t child = fork_tied_to_parent();
        if (child == 0) {
            // The report of an abandoned take comes with its release.
            bool took_abandoned = false;
            named_locks locks(names_, lock_reports{[&took_abandoned](std::string_view) { took_abandoned = true; }, {}});
            if (locks.create_locks(wbymutex) != 0) _exit(2);
            for (;;) {
                locks.take(wbymutex);
                // Somebody still named inside is another holder, unless it died there and
                // left the lock abandoned.
                const bool crowded = counts->holder.exchange(getpid()) != 0;
                for (int spin = 0; spin < 2000; ++spin) sched_yield();
                counts->holder = 0;
                took_abandoned = false;
                locks.release(wbymutex);
                if (crowded && !took_abandoned) counts->overlaps.fetch_add(1);
                counts->rounds[slot].fetch_add(1);
            }
        }
        return child;
    };
    pid_t children[workers];
    for (int slot = 0; slot < workers; ++slot) children[slot] = spawn(slot);

    // The deadlines only keep a lost wake-up from hanging the test; nothing is timed.
    constexpr auto patience = std::chrono::seconds(20);
    int killed = 0;
    for (; killed < kills; ++killed) {
        const auto give_up = std::chrono::steady_clock::now() + patience;
        pid_t victim = 0;
        // The last victim stays named until the next holder comes in.
        while (((victim = counts->holder.load()) == 0 || victim == counts->killed.load()) &&
               std::chrono::steady_clock::now() < give_up)
            sched_yield();
        if (victim == 0 || victim == counts->killed.load()) break;
        counts->killed = victim;
        kill(victim, SIGKILL);
        waitpid(victim, nullptr, 0);
        for (pid_t& child : children) {
            if (child == victim) child = spawn(static_cast<int>(&child - children));
        }
    }
    EXPECT_EQ(killed, kills) << "nobody took the lock for " << patience.count() << " s";

    unsigned before[workers];
    for (int slot = 0; slot < workers; ++slot) before[slot] = counts->rounds[slot].load();
    const auto give_up = std::chrono::steady_clock::now() + patience;
    bool all_went_on = false;
    while (!all_went_on && std::chrono::steady_clock::now() < give_up) {
        all_went_on = true;
        for (int slot = 0; slot < workers; ++slot)
            all_went_on = all_went_on && counts->rounds[slot].load() > before[slot];
        if (!all_went_on) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(all_went_on) << "a survivor waits for a lock nobody holds";
    for (pid_t child : children) kill(child, SIGKILL);
    for (pid_t child : children) waitpid(child, nullptr, 0);
    EXPECT_EQ(counts->overlaps.load(), 0);
    munmap(memory, sizeof(shared_counts));
}

// The owning thread takes a lock again without waiting, and other threads wait until every
// take has been released.
TEST_F(named_locks_test, owner_thread_takes_the_lock_again) {
    named_locks locks(names_, recording_reports());
    ASSERT_EQ(locks.create_locks(wbymutex), 0) << locks.creation_error(wbymutex);
    locks.take_ownership_of_mutex_c(wbymutex);
    locks.take_ownership_of_mutex_c(wbymutex);
    locks.release_ownership_of_mutex_c(wbymutex);

    std::atomic<bool> other_owns{false};
    std::thread other([&] {
        locks.take_ownership_of_mutex_f(wbymutex);
        other_owns = true;
        locks.release_ownership_of_mutex_f(wbymutex);
    });
    std::this_thread::sleep_for(settle_time);
    EXPECT_FALSE(other_owns) << "one release must not free a lock taken twice";
    locks.release_ownership_of_mutex_c(wbymutex);
    other.join();
    EXPECT_TRUE(other_owns);
    EXPECT_TRUE(abandoned().empty());
    EXPECT_TRUE(release_failures().empty());
}

// The two locks are independent: holding one does not hold the other.
TEST_F(named_locks_test, the_two_locks_are_independent) {
    named_locks locks(names_, recording_reports());
    ASSERT_EQ(locks.create_locks(wbymutex), 0);
    ASSERT_EQ(locks.create_locks(hwndmutex), 0);
    locks.take(wbymutex);
    std::atomic<bool> other_owns{false};
    std::thread other([&] {
        locks.take(hwndmutex);
        other_owns = true;
        locks.release(hwndmutex);
    });
    other.join();
    EXPECT_TRUE(other_owns);
    locks.release(wbymutex);
    EXPECT_TRUE(release_failures().empty());
}

// Two processes that open the same lock by name never hold it at once: a read, a pause and
// a write of a shared counter under the lock lose no increment.
TEST_F(named_locks_test, two_processes_exclude_each_other) {
    constexpr int increments_each = 2000;
    void* memory = mmap(nullptr, sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    volatile int* counter = static_cast<volatile int*>(memory);
    *counter = 0;

    auto count = [&](named_locks& locks, bool window_side) {
        for (int i = 0; i < increments_each; ++i) {
            if (window_side)
                locks.take_ownership_of_mutex_c(wbymutex);
            else
                locks.take_ownership_of_mutex_f(wbymutex);
            const int seen = *counter;
            sched_yield();
            *counter = seen + 1;
            if (window_side)
                locks.release_ownership_of_mutex_c(wbymutex);
            else
                locks.release_ownership_of_mutex_f(wbymutex);
        }
    };

    named_locks parent_locks(names_, recording_reports());
    ASSERT_EQ(parent_locks.create_locks(wbymutex), 0) << parent_locks.creation_error(wbymutex);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        named_locks child_locks(names_, {});
        if (child_locks.create_locks(wbymutex) != 0) _exit(2);
        count(child_locks, true);
        _exit(0);
    }
    count(parent_locks, false);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(*counter, 2 * increments_each);
    EXPECT_TRUE(abandoned().empty());
    EXPECT_TRUE(release_failures().empty());
    munmap(memory, sizeof(int));
}

// While another process owns a lock, a taker here waits until that process lets it go.
TEST_F(named_locks_test, a_lock_held_by_another_process_makes_us_wait) {
    int ready[2];
    int go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    named_locks locks(names_, recording_reports());
    ASSERT_EQ(locks.create_locks(wbymutex), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        named_locks child_locks(names_, {});
        if (child_locks.create_locks(wbymutex) != 0) _exit(2);
        child_locks.take(wbymutex);
        char byte = 'r';
        if (write(ready[1], &byte, 1) != 1) _exit(3);
        if (read(go[0], &byte, 1) != 1) _exit(4);
        child_locks.release(wbymutex);
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);

    std::atomic<bool> owns{false};
    std::thread taker([&] {
        locks.take_ownership_of_mutex_c(wbymutex);
        owns = true;
        locks.release_ownership_of_mutex_c(wbymutex);
    });
    std::this_thread::sleep_for(settle_time);
    EXPECT_FALSE(owns);
    ASSERT_EQ(write(go[1], &byte, 1), 1);
    taker.join();
    EXPECT_TRUE(owns);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(abandoned().empty());
    for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
}

struct abandoned_case {
    const char* name;
    bool window_side;
    const char* operation;
};

// Rows print as their names in test listings.
void PrintTo(const abandoned_case& c, std::ostream* os) { *os << c.name; }

const abandoned_case abandoned_cases[] = {
    {"window_side", true, "take_ownership_of_mutex_c"},
    {"engine_side", false, "take_ownership_of_mutex_f"},
};

class abandoned_lock_test : public named_locks_test, public ::testing::WithParamInterface<abandoned_case> {};

// An owner killed while holding the lock is reported once, under the taking operation's
// name; the taker owns the lock, and afterwards it works as before.
TEST_P(abandoned_lock_test, killed_owner_is_reported_and_the_lock_recovers) {
    const abandoned_case& c = GetParam();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    named_locks locks(names_, recording_reports());
    ASSERT_EQ(locks.create_locks(wbymutex), 0);
    const pid_t child = fork_owner_that_waits(names_, ready[1]);
    ASSERT_GE(child, 0);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    auto take = [&] {
        if (c.window_side)
            locks.take_ownership_of_mutex_c(wbymutex);
        else
            locks.take_ownership_of_mutex_f(wbymutex);
    };
    auto release = [&] {
        if (c.window_side)
            locks.release_ownership_of_mutex_c(wbymutex);
        else
            locks.release_ownership_of_mutex_f(wbymutex);
    };
    take();
    EXPECT_TRUE(abandoned().empty()) << "reported while the taker holds the lock";
    release();
    EXPECT_EQ(abandoned(), std::vector<std::string>{c.operation});
    EXPECT_TRUE(release_failures().empty()) << "the taker of an abandoned lock owns it";

    take();
    release();
    EXPECT_EQ(abandoned().size(), 1u) << "a recovered lock is not reported again";

    std::atomic<bool> other_owns{false};
    take();
    std::thread other([&] {
        locks.take(wbymutex);
        other_owns = true;
        locks.release(wbymutex);
    });
    std::this_thread::sleep_for(settle_time);
    EXPECT_FALSE(other_owns) << "a recovered lock still excludes";
    release();
    other.join();
    EXPECT_TRUE(other_owns);
    EXPECT_TRUE(release_failures().empty());
    close(ready[0]);
    close(ready[1]);
}

INSTANTIATE_TEST_SUITE_P(sides, abandoned_lock_test, ::testing::ValuesIn(abandoned_cases),
                         [](const auto& row) { return std::string(row.param.name); });

// A child that takes `lock` through the engine side and ends without letting it go.
void run_owner_that_exits(const named_lock_names& names, int lock) {
    const pid_t child = fork_tied_to_parent();
    if (child == 0) {
        named_locks locks(names, {});
        if (locks.create_locks(lock) != 0) _exit(2);
        locks.take_ownership_of_mutex_f(lock);
        _exit(0);
    }
    ASSERT_GE(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// The report of an abandoned lock waits until its taker holds no lock at all, not only the
// abandoned one, and while it is open (a message box waiting for the user) the window's
// timed take of both locks, as a paint makes it, gets them.
TEST_F(named_locks_test, an_abandoned_lock_is_reported_after_every_lock_is_released) {
    std::vector<std::string> reported;
    bool painted_while_reporting = false;
    named_locks* shared = nullptr;
    const lock_reports reports{[&](std::string_view operation) {
                                   reported.emplace_back(operation);
                                   std::thread painter([&] {
                                       // Far longer than a paint waits; a report made under the lock holds it out for
                                       // good.
                                       timed_held_locks held(&shared->window_side(), std::chrono::seconds(5), wbymutex,
                                                             hwndmutex);
                                       painted_while_reporting = held.held();
                                   });
                                   painter.join();
                               },
                               {}};
    named_locks locks(names_, reports);
    shared = &locks;
    ASSERT_EQ(locks.create_locks(wbymutex), 0);
    ASSERT_EQ(locks.create_locks(hwndmutex), 0);
    run_owner_that_exits(names_, wbymutex);

    // The worker's order: wbymutex, then hwndmutex.
    locks.take(wbymutex);
    locks.take(hwndmutex);
    EXPECT_TRUE(reported.empty());
    locks.release(hwndmutex);
    EXPECT_TRUE(reported.empty()) << "reported while the taker still holds wbymutex";
    locks.release(wbymutex);
    EXPECT_EQ(reported, std::vector<std::string>{"take_ownership_of_mutex_f"});
    EXPECT_TRUE(painted_while_reporting) << "the window could not take the locks while the report was open";

    locks.take(wbymutex);
    locks.release(wbymutex);
    EXPECT_EQ(reported.size(), 1u) << "a recovered lock is not reported again";
}

struct release_case {
    const char* name;
    bool window_side;
    const char* operation;
};

// Rows print as their names in test listings.
void PrintTo(const release_case& c, std::ostream* os) { *os << c.name; }

const release_case release_cases[] = {
    {"window_side", true, "release_ownership_of_mutex_c"},
    {"engine_side", false, "release_ownership_of_mutex_f"},
};

class failed_release_test : public named_locks_test, public ::testing::WithParamInterface<release_case> {};

// Releasing a lock the caller does not own fails, and the failure is reported under the
// releasing operation's name.
TEST_P(failed_release_test, release_without_ownership_is_reported) {
    const release_case& c = GetParam();
    named_locks locks(names_, recording_reports());
    ASSERT_EQ(locks.create_locks(hwndmutex), 0);
    if (c.window_side)
        locks.release_ownership_of_mutex_c(hwndmutex);
    else
        locks.release_ownership_of_mutex_f(hwndmutex);
    EXPECT_EQ(release_failures(), std::vector<std::string>{c.operation});
    EXPECT_TRUE(abandoned().empty());
}

// A thread cannot release a lock another thread owns: the release is reported and the owner
// keeps the lock.
TEST_F(named_locks_test, release_by_another_thread_fails_and_the_owner_keeps_it) {
    named_locks locks(names_, recording_reports());
    ASSERT_EQ(locks.create_locks(wbymutex), 0);
    locks.take_ownership_of_mutex_c(wbymutex);
    std::thread stranger([&] { locks.release_ownership_of_mutex_f(wbymutex); });
    stranger.join();
    EXPECT_EQ(release_failures(), std::vector<std::string>{"release_ownership_of_mutex_f"});

    std::atomic<bool> other_owns{false};
    std::thread other([&] {
        locks.take(wbymutex);
        other_owns = true;
        locks.release(wbymutex);
    });
    std::this_thread::sleep_for(settle_time);
    EXPECT_FALSE(other_owns) << "the owner must still hold the lock";
    locks.release_ownership_of_mutex_c(wbymutex);
    other.join();
    EXPECT_TRUE(other_owns);
    EXPECT_EQ(release_failures().size(), 1u);
}

// A lock that was never created is not taken (nothing waits) and releasing it fails.
TEST_P(failed_release_test, a_lock_never_created_cannot_be_released) {
    const release_case& c = GetParam();
    named_locks locks(names_, recording_reports());
    if (c.window_side) {
        locks.take_ownership_of_mutex_c(wbymutex);
        locks.release_ownership_of_mutex_c(wbymutex);
    } else {
        locks.take_ownership_of_mutex_f(wbymutex);
        locks.release_ownership_of_mutex_f(wbymutex);
    }
    EXPECT_EQ(release_failures(), std::vector<std::string>{c.operation});
}

INSTANTIATE_TEST_SUITE_P(sides, failed_release_test, ::testing::ValuesIn(release_cases),
                         [](const auto& row) { return std::string(row.param.name); });

// A process that died while initialising left an object without the magic word: empty,
// or sized with whatever bytes it had written. The next creator initialises it again.
struct broken_object_case {
    const char* name;
    off_t size;
    unsigned char fill;
};

// Rows print as their names in test listings.
void PrintTo(const broken_object_case& c, std::ostream* os) { *os << c.name; }

const broken_object_case broken_objects[] = {
    {"empty", 0, 0},
    {"sized_and_zero", 4096, 0x00},
    {"sized_with_garbage", 4096, 0xab},
};

class broken_object_test : public named_locks_test, public ::testing::WithParamInterface<broken_object_case> {};

// A half-made object is repaired: the lock then excludes another thread as it should.
TEST_P(broken_object_test, crashed_initialiser_is_repaired) {
    const broken_object_case& c = GetParam();
    const int fd = shm_open(names_.names[wbymutex].c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    if (c.size > 0) {
        ASSERT_EQ(ftruncate(fd, c.size), 0);
        void* bytes = mmap(nullptr, c.size, PROT_WRITE, MAP_SHARED, fd, 0);
        ASSERT_NE(bytes, MAP_FAILED);
        std::memset(bytes, c.fill, c.size);
        munmap(bytes, c.size);
    }
    close(fd);

    named_locks locks(names_, recording_reports());
    ASSERT_EQ(locks.create_locks(wbymutex), 0) << locks.creation_error(wbymutex);
    locks.take(wbymutex);
    std::atomic<bool> other_owns{false};
    std::thread other([&] {
        locks.take_ownership_of_mutex_c(wbymutex);
        other_owns = true;
        locks.release_ownership_of_mutex_c(wbymutex);
    });
    std::this_thread::sleep_for(settle_time);
    EXPECT_FALSE(other_owns);
    locks.release(wbymutex);
    other.join();
    EXPECT_TRUE(other_owns);
    EXPECT_TRUE(abandoned().empty());
    EXPECT_TRUE(release_failures().empty());
}

INSTANTIATE_TEST_SUITE_P(objects, broken_object_test, ::testing::ValuesIn(broken_objects),
                         [](const auto& row) { return std::string(row.param.name); });

// An object that belongs to another user is refused, so nobody else can hold our locks.
TEST_F(named_locks_test, another_users_object_is_refused) {
    if (geteuid() != 0) GTEST_SKIP() << "handing an object to another user needs root";
    constexpr uid_t other_user = 65534;  // nobody
    const int fd = shm_open(names_.names[wbymutex].c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(fchown(fd, other_user, other_user), 0);
    close(fd);

    named_locks locks(names_, recording_reports());
    EXPECT_EQ(locks.create_locks(wbymutex), -1);
    EXPECT_NE(locks.creation_error(wbymutex).find("refusing"), std::string::npos) << locks.creation_error(wbymutex);
    EXPECT_EQ(locks.create_locks(hwndmutex), 0) << "the other lock is ours and still works";
}

// Ending the program leaves the objects in place, and the next instance finds the lock
// still initialised and free.
TEST_F(named_locks_test, objects_outlive_the_program_and_are_reused) {
    {
        named_locks first(names_, recording_reports());
        ASSERT_EQ(first.create_locks(wbymutex), 0);
        first.take(wbymutex);
        first.release(wbymutex);
    }
    const int fd = shm_open(names_.names[wbymutex].c_str(), O_RDONLY, 0);
    EXPECT_GE(fd, 0) << "the object must not be unlinked";
    if (fd >= 0) close(fd);

    named_locks second(names_, recording_reports());
    ASSERT_EQ(second.create_locks(wbymutex), 0);
    second.take(wbymutex);
    second.release(wbymutex);
    EXPECT_TRUE(abandoned().empty());
    EXPECT_TRUE(release_failures().empty());
}

// What somebody may leave at a lock's name in the shared-memory folder, which every user can
// write to. "Ours" is the user who then starts the program; "other" is somebody else.
enum class planted_kind {
    link_to_our_object,
    dangling_link,
    our_fifo,
    our_write_protected_fifo,
    our_folder,
    other_users_open_object,
    other_users_private_object,
    other_users_read_only_fifo
};

struct planted_case {
    const char* name;
    planted_kind kind;
    const char* reason;  // part of the reason the lock gives
};

// Rows print as their names in test listings.
void PrintTo(const planted_case& c, std::ostream* os) { *os << c.name; }

const planted_case planted_cases[] = {
    {"link_to_our_object", planted_kind::link_to_our_object, "it is a symbolic link"},
    {"dangling_link", planted_kind::dangling_link, "it is a symbolic link"},
    {"our_fifo", planted_kind::our_fifo, "it is not a shared-memory object"},
    {"our_write_protected_fifo", planted_kind::our_write_protected_fifo, "it is not a shared-memory object"},
    {"our_folder", planted_kind::our_folder, "it is not a shared-memory object"},
    {"other_users_open_object", planted_kind::other_users_open_object, "it belongs to user 0"},
    {"other_users_private_object", planted_kind::other_users_private_object, strerror(EACCES)},
    {"other_users_read_only_fifo", planted_kind::other_users_read_only_fifo, "it is not a shared-memory object"},
};

bool planted_by_another_user(planted_kind kind) {
    return kind == planted_kind::other_users_open_object || kind == planted_kind::other_users_private_object ||
           kind == planted_kind::other_users_read_only_fifo;
}

// Where the C library keeps the object of a shared-memory name.
std::string shm_path(const std::string& name) { return "/dev/shm" + name; }

constexpr uid_t unprivileged_uid = 65534;  // nobody

// Runs `act` in a child process as the user who starts the program: "nobody" when the test
// runs as root (root passes every permission and owns "the other user's" objects), else the
// test's own user. A child that hangs is killed after a while, so a wait for ever fails the
// test instead of holding up the run. Returns what `act` said, or why the child said nothing.
std::string in_child_as_starting_user(const std::function<std::string()>& act) {
    int channel[2];
    if (pipe(channel) != 0) return "no pipe";
    const pid_t child = fork_tied_to_parent();
    if (child == 0) {
        close(channel[0]);
        alarm(30);
        if (geteuid() == 0 && (setgid(unprivileged_uid) != 0 || setuid(unprivileged_uid) != 0)) _exit(2);
        const std::string said = act();
        _exit(write(channel[1], said.data(), said.size()) == static_cast<ssize_t>(said.size()) ? 0 : 3);
    }
    close(channel[1]);
    std::string said;
    char chunk[512];
    for (ssize_t n; (n = read(channel[0], chunk, sizeof chunk)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        said.append(chunk, static_cast<std::size_t>(n));
    }
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) return "the child was killed by signal " + std::to_string(WTERMSIG(status));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child failed with " + std::to_string(status);
    return said;
}

class planted_object_test : public named_locks_test, public ::testing::WithParamInterface<planted_case> {
protected:
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove(planted_, ignored);
        std::filesystem::remove(target_, ignored);
        named_locks_test::TearDown();
    }

    // Leaves the row's object at lock 0's name; `ours` owns what the row calls ours.
    void plant(planted_kind kind, uid_t ours) {
        planted_ = shm_path(names_.names[wbymutex]);
        target_ = planted_ + "-target";
        switch (kind) {
            case planted_kind::link_to_our_object:
                make_object(target_, 0600, ours);
                make_link();
                break;
            case planted_kind::dangling_link:
                make_link();
                break;
            case planted_kind::our_fifo:
                make_fifo(0600, ours);
                break;
            case planted_kind::our_write_protected_fifo:
                make_fifo(0400, ours);
                break;
            case planted_kind::our_folder:
                ASSERT_EQ(mkdir(planted_.c_str(), 0700), 0);
                ASSERT_EQ(chown(planted_.c_str(), ours, ours), 0);
                break;
            case planted_kind::other_users_open_object:
                make_object(planted_, 0666, 0);
                break;
            case planted_kind::other_users_private_object:
                make_object(planted_, 0600, 0);
                break;
            case planted_kind::other_users_read_only_fifo:
                make_fifo(0444, 0);
                break;
        }
    }

    // The planted thing as it stands now, link not followed: its kind, mode, owner and size.
    struct seen {
        mode_t mode = 0;
        uid_t owner = 0;
        off_t size = -1;
        bool operator==(const seen&) const = default;
    };
    static seen look_at(const std::string& path) {
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0) return {};
        return seen{status.st_mode, status.st_uid, status.st_size};
    }

    std::string planted_;
    std::string target_;

private:
    static void make_object(const std::string& path, mode_t mode, uid_t owner) {
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL, mode);
        ASSERT_GE(fd, 0) << path;
        EXPECT_EQ(fchmod(fd, mode), 0);
        EXPECT_EQ(fchown(fd, owner, owner), 0);
        close(fd);
    }
    void make_link() { ASSERT_EQ(symlink(target_.c_str(), planted_.c_str()), 0); }
    void make_fifo(mode_t mode, uid_t owner) {
        ASSERT_EQ(mkfifo(planted_.c_str(), mode), 0);
        ASSERT_EQ(chmod(planted_.c_str(), mode), 0);
        ASSERT_EQ(chown(planted_.c_str(), owner, owner), 0);
    }
};

// Whatever stands at a lock's name that is not an object of the user's own (a link, even one
// into the user's own objects or to a name not there yet, a FIFO, a folder, another user's
// object) is refused at once with a reason fit to show, and left exactly as it was.
TEST_P(planted_object_test, is_refused_with_a_reason_and_left_alone) {
    const planted_case& c = GetParam();
    const bool root = geteuid() == 0;
    if (planted_by_another_user(c.kind) && !root) GTEST_SKIP() << "planting an object of another user needs root";
    const uid_t ours = root ? unprivileged_uid : geteuid();
    plant(c.kind, ours);
    if (HasFatalFailure()) return;
    const seen planted_before = look_at(planted_);
    const seen target_before = look_at(target_);

    const named_lock_names names = names_;
    const std::string said = in_child_as_starting_user([&names] {
        named_locks locks(names, {});
        if (locks.create_locks(wbymutex) == 0) return std::string("created");
        return locks.creation_error(wbymutex);
    });

    EXPECT_NE(said.find(c.reason), std::string::npos) << said;
    EXPECT_NE(said.find(names_.names[wbymutex]), std::string::npos) << "the reason names the object: " << said;
    EXPECT_EQ(look_at(planted_), planted_before) << "what was planted is left as it was";
    EXPECT_EQ(look_at(target_), target_before) << "a link's target is neither made nor changed";
}

INSTANTIATE_TEST_SUITE_P(objects, planted_object_test, ::testing::ValuesIn(planted_cases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tessaly
