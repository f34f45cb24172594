// The two shared-state locks, as the engine sees them. The window supplies the system-wide
// named locks; the batch tool and the tests an in-process pair.
#pragma once

#include <chrono>

namespace tessaly {

// Lock numbers. Whoever takes both takes wbymutex first.
constexpr int wbymutex = 0;   // optimisation results, solutions_found, results-file records
constexpr int hwndmutex = 1;  // drawing, invalidation and the stop request

// Whether `lock` names one of the two locks; every take and release asks for one.
constexpr bool is_lock_index(int lock) { return lock == wbymutex || lock == hwndmutex; }

class lock_service {
public:
    virtual ~lock_service() = default;
    // Waits without a time limit; recursive for the owning thread.
    virtual void take(int lock) = 0;
    virtual void release(int lock) = 0;
    // Waits at most `timeout`; true when the caller now holds the lock. Locks that only this
    // process takes, and whose holders keep them for a bounded time, may simply wait.
    virtual bool take_within(int lock, std::chrono::milliseconds timeout) {
        (void)timeout;
        take(lock);
        return true;
    }
};

// Takes one lock, or two in the given order, for the lifetime of the object, and releases
// them in the same order. No locks (nullptr) is a lock service that excludes nothing.
class held_locks {
public:
    held_locks(lock_service* locks, int first, int second = -1) : locks_(locks), order_{first, second} {
        if (!locks_) return;
        for (int lock : order_) {
            if (lock >= 0) locks_->take(lock);
        }
    }
    ~held_locks() {
        if (!locks_) return;
        for (int lock : order_) {
            if (lock >= 0) locks_->release(lock);
        }
    }
    held_locks(const held_locks&) = delete;
    held_locks& operator=(const held_locks&) = delete;

private:
    lock_service* locks_;
    int order_[2];
};

// Like held_locks, but waits at most `timeout` for each lock: the window's side, which must
// not freeze while another instance of the program holds the locks. When a lock cannot be
// had, the ones already taken are given back and held() is false.
class timed_held_locks {
public:
    timed_held_locks(lock_service* locks, std::chrono::milliseconds timeout, int first, int second = -1)
        : locks_(locks), order_{first, second} {
        if (!locks_) return;
        for (int i = 0; i < 2; ++i) {
            if (order_[i] < 0) continue;
            if (!locks_->take_within(order_[i], timeout)) {
                for (int j = 0; j < i; ++j) {
                    if (order_[j] >= 0) locks_->release(order_[j]);
                }
                held_ = false;
                return;
            }
        }
    }
    ~timed_held_locks() {
        if (!locks_ || !held_) return;
        for (int lock : order_) {
            if (lock >= 0) locks_->release(lock);
        }
    }
    timed_held_locks(const timed_held_locks&) = delete;
    timed_held_locks& operator=(const timed_held_locks&) = delete;

    bool held() const { return held_; }

private:
    lock_service* locks_;
    int order_[2];
    bool held_ = true;
};

}  // namespace tessaly
