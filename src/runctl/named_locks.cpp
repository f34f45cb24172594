#include "runctl/named_locks.h"

#include "config/precondition.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SANITIZE_THREAD__)
#define TESSALY_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TESSALY_THREAD_SANITIZER 1
#endif
#endif
#ifdef TESSALY_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#endif

namespace tessaly {

// The layout of every lock object. Every program that shares it is a build with the same
// name and magic word, so the pthread type and the mutex's protocol agree.
struct shared_lock_block {
    std::atomic<uint32_t> magic;
    pthread_mutex_t mutex;
};

namespace {

// Written last by whoever initialises the object, under flock. An object without it was left
// half made by an initialiser that died, and is initialised again. The word names the
// mutex's protocol: a priority-inheriting mutex and a plain one must never be mixed up, so
// builds of the two kinds differ in the word as well as in the object's name, and an object
// of the other kind is never used as it stands.
constexpr uint32_t initialised_magic = 0x50595354u;  // "TSYP", priority inheriting

// Nobody but the user may open the object, so no other user can hold our locks.
constexpr mode_t owner_only = 0600;

std::string system_error(const char* what, const std::string& name, int error) {
    return std::string(what) + " " + name + ": " + std::strerror(error);
}

// The race detector of GCC 12 sees pthread_mutex_timedlock but not clocklock, so it is told
// of the monotonic wait itself; otherwise the matching unlock looks like misuse to it.
int lock_before_monotonic_deadline(pthread_mutex_t* m, const timespec& deadline) {
#ifdef TESSALY_THREAD_SANITIZER
    __tsan_mutex_pre_lock(m, __tsan_mutex_try_lock);
    const int result = pthread_mutex_clocklock(m, CLOCK_MONOTONIC, &deadline);
    const bool owned = result == 0 || result == EOWNERDEAD;
    __tsan_mutex_post_lock(m, owned ? __tsan_mutex_try_lock : __tsan_mutex_try_lock_failed, 0);
    return result;
#else
    return pthread_mutex_clocklock(m, CLOCK_MONOTONIC, &deadline);
#endif
}

timespec deadline_after(clockid_t clock, std::chrono::milliseconds timeout) {
    timespec deadline{};
    clock_gettime(clock, &deadline);
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(timeout).count();
    deadline.tv_sec += static_cast<time_t>(ns / 1'000'000'000);
    deadline.tv_nsec += static_cast<long>(ns % 1'000'000'000);
    if (deadline.tv_nsec >= 1'000'000'000) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1'000'000'000;
    }
    return deadline;
}

// How often the calling thread holds each lock. A release by a thread that does not hold the
// lock fails here, before it reaches the mutex: the mutex would refuse it too, but the race
// detector counts such an unlock as misuse. A thread that holds more locks than the table
// has room for leaves the decision to the mutex.
struct held_lock {
    const shared_lock_block* block;
    int depth;
};
constexpr int max_held_locks = 16;
thread_local held_lock held_locks[max_held_locks];
thread_local int untracked_takes = 0;

void note_taken(const shared_lock_block* b) {
    held_lock* free_slot = nullptr;
    for (held_lock& h : held_locks) {
        if (h.depth > 0 && h.block == b) {
            ++h.depth;
            return;
        }
        if (h.depth == 0 && free_slot == nullptr) free_slot = &h;
    }
    if (free_slot == nullptr) {
        ++untracked_takes;
        return;
    }
    *free_slot = held_lock{b, 1};
}

// False when the thread is known not to hold the lock.
bool note_released(const shared_lock_block* b) {
    for (held_lock& h : held_locks) {
        if (h.depth > 0 && h.block == b) {
            --h.depth;
            return true;
        }
    }
    if (untracked_takes > 0) {
        --untracked_takes;
        return true;
    }
    return false;
}

// True when the calling thread holds none of the named locks, of any object.
bool holds_no_lock() {
    if (untracked_takes > 0) return false;
    for (const held_lock& h : held_locks) {
        if (h.depth > 0) return false;
    }
    return true;
}

// Abandonment reports met by the calling thread and not yet made. The report is a message box
// that waits for the user; made under the lock it would keep the lock (and with it the
// window's paint, which waits only so long) for as long as the box stays open. So it waits
// here until the thread holds no lock at all, not merely until the abandoned one is let go:
// the locks are taken in one order and the first is still held while the second is.
struct pending_report {
    std::function<void(std::string_view)> report;
    std::string operation;
};
thread_local std::vector<pending_report> pending_reports;

void make_pending_reports() {
    // A report may take and release locks itself; what it queues is made by that release.
    std::vector<pending_report> due = std::exchange(pending_reports, {});
    for (const pending_report& p : due) p.report(p.operation);
}

// Priority inheriting: the kernel hands a contended lock from owner to waiter itself, and
// when the owner dies it gives the lock to the first waiter with the owner-died mark. A plain
// robust mutex leaves the wake-up to the unlocking thread, which a kill can interrupt.
bool init_mutex(pthread_mutex_t* m) {
    pthread_mutexattr_t attributes;
    if (pthread_mutexattr_init(&attributes) != 0) return false;
    const bool ok = pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED) == 0 &&
                    pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST) == 0 &&
                    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE) == 0 &&
                    pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_INHERIT) == 0 &&
                    pthread_mutex_init(m, &attributes) == 0;
    pthread_mutexattr_destroy(&attributes);
    return ok;
}

// Maps the object, initialising the mutex when no initialiser finished the job. The caller
// holds the flock on fd, so no second initialiser runs meanwhile and nobody uses the mutex
// before its magic word is written.
shared_lock_block* map_and_initialise(int fd, const std::string& name, std::string& error) {
    struct stat status {};
    if (fstat(fd, &status) != 0) {
        error = system_error("cannot inspect", name, errno);
        return nullptr;
    }
    if (status.st_size < static_cast<off_t>(sizeof(shared_lock_block)) &&
        ftruncate(fd, sizeof(shared_lock_block)) != 0) {
        error = system_error("cannot size", name, errno);
        return nullptr;
    }
    void* address = mmap(nullptr, sizeof(shared_lock_block), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (address == MAP_FAILED) {
        error = system_error("cannot map", name, errno);
        return nullptr;
    }
    auto* block = static_cast<shared_lock_block*>(address);
    if (block->magic.load(std::memory_order_acquire) == initialised_magic) return block;
    if (!init_mutex(&block->mutex)) {
        error = "cannot initialise the mutex in " + name;
        munmap(address, sizeof(shared_lock_block));
        return nullptr;
    }
    block->magic.store(initialised_magic, std::memory_order_release);
    return block;
}

// The shared-memory folder is sticky and open to every user, so anybody may plant something
// at our name before we first come: a symbolic link into our own files is never followed, and
// a FIFO (whose open for reading would wait for a writer) never holds up the start.
constexpr int planted_object_guards = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

// Why the object behind fd may not hold our lock; empty when it may.
std::string refusal(const struct stat& status, const std::string& name) {
    if (!S_ISREG(status.st_mode)) return "refusing " + name + ": it is not a shared-memory object";
    if (status.st_uid != geteuid()) return "refusing " + name + ": it belongs to user " + std::to_string(status.st_uid);
    return {};
}

// The open for use failed with `error`. What stands at the name is looked at through a
// read-only descriptor, so that the reason names a thing that is not ours to use rather
// than the system's word for the failed open (a folder gives "Invalid argument"). An object
// of ours that we may not write is narrowed to the owner through that descriptor, and then
// opened for use: the descriptor's result, or -1 with `reason` set.
int reopen_after(int error, const std::string& name, std::string& reason) {
    // With O_NOFOLLOW this is what a link standing at the name gives.
    if (error == ELOOP) {
        reason = "refusing " + name + ": it is a symbolic link";
        return -1;
    }
    const int read_only = shm_open(name.c_str(), O_RDONLY | planted_object_guards, 0);
    struct stat status {};
    const bool inspected = read_only >= 0 && fstat(read_only, &status) == 0;
    if (inspected) reason = refusal(status, name);
    const bool narrowed = inspected && reason.empty() && error == EACCES && fchmod(read_only, owner_only) == 0;
    if (read_only >= 0) close(read_only);
    if (!reason.empty()) return -1;
    if (narrowed) {
        const int fd = shm_open(name.c_str(), O_RDWR | O_CREAT | planted_object_guards, owner_only);
        if (fd >= 0) return fd;
        error = errno;
    }
    reason = system_error("cannot open", name, error);
    return -1;
}

// Opens or creates the object and refuses one that another user made or that is no
// shared-memory object. An object of ours that others may open (made by hand, or under a
// loose umask) is narrowed to the owner first.
shared_lock_block* open_block(const std::string& name, std::string& error) {
    int fd = shm_open(name.c_str(), O_RDWR | O_CREAT | planted_object_guards, owner_only);
    if (fd < 0) fd = reopen_after(errno, name, error);
    if (fd < 0) return nullptr;
    shared_lock_block* block = nullptr;
    struct stat status {};
    if (fstat(fd, &status) != 0) {
        error = system_error("cannot inspect", name, errno);
    } else if (std::string refused = refusal(status, name); !refused.empty()) {
        error = std::move(refused);
    } else if ((status.st_mode & 07777) != owner_only && fchmod(fd, owner_only) != 0) {
        error = system_error("cannot restrict the mode of", name, errno);
    } else if (flock(fd, LOCK_EX) != 0) {
        error = system_error("cannot lock", name, errno);
    } else {
        block = map_and_initialise(fd, name, error);
        flock(fd, LOCK_UN);
    }
    close(fd);  // the mapping keeps the object
    return block;
}

}  // namespace

named_lock_names default_lock_names() {
    const std::string prefix = "/tessaly-" + std::to_string(geteuid()) + "-";
    return named_lock_names{{prefix + "wbymutex" + lock_protocol_suffix, prefix + "hwndmutex" + lock_protocol_suffix}};
}

named_locks::named_locks(named_lock_names names, lock_reports reports)
    : names_(std::move(names)), reports_(std::move(reports)) {}

named_locks::~named_locks() {
    // The objects stay: another instance may be using them, and they are small and per user.
    for (shared_lock_block* b : blocks_) {
        if (b != nullptr) munmap(b, sizeof(shared_lock_block));
    }
}

int named_locks::create_locks(int index) {
    TESSALY_PRECONDITION(is_lock_index(index));
    if (!is_lock_index(index)) return -1;
    if (blocks_[index] != nullptr) return 0;
    errors_[index].clear();
    blocks_[index] = open_block(names_.names[index], errors_[index]);
    return blocks_[index] != nullptr ? 0 : -1;
}

const std::string& named_locks::creation_error(int index) const {
    TESSALY_PRECONDITION(is_lock_index(index));
    static const std::string no_such_lock = "no such lock";
    return is_lock_index(index) ? errors_[index] : no_such_lock;
}

shared_lock_block* named_locks::block(int index) const {
    TESSALY_PRECONDITION(is_lock_index(index));
    return is_lock_index(index) ? blocks_[index] : nullptr;
}

void named_locks::take_through(shared_lock_block* b, std::string_view operation) {
    if (b == nullptr) return;
    note_take_result(b, pthread_mutex_lock(&b->mutex), operation);
}

int named_locks::take_through_within(shared_lock_block* b, std::string_view operation,
                                     std::chrono::milliseconds timeout) {
    // A lock that was never created excludes nothing, as with the untimed wait.
    if (b == nullptr) return 0;
    // Measured on the monotonic clock, so that a change of the wall clock neither shortens
    // nor stretches the wait.
    const timespec deadline = deadline_after(CLOCK_MONOTONIC, timeout);
    int result = lock_before_monotonic_deadline(&b->mutex, deadline);
    if (result == EINVAL) {
        // A kernel older than 5.14 has no monotonic timeout for priority-inheriting locks;
        // the wall clock is the one it has.
        const timespec wall_deadline = deadline_after(CLOCK_REALTIME, timeout);
        result = pthread_mutex_timedlock(&b->mutex, &wall_deadline);
    }
    note_take_result(b, result, operation);
    return result == EOWNERDEAD ? 0 : result;
}

void named_locks::note_take_result(shared_lock_block* b, int result, std::string_view operation) {
    if (result != 0 && result != EOWNERDEAD) return;
    note_taken(b);
    if (result == EOWNERDEAD) {
        // Without this the mutex is dead for good once we release it. What it guarded may be
        // half updated; the user is told and the caller goes on as the owner.
        pthread_mutex_consistent(&b->mutex);
        if (reports_.abandoned) pending_reports.push_back({reports_.abandoned, std::string(operation)});
    }
}

void named_locks::release_through(shared_lock_block* b, std::string_view operation) {
    const bool released = b != nullptr && note_released(b) && pthread_mutex_unlock(&b->mutex) == 0;
    if (!released && reports_.release_failed) reports_.release_failed(operation);
    if (!pending_reports.empty() && holds_no_lock()) make_pending_reports();
}

void named_locks::take_ownership_of_mutex_c(int index) { take_through(block(index), "take_ownership_of_mutex_c"); }

void named_locks::take_ownership_of_mutex_f(int index) { take_through(block(index), "take_ownership_of_mutex_f"); }

bool named_locks::take_ownership_of_mutex_c_within(int index, std::chrono::milliseconds timeout) {
    return take_through_within(block(index), "take_ownership_of_mutex_c", timeout) == 0;
}

void named_locks::release_ownership_of_mutex_c(int index) {
    release_through(block(index), "release_ownership_of_mutex_c");
}

void named_locks::release_ownership_of_mutex_f(int index) {
    release_through(block(index), "release_ownership_of_mutex_f");
}

}  // namespace tessaly
