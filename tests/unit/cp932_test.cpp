// Tests of CP932 decoding at the edges of the lead, trail and single-byte ranges.
#include "device/cp932.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Cp932DecodeAt, TwoByteCodesStartAndEndExactlyAtTheRangeEdges) {
  struct Case {
    uint8_t first, second;
    int length;  // 2: a two-byte code; 1: the first byte alone
    bool valid;
  };
  const Case cases[] = {
      {0x1F, 'A', 1, false},  {0x20, 'A', 1, true},   {0x7E, 'A', 1, true},  {0x7F, 'A', 1, false},
      {0x80, 0x40, 1, false}, {0x81, 0x40, 2, true},  {0x9F, 0xFC, 2, true}, {0xA0, 0x40, 1, false},
      {0xA1, 0x40, 1, true},  {0xDF, 0x40, 1, true},  {0xE0, 0x40, 2, true}, {0xFC, 0xFC, 2, true},
      {0xFD, 0x40, 1, false}, {0x88, 0x3F, 1, false}, {0x88, 0x7E, 2, true}, {0x88, 0x7F, 1, false},
      {0x88, 0x80, 2, true},  {0x88, 0xFD, 1, false},
  };
  for (const Case& c : cases) {
    const std::string text{static_cast<char>(c.first), static_cast<char>(c.second)};
    const cp932::Unit unit = cp932::DecodeAt(text, 0);
    SCOPED_TRACE(testing::Message() << std::hex << int(c.first) << " " << int(c.second));
    EXPECT_EQ(unit.length, c.length);
    EXPECT_EQ(unit.width, c.length);
    EXPECT_EQ(unit.valid, c.valid);
    EXPECT_EQ(unit.code, c.length == 2 ? (c.first << 8 | c.second) : c.first);
  }
}

}  // namespace
