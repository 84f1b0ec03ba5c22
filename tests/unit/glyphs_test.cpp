// Tests of the glyph and conversion lookups at the ends of the generated tables and past them.
#include "device/glyphs.h"

#include <gtest/gtest.h>

namespace {

TEST(Glyphs, TheFirstAndLastCodeOfEachTableAreFoundAndCodesOutsideAreNot) {
  struct Case {
    uint16_t code;
    char32_t unicode;  // 0: no character
  };
  const Case cases[] = {
      {0x20, U' '},    {0xDF, U'ﾟ'},      {0x7F, 0},        {0x80, 0},          {0xE0, 0},
      {0x8140, U'　'}, {0xFC4B, U'\u9ED1'}, {0x8540, 0},      {0xFC4C, 0},        {0x813F, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.code);
    EXPECT_EQ(glyphs::Unicode(c.code), c.unicode);
    const uint8_t* glyph = c.code < 0x100 ? glyphs::Narrow(static_cast<uint8_t>(c.code)) : glyphs::Wide(c.code);
    EXPECT_EQ(glyph != nullptr, c.unicode != 0);
  }
}

TEST(Glyphs, Cp932OfTheFirstAndLastCharacterOfTheTableAndOfOnesCp932Lacks) {
  EXPECT_EQ(glyphs::Cp932(U' '), 0x20);
  EXPECT_EQ(glyphs::Cp932(U'￥'), 0x818F);
  EXPECT_EQ(glyphs::Cp932(U'\uFFE6'), 0);
  EXPECT_EQ(glyphs::Cp932(U'\x1F'), 0);
  EXPECT_EQ(glyphs::Cp932(U'ア'), 0x8341);
}

}  // namespace
