/*
 * Posts once to a named semaphore that already exists, letting at most one waiter go on.
 */
#include "runctl/end_of_run_semaphore.h"

#include <semaphore.h>

namespace tessaly {

bool release_end_of_run_semaphore(const char* name) {
    sem_t* s = sem_open(name, 0);
    if (s == SEM_FAILED) return false;
    const bool released = sem_post(s) == 0;
    sem_close(s);
    return released;
}

}  // namespace tessaly
