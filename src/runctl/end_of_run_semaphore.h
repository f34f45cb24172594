// The named semaphore an outside program may wait on to learn that a run has ended. This
// program only releases it and never creates it.
#pragma once

namespace tessaly {

constexpr const char* end_of_run_semaphore_name = "/shandle";

// Opens the semaphore by name (without creating it) and releases it by one. false when
// nobody made it, which is the usual case.
bool release_end_of_run_semaphore(const char* name = end_of_run_semaphore_name);

}  // namespace tessaly
