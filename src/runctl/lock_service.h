// The two shared-state locks and the run-state codes, as the engine sees them. The window
// supplies the system-wide named locks; the batch tool and the tests an in-process pair.
#pragma once

#include <cstdint>

namespace tessaly {

// Lock numbers. Whoever takes both takes wbymutex first.
constexpr int wbymutex = 0;   // optimisation results, solutions_found, results-file records
constexpr int hwndmutex = 1;  // drawing, invalidation and the stop request

class lock_service {
public:
    virtual ~lock_service() = default;
    // Waits without a time limit; recursive for the owning thread.
    virtual void take(int lock) = 0;
    virtual void release(int lock) = 0;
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

// run_state values.
constexpr int32_t run_running = 1;
constexpr int32_t run_stop_requested = -1;
constexpr int32_t run_stereo_failed = -2;
constexpr int32_t run_min_distance_failed = -3;
constexpr int32_t run_source_outside_room = -4;
constexpr int32_t run_source_on_listener = -5;

}  // namespace tessaly
