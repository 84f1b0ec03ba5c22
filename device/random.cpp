// The machine's random-number generator: a 24-bit linear congruential seed and its reseeding.
#include "device/random.h"

#include <bit>

namespace {
constexpr uint32_t seedMask = 0xFFFFFF;  // the seed keeps 24 bits
constexpr uint32_t multiplier = 0xFD43FD;
constexpr uint32_t increment = 0xC39EC3;
constexpr double seedRange = 16777216.0;  // 2^24

uint32_t seed = device::initialRandomSeed;
}  // namespace

double Random() {
  seed = static_cast<uint32_t>((uint64_t{seed} * multiplier + increment) & seedMask);
  return seed / seedRange;
}

void Randomize(double value) {
  const auto bits = std::bit_cast<uint64_t>(value);
  const auto mixed = static_cast<uint32_t>(((bits >> 48) ^ (bits >> 32)) & 0xFFFF);
  seed = (mixed << 8) | (seed & 0xFF);
}

namespace device {
uint32_t RandomSeed() { return seed; }
void SetRandomSeed(uint32_t newSeed) { seed = newSeed & seedMask; }
void ResetRandom() { seed = initialRandomSeed; }
}  // namespace device
