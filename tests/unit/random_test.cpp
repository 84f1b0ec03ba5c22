// Tests of the random-number generator: its exact sequence from the start seed and reseeding.
#include "device/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tests/support/machine_test.h"

namespace {

using RandomTest = MachineTest;

TEST_F(RandomTest, FirstSeedsFromTheStartSeed) {
  // Worked out separately with arbitrary-precision arithmetic from 327680.
  constexpr uint32_t expectedSeeds[] = {11837123, 8949370, 9722709, 4858052};
  device::SetRandomSeed(device::initialRandomSeed);
  for (uint32_t seed : expectedSeeds) {
    EXPECT_EQ(Random(), std::ldexp(seed, -24));
    EXPECT_EQ(device::RandomSeed(), seed);
  }
}

TEST_F(RandomTest, FollowsTheCongruenceForAThousandSteps) {
  device::SetRandomSeed(device::initialRandomSeed);
  uint64_t seed = 327680;
  for (int i = 0; i < 1000; ++i) {
    seed = (seed * 0xFD43FD + 0xC39EC3) % (1 << 24);
    const double value = Random();
    ASSERT_EQ(value, std::ldexp(static_cast<double>(seed), -24)) << "step " << i;
    ASSERT_LT(value, 1.0);
  }
}

// The two highest 16-bit words of the double, read from its bytes (the machine is little-endian).
uint32_t HighWordsXor(double value) {
  unsigned char bytes[8];
  std::memcpy(bytes, &value, sizeof bytes);
  const uint32_t highest = bytes[7] << 8 | bytes[6];
  const uint32_t below = bytes[5] << 8 | bytes[4];
  return highest ^ below;
}

TEST_F(RandomTest, RandomizeReplacesBits8To23AndKeepsTheLowByte) {
  for (double value : {43200.5, 0.0, -1.0, 86399.99, 1e-300}) {
    device::SetRandomSeed(0xABCDEF);
    Randomize(value);
    EXPECT_EQ(device::RandomSeed(), HighWordsXor(value) << 8 | 0xEF) << value;
  }
  // 43200.5 is 40E5 1810 0000 0000 in hexadecimal.
  device::SetRandomSeed(0x000012);
  Randomize(43200.5);
  EXPECT_EQ(device::RandomSeed(), 0x58F512u);
  EXPECT_EQ(Random(), std::ldexp((0x58F512 * 0xFD43FDull + 0xC39EC3) % (1 << 24), -24));
}

}  // namespace
