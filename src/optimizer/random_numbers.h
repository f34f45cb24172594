// The engine's one random generator: a 32-bit linear congruential sequence, seeded at the
// start of every run; fixed seed for repeatable runs, time of day otherwise.
#pragma once

#include <cstdint>

namespace tessaly {

float uniform_random(int32_t& random_seed);

// seconds_since_midnight is passed in so that runs and tests are deterministic.
void seed_generator(int32_t& random_seed, int32_t repeatable_starts, int32_t seconds_since_midnight);
int32_t seconds_since_midnight_now();

}  // namespace tessaly
