// Tests of CP932 decoding at the edges of the lead, trail and single-byte ranges, and of the
// conversion from UTF-8 against the host's iconv for every character.
#include "device/cp932.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tools/iconv_conversion.h"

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

std::string Hex(const std::string& bytes) {
  std::string hex;
  char digits[3];
  for (const char byte : bytes) {
    std::snprintf(digits, sizeof digits, "%02X", static_cast<uint8_t>(byte));
    hex += digits;
  }
  return hex;
}

// The glyph table is made with the host's iconv, so every character, those several codes share
// (ⅰ is EEEF and FA40, ≒ 81E0 and 8790) and those no code decodes to (〜 is converted to 8160,
// which decodes to ～), must convert as iconv converts it; what iconv refuses becomes "?".
TEST(Cp932FromUtf8, EveryCharacterConvertsAsTheHostsIconvConvertsIt) {
  IconvConversion toUtf8("UTF-8", "UTF-32LE");
  IconvConversion toCp932("CP932", "UTF-8");
  ASSERT_TRUE(toUtf8.Opened() && toCp932.Opened()) << "the host's iconv has no CP932";
  int converted = 0, wrong = 0;
  for (char32_t character = 1; character <= 0x10FFFF && wrong < 20; ++character) {
    if (character >= 0xD800 && character <= 0xDFFF) continue;
    std::string utf32(4, '\0');
    for (int i = 0; i < 4; ++i) utf32[i] = static_cast<char>(character >> (8 * i) & 0xFF);
    const std::string utf8 = toUtf8.Convert(utf32).value();
    // iconv drops the tag characters (U+E0000 on) without a byte: CP932 has none of them.
    std::string expected = toCp932.Convert(utf8).value_or("");
    if (expected.empty()) {
      expected = "?";
    } else {
      ++converted;
    }
    const std::string ours = cp932::FromUtf8(utf8);
    if (ours != expected) {
      ++wrong;
      ADD_FAILURE() << "U+" << std::hex << std::uppercase << uint32_t{character} << " " << utf8
                    << " gives " << Hex(ours) << ", iconv " << Hex(expected);
    }
  }
  EXPECT_GT(converted, 9000);  // the loop reached the table: CP932 has some 9,500 characters
}

}  // namespace
