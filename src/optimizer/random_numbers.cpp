// The 32-bit linear congruential generator. The arithmetic is done on unsigned words so the
// wrap of the product and the sum is defined; the sign fold then keeps 31 bits.
#include "optimizer/random_numbers.h"

#include <cmath>
#include <ctime>

namespace tessaly {

namespace {
constexpr uint32_t multiplier = 2147437301u;
constexpr uint32_t increment = 453816693u;
constexpr float two_to_31 = 2147483648.0f;
constexpr float clock_seed_modulus = 32767.0f;
}  // namespace

float uniform_random(int32_t& random_seed) {
    const uint32_t next = static_cast<uint32_t>(random_seed) * multiplier + increment;
    // A negative two's-complement state plus 2^31 is the state with its sign bit cleared.
    random_seed = static_cast<int32_t>(next & 0x7fffffffu);
    // Rounding the state to single precision first and then dividing by a power of two is the
    // same as rounding the quotient; states near 2^31 round up to exactly 1.0.
    return static_cast<float>(random_seed) / two_to_31;
}

void seed_generator(int32_t& random_seed, int32_t repeatable_starts, int32_t seconds_since_midnight) {
    if (repeatable_starts == 1) {
        random_seed = 1;
        return;
    }
    const float twice = 2.0f * static_cast<float>(seconds_since_midnight);
    random_seed = static_cast<int32_t>(std::fmod(twice, clock_seed_modulus));
}

int32_t seconds_since_midnight_now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return (local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec;
}

int32_t search_seed(int32_t run_seed, int32_t search_number) {
    uint64_t z = (static_cast<uint64_t>(static_cast<uint32_t>(run_seed)) << 32) | static_cast<uint32_t>(search_number);
    z += 0x9e3779b97f4a7c15u;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    z ^= z >> 31;
    return static_cast<int32_t>(z & 0x7fffffffu);
}

}  // namespace tessaly
