// Two recursive mutexes inside one process: the engine's locks for the batch tool and tests.
#pragma once

#include <mutex>

#include "runctl/lock_service.h"

namespace tessaly {

class in_process_locks final : public lock_service {
public:
    void take(int lock) override { mutexes_[lock].lock(); }
    void release(int lock) override { mutexes_[lock].unlock(); }

private:
    std::recursive_mutex mutexes_[2];
};

}  // namespace tessaly
