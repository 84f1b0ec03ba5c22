// The window's notice drawn over a frame: its glyphs white on a darkened band and nothing else
// touched, a long line keeping its end, and its end on the back end's clock.
#include "device/backends/desktop_notice.h"

#include <gtest/gtest.h>

#include <bit>
#include <span>
#include <string>
#include <vector>

#include "device/cp932.h"
#include "device/glyphs.h"

namespace {

using device::ScreenNotice;
using device::ScreenRect;

constexpr uint32_t background = 0xC0A080, darkened = 0x302820, white = 0xFFFFFF;

std::vector<uint32_t> Drawn(const ScreenNotice& notice) {
  std::vector<uint32_t> frame(screen::width * screen::height, background);
  notice.DrawOnto(std::span<uint32_t, screen::width * screen::height>(frame));
  return frame;
}

// The pixels the font sets for a CP932 text.
int GlyphPixels(const std::string& text) {
  int count = 0;
  for (std::size_t at = 0; at < text.size();) {
    const cp932::Unit unit = cp932::DecodeAt(text, at);
    const uint8_t* glyph =
        unit.width == 2 ? glyphs::Wide(unit.code) : glyphs::Narrow(static_cast<uint8_t>(unit.code));
    for (int byte = 0; glyph != nullptr && byte < 16 * unit.width; ++byte)
      count += std::popcount(glyph[byte]);
    at += unit.length;
  }
  return count;
}

bool Inside(const ScreenRect& area, int x, int y) {
  return x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
}

TEST(ScreenNotice, ItsGlyphsAreWhiteOnADarkBandCentredAndNothingElseChanges) {
  const struct {
    std::vector<std::string> given;
    std::vector<std::string> shown;  // the lines as they should read
  } cases[] = {
      {{"Sound off     "}, {"Sound off"}},  // a translation's filling blanks
      {{Sjis("　音を消しました　")}, {Sjis("音を消しました")}},
      {{Sjis("画面を保存しました"), "/home/mira/Pictures/mira-20270103-101019.png"},
       {Sjis("画面を保存しました"), "/home/mira/Pictures/mira-20270103-101019.png"}},
      {{"", "   ", "Full screen on"}, {"Full screen on"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown.front());
    ScreenNotice notice;
    notice.Show(c.given, 0);
    const ScreenRect area = notice.Area();
    ASSERT_FALSE(area.Empty());
    EXPECT_GE(area.y, screen::height / 2);  // below the middle of the screen, inside it
    EXPECT_LE(area.y + area.height, screen::height);
    EXPECT_GE(area.height, 16 * int(c.shown.size()));
    const std::vector<uint32_t> frame = Drawn(notice);
    int whites = 0, left = screen::width, right = 0, wrong = 0;
    for (int y = 0; y < screen::height; ++y) {
      for (int x = 0; x < screen::width; ++x) {
        const uint32_t pixel = frame[std::size_t(y) * screen::width + std::size_t(x)];
        if (!Inside(area, x, y)) {
          wrong += pixel != background;
        } else if (pixel == white) {
          ++whites;
          left = std::min(left, x);
          right = std::max(right, x + 1);
        } else {
          wrong += pixel != darkened;
        }
      }
    }
    EXPECT_EQ(wrong, 0);
    int expected = 0;
    for (const std::string& line : c.shown) expected += GlyphPixels(line);
    EXPECT_EQ(whites, expected);
    EXPECT_NEAR((left + right) / 2.0, screen::width / 2.0, 8);
  }
}

// A file's name deep in folders: the end stays, after "...", within the screen.
TEST(ScreenNotice, ALineWiderThanTheScreenKeepsItsEnd) {
  const std::string kana = Sjis("か");
  std::string wide;
  for (int i = 0; i < 50; ++i) wide += kana;
  std::string wideEnd;
  for (int i = 0; i < 37; ++i) wideEnd += kana;  // 74 cells: no character cut in two
  const std::string path = "/home/" + std::string(100, 'a') + "/mira-20270103-101019.png";
  const struct {
    std::string given, shown;
  } cases[] = {
      {path, "..." + path.substr(path.size() - (ScreenNotice::widestLine - 3))},
      {wide, "..." + wideEnd},
  };
  for (const auto& c : cases) {
    ScreenNotice given, shown;
    given.Show({c.given}, 0);
    shown.Show({c.shown}, 0);
    EXPECT_EQ(Drawn(given), Drawn(shown)) << c.shown;
  }
}

TEST(ScreenNotice, GoesAfterTwoSecondsOfTheBackEndsClock) {
  const std::vector<uint32_t> untouched(screen::width * screen::height, background);
  ScreenNotice notice;
  EXPECT_FALSE(notice.End());
  notice.Show({"Sound on"}, 5'000'000);
  EXPECT_EQ(notice.End(), 7'000'000);
  EXPECT_FALSE(notice.Expire(6'999'999));
  EXPECT_TRUE(notice.Shown());
  EXPECT_NE(Drawn(notice), untouched);

  notice.Show({"Sound off"}, 6'000'000);  // a second press starts its two seconds again
  EXPECT_FALSE(notice.Expire(7'000'000));
  EXPECT_TRUE(notice.Expire(8'000'000));
  EXPECT_FALSE(notice.Shown());
  EXPECT_TRUE(notice.Area().Empty());
  EXPECT_FALSE(notice.End());
  EXPECT_EQ(Drawn(notice), untouched);
  EXPECT_FALSE(notice.Expire(9'000'000));  // once

  notice.Show({"", "  "}, 9'000'000);  // no text given: nothing shown
  EXPECT_FALSE(notice.Shown());
  EXPECT_EQ(Drawn(notice), untouched);
}

}  // namespace
