// Tests of the glyph and conversion lookups at the ends of the generated tables and past them,
// and of the two-byte glyphs against the fonts the table is made from.
#include "device/glyphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "tools/font_files.h"

namespace {

TEST(Glyphs, TheFirstAndLastCodeOfEachTableAreFoundAndCodesOutsideAreNot) {
  struct Case {
    uint16_t code;
    char32_t unicode;  // 0: no character
  };
  const Case cases[] = {
      {0x20, U' '},    {0xDF, U'ﾟ'},        {0x7F, 0},   {0x80, 0},   {0xE0, 0},
      {0x8140, U'　'}, {0xFC4B, U'\u9ED1'}, {0x8540, 0}, {0xFC4C, 0}, {0x813F, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.code);
    EXPECT_EQ(glyphs::Unicode(c.code), c.unicode);
    const uint8_t* glyph =
        c.code < 0x100 ? glyphs::Narrow(static_cast<uint8_t>(c.code)) : glyphs::Wide(c.code);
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

// The columns a 16x16 glyph (two bytes a row) has ink in, as a bit mask, column 0 the high bit.
uint16_t InkColumns(const uint8_t* glyph) {
  uint16_t columns = 0;
  for (int row = 0; row < 16; ++row)
    columns = static_cast<uint16_t>(columns | glyph[2 * row] << 8 | glyph[2 * row + 1]);
  return columns;
}

// How many columns lie from the glyph's leftmost ink to its rightmost; 0 for a blank glyph.
int InkSpan(const uint8_t* glyph) {
  const uint16_t columns = InkColumns(glyph);
  if (columns == 0) return 0;
  int first = 0, last = 15;
  while ((columns & (0x8000 >> first)) == 0) ++first;
  while ((columns & (0x8000 >> last)) == 0) --last;
  return last - first + 1;
}

std::string Hex(uint16_t code) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", code);
  return text;
}

// The machine drew every two-byte character as a 16-dot glyph. Every glyph unifont has 16 wide is
// unifont's, unchanged (a few of its own designs, such as its full-width digits, have their ink
// within 8 columns); every other glyph may lie within 8 columns only where the 16-dot JIS font
// draws the character that narrow too (∫, a bar).
TEST(Glyphs, EveryTwoByteCharacterIsDrawnSixteenDotsWideUnlessItsShapeIsNarrow) {
  std::map<char32_t, font_files::Bitmap> unifont;
  ASSERT_TRUE(font_files::ReadHexFont(MIRA_UNIFONT_DIR "/unifont_jp.hex", unifont));
  ASSERT_TRUE(font_files::ReadHexFont(MIRA_UNIFONT_DIR "/unifont.hex", unifont));
  std::string error;
  const auto jisFont = font_files::ReadJisPcfFont(MIRA_JIS_FONT, error);
  ASSERT_FALSE(jisFont.empty()) << error;

  std::string squeezed, changed;
  int characters = 0, narrowShapes = 0;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      const auto code = static_cast<uint16_t>(lead << 8 | trail);
      const char32_t unicode = glyphs::Unicode(code);
      const uint8_t* glyph = glyphs::Wide(code);
      if (unicode == 0 || glyph == nullptr) continue;
      ++characters;
      const auto inUnifont = unifont.find(unicode);
      if (inUnifont != unifont.end() && inUnifont->second.size() == 32) {
        if (!std::equal(inUnifont->second.begin(), inUnifont->second.end(), glyph))
          changed += " " + Hex(code);
        continue;
      }
      if (InkSpan(glyph) > 8) continue;
      auto jis = jisFont.find(font_files::JisOfCp932(code));
      if (jis == jisFont.end()) jis = jisFont.find(font_files::JisOfCp932(glyphs::Cp932(unicode)));
      if (jis != jisFont.end() && InkSpan(jis->second.data()) <= 8) {
        ++narrowShapes;
      } else {
        squeezed += " " + Hex(code);
      }
    }
  }
  EXPECT_EQ(characters, 7724);
  EXPECT_EQ(squeezed, "") << "drawn within 8 columns, though the 16-dot font draws them wider";
  EXPECT_EQ(changed, "") << "unifont has these 16 wide, yet the table's glyph differs";
  EXPECT_GT(narrowShapes, 0);
}

// The JIS font read right: its box-drawing lines run the whole cell, across and down.
TEST(Glyphs, TheJisFontsBoxDrawingLinesFillTheirCell) {
  std::string error;
  const auto jisFont = font_files::ReadJisPcfFont(MIRA_JIS_FONT, error);
  ASSERT_FALSE(jisFont.empty()) << error;
  const font_files::Bitmap& across = jisFont.at(font_files::JisOfCp932(0x849F));  // ─
  const font_files::Bitmap& down = jisFont.at(font_files::JisOfCp932(0x84A0));    // │
  int fullRows = 0, inkedRows = 0;
  for (int row = 0; row < 16; ++row) {
    fullRows += across[2 * row] == 0xFF && across[2 * row + 1] == 0xFF;
    inkedRows += (down[2 * row] | down[2 * row + 1]) != 0;
  }
  EXPECT_EQ(fullRows, 1);
  EXPECT_EQ(inkedRows, 16);
  EXPECT_EQ(InkSpan(down.data()), 1);
}

}  // namespace
