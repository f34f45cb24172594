// The engine's one random generator: a 32-bit linear congruential sequence, seeded at the
// start of every run; fixed seed for repeatable runs, time of day otherwise.
#pragma once

#include <cstdint>

namespace tessaly {

float uniform_random(int32_t& random_seed);

// seconds_since_midnight is passed in so that runs and tests are deterministic.
void seed_generator(int32_t& random_seed, int32_t repeatable_starts, int32_t seconds_since_midnight);
int32_t seconds_since_midnight_now();

// The starting state of search `search_number` (1-based, in search order) of a run whose
// generator was seeded with `run_seed`, when every search draws from its own generator: the
// pair mixed by the splitmix64 finaliser, its low 31 bits kept. Searches of one run start far
// apart in the sequence, and the same run seed and number give the same start on every call.
int32_t search_seed(int32_t run_seed, int32_t search_number);

}  // namespace tessaly
