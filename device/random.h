// The machine's random-number generator: a 24-bit linear congruential seed.
#pragma once

#include <cstdint>

// seed <- (seed * 16598013 + 12820163) mod 2^24; returns seed / 2^24.
double Random();
// Bits 8-23 of the seed become the exclusive or of the two highest 16-bit words of the IEEE
// double; bits 0-7 stay.
void Randomize(double value);

namespace device {
inline constexpr uint32_t initialRandomSeed = 327680;
uint32_t RandomSeed();
void SetRandomSeed(uint32_t seed);
void ResetRandom();  // the initial seed again
}  // namespace device
