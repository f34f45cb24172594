// Two recursive mutexes inside one process: the engine's locks for the batch tool and tests,
// and the window's when the system-wide ones cannot be made. Nobody outside the process can
// hold them and the worker holds them only to record an evaluation, so a timed wait simply
// waits.
#pragma once

#include <mutex>

#include "config/precondition.h"
#include "optimizer/lock_service.h"

namespace tessaly {

class in_process_locks final : public lock_service {
public:
    // A number that is no lock takes and releases nothing, as with the named locks.
    void take(int lock) override {
        TESSALY_PRECONDITION(is_lock_index(lock));
        if (is_lock_index(lock)) mutexes_[lock].lock();
    }
    void release(int lock) override {
        TESSALY_PRECONDITION(is_lock_index(lock));
        if (is_lock_index(lock)) mutexes_[lock].unlock();
    }

private:
    std::recursive_mutex mutexes_[2];
};

}  // namespace tessaly
