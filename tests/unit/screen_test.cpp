// The screen model: drawing, images, printing with its window, and composing the two planes.
#include "device/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "device/cp932.h"
#include "device/failure.h"
#include "device/pictures.h"
#include "tests/support/machine_test.h"

namespace {

class ScreenTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    ResetScreen(1);
  }

  static int Pixel(int x, int y) { return device::Screen().pixels[y * screen::width + x]; }
  static int CountColour(int colour) {
    int count = 0;
    for (uint8_t p : device::Screen().pixels) count += p == colour;
    return count;
  }
  static std::string Row(int row) {
    std::string dump = device::TextDump();
    std::size_t start = 0;
    for (int r = 1; r < row; ++r) start = dump.find('\n', start) + 1;
    return dump.substr(start, dump.find('\n', start) - start);
  }
  static int16_t FailureCode(auto&& operation) {
    try {
      operation();
    } catch (const FailureStopped& stopped) {
      return stopped.code;
    }
    return 0;
  }
};

TEST_F(ScreenTest, FillBoxCornersInEitherOrderColourTheSamePixels) {
  FillBox(96, 120, 552, 312, 3);
  EXPECT_EQ(CountColour(3), 457 * 193);
  auto first = device::Screen().pixels;
  device::ResetScreenState();
  FillBox(552, 312, 96, 120, 3);
  EXPECT_EQ(device::Screen().pixels, first);
  EXPECT_EQ(Pixel(96, 120), 3);
  EXPECT_EQ(Pixel(552, 312), 3);
  EXPECT_EQ(Pixel(95, 120), 0);
  EXPECT_EQ(Pixel(553, 312), 0);
}

TEST_F(ScreenTest, DrawBoxIsTheOutlineOnly) {
  DrawBox(10, 20, 30, 40, 5);
  EXPECT_EQ(Pixel(10, 20), 5);
  EXPECT_EQ(Pixel(30, 40), 5);
  EXPECT_EQ(Pixel(20, 20), 5);
  EXPECT_EQ(Pixel(10, 30), 5);
  EXPECT_EQ(Pixel(20, 30), 0);
  EXPECT_EQ(CountColour(5), 2 * 21 + 2 * 19);
}

TEST_F(ScreenTest, CircleWithAspectBelowOneIsFlattened) {
  DrawCircle(204, 204, 70, 1, 0.8);
  int left = 640, right = -1, top = 400, bottom = -1;
  for (int y = 0; y < screen::height; ++y)
    for (int x = 0; x < screen::width; ++x)
      if (Pixel(x, y) == 1) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  EXPECT_EQ(left, 204 - 70);
  EXPECT_EQ(right, 204 + 70);
  EXPECT_EQ(top, 204 - 56);
  EXPECT_EQ(bottom, 204 + 56);
  device::ResetScreenState();
  DrawCircle(100, 100, 20, 1, 2.0);  // aspect above one: the vertical radius is the radius
  EXPECT_EQ(Pixel(100, 80), 1);
  EXPECT_EQ(Pixel(110, 100), 1);
}

TEST_F(ScreenTest, PaintAreaFillsInsideTheBorderAndPaintsOverOtherColours) {
  DrawCircle(204, 204, 70, 0 + 3, 0.8);
  FillBox(200, 200, 202, 202, 9);  // another colour inside is painted over
  PaintArea(204, 204, 10, 3);
  EXPECT_EQ(Pixel(204, 204), 10);
  EXPECT_EQ(Pixel(201, 201), 10);
  EXPECT_EQ(Pixel(204 + 69, 204), 10);
  EXPECT_EQ(Pixel(204 + 70, 204), 3);
  EXPECT_EQ(Pixel(204 + 71, 204), 0);
  EXPECT_EQ(Pixel(204, 204 - 57), 0);
  EXPECT_EQ(Pixel(0, 0), 0);
}

// The fill against a plain breadth-first search of the same region (the pixels not of the border
// colour, four-connected to the start) on random screens: sparse and dense borders, other colours
// in the way, runs that start and end at every offset of the fill's eight-pixel steps, a start on
// the border, and a paint colour that is the border's or already on the screen.
TEST_F(ScreenTest, PaintAreaPaintsExactlyTheRegionItStartsIn) {
  struct Case {
    int borderPercent;
    int16_t paint, border;
    int x, y;
    bool startOnBorder;
  };
  const Case cases[] = {{5, 10, 3, 320, 200, false},  {30, 10, 3, 0, 0, false},
                        {45, 3, 3, 639, 399, false},  {60, 2, 3, 17, 9, false},
                        {20, 0, 15, 100, 300, false}, {35, 7, 0, 321, 1, false},
                        {10, 4, 3, 50, 50, true}};
  uint32_t random = 12345;
  const auto next = [&random] { return random = random * 1103515245u + 12345u, random >> 16; };
  for (const Case& c : cases) {
    for (int y = 0; y < screen::height; ++y)
      for (int x = 0; x < screen::width; ++x) {
        const auto other = int16_t(next() % 16);
        FillBox(x, y, x, y,
                next() % 100 < unsigned(c.borderPercent) ? c.border
                : other == c.border                      ? int16_t(1)
                                                         : other);
      }
    // The start itself, and a plus around it so that a large region usually opens from it.
    for (const auto& [dx, dy] : {std::pair{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}})
      if (c.x + dx >= 0 && c.x + dx < screen::width && c.y + dy >= 0 && c.y + dy < screen::height)
        FillBox(c.x + dx, c.y + dy, c.x + dx, c.y + dy,
                c.startOnBorder && dx == 0 && dy == 0 ? c.border : int16_t(c.border == 5 ? 6 : 5));
    const auto& pixels = device::Screen().pixels;
    std::vector<uint8_t> expected(pixels.begin(), pixels.end());
    std::vector<bool> seen(expected.size());
    std::vector<int> queue;
    const int start = c.y * screen::width + c.x;
    if (expected[start] != c.border) queue.push_back(start), seen[start] = true;
    for (std::size_t q = 0; q < queue.size(); ++q) {
      const int i = queue[q], px = i % screen::width, py = i / screen::width;
      const int neighbours[4][2] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
      for (const auto& [nx, ny] : neighbours) {
        const int n = ny * screen::width + nx;
        if (nx < 0 || nx >= screen::width || ny < 0 || ny >= screen::height || seen[n] ||
            expected[n] == c.border)
          continue;
        seen[n] = true;
        queue.push_back(n);
      }
    }
    for (int i : queue) expected[i] = uint8_t(c.paint);
    PaintArea(c.x, c.y, c.paint, c.border);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), pixels.begin()))
        << c.borderPercent << "% border, from " << c.x << "," << c.y;
    if (c.startOnBorder) {
      EXPECT_TRUE(queue.empty());
    } else {
      EXPECT_GT(queue.size(), c.borderPercent < 40 ? 10000u : 4u)
          << c.borderPercent << "%: a region worth filling";
    }
  }
}

std::vector<uint8_t> SolidBlock(int width, int height, int colour) {
  int bytes = (width + 7) / 8;
  std::vector<uint8_t> block{uint8_t(width), uint8_t(width >> 8), uint8_t(height),
                             uint8_t(height >> 8)};
  for (int row = 0; row < height; ++row)
    for (int plane = 0; plane < 4; ++plane)
      for (int b = 0; b < bytes; ++b) block.push_back((colour >> plane & 1) != 0 ? 0xFF : 0x00);
  return block;
}

TEST_F(ScreenTest, FarOffCoordinatesAreClippedNotWalked) {
  DrawLine(-2000000000, 200, 2000000000, 200, 4);  // would be four billion steps unclipped
  for (int x : {0, 320, 639}) EXPECT_EQ(Pixel(x, 200), 4) << x;
  EXPECT_EQ(Pixel(320, 199), 0);
  DrawBox(-2000000000, -2000000000, 2000000000, 100, 5);
  EXPECT_EQ(Pixel(10, 100), 5);
  EXPECT_EQ(CountColour(5), 640);  // only the bottom edge is on the screen
  EXPECT_EQ(FailureCode([] { PutImage(2147483647 - 4, 0, SolidBlock(8, 8, 4)); }),
            failure::badArgument);
}

TEST_F(ScreenTest, PutImageReplacesItsRectangleAndEachPlaneIsOneBit) {
  FillBox(0, 0, 639, 399, 7);
  auto block = SolidBlock(48, 48, 0b1010);
  PutImage(180, 180, block);
  EXPECT_EQ(Pixel(180, 180), 10);
  EXPECT_EQ(Pixel(227, 227), 10);
  EXPECT_EQ(Pixel(228, 227), 7);
  PutImage(0, 0, SolidBlock(8, 8, 0));  // index 0 is not transparent
  EXPECT_EQ(Pixel(3, 3), 0);
}

// Width 10 (two bytes a plane, the second one partly used), two rows: indices 0 to 9, then 15 to 6.
TEST_F(ScreenTest, PutImageAndDecodeImageBlockReadPlaneKAsBitKLeftmostPixelHighest) {
  const std::vector<uint8_t> block = {10,   0,    2,    0,    0x55, 0x40, 0x33, 0x00, 0x0F, 0x00,
                                      0x00, 0xC0, 0xAA, 0x80, 0xCC, 0xC0, 0xF0, 0xC0, 0xFF, 0x00};
  std::vector<uint8_t> expected;
  for (int i = 0; i < 10; ++i) expected.push_back(uint8_t(i));
  for (int i = 0; i < 10; ++i) expected.push_back(uint8_t(15 - i));
  FillBox(0, 0, 639, 399, 7);
  PutImage(101, 50, block);
  std::vector<uint8_t> drawn;
  for (int y = 50; y < 52; ++y)
    for (int x = 101; x < 111; ++x) drawn.push_back(uint8_t(Pixel(x, y)));
  EXPECT_EQ(drawn, expected);
  EXPECT_EQ(Pixel(111, 50), 7);
  EXPECT_EQ(Pixel(101, 52), 7);

  int width = 0, height = 0;
  std::vector<uint8_t> indices;
  ASSERT_TRUE(DecodeImageBlock(block, width, height, indices));
  EXPECT_EQ(width, 10);
  EXPECT_EQ(height, 2);
  EXPECT_EQ(indices, expected);
  EXPECT_FALSE(DecodeImageBlock(std::span(block).first(19), width, height, indices));
}

TEST_F(ScreenTest, PutImageOffTheScreenOrShortFailsWithCode5AndDrawsNothing) {
  auto before = device::Screen().pixels;
  EXPECT_EQ(FailureCode([] { PutImage(600, 0, SolidBlock(48, 48, 4)); }), failure::badArgument);
  EXPECT_EQ(FailureCode([] { PutImage(0, 0, SolidBlock(0, 0, 4)); }), failure::badArgument);
  EXPECT_EQ(FailureCode([] { PutImage(-1, 0, SolidBlock(8, 8, 4)); }), failure::badArgument);
  auto truncated = SolidBlock(32, 32, 4);
  truncated.resize(100);
  EXPECT_EQ(FailureCode([&] { PutImage(0, 0, truncated); }), failure::badArgument);
  EXPECT_EQ(device::Screen().pixels, before);
  EXPECT_EQ(FailureCode([] { PutImage(592, 352, SolidBlock(48, 48, 4)); }), 0);
}

TEST_F(ScreenTest, EndOfLineOnTheBottomRowScrollsOnlyTheWindow) {
  MoveTextCursor(1, 28);
  PrintText("TITLE", true);
  SetTextWindow(2, 25);
  MoveTextCursor(2, 1);
  PrintText("second", true);
  MoveTextCursor(25, 1);
  PrintText("bottom", true);
  EXPECT_EQ(Row(1).substr(27, 5), "TITLE");
  EXPECT_EQ(Row(24).substr(0, 6), "bottom");
  EXPECT_EQ(Row(2).substr(0, 6), "      ");  // the window's top row is lost
  EXPECT_EQ(Row(25), std::string(80, ' '));

  SetTextWindow(1, 25);
  MoveTextCursor(25, 1);
  PrintText("x", true);
  EXPECT_EQ(Row(1), std::string(80, ' '));  // with the whole screen as window the title goes
}

TEST_F(ScreenTest, PrintingWrapsPastColumn80AndTextRunsOn) {
  MoveTextCursor(3, 78);
  PrintText("abcd", false);
  PrintText("e", false);
  EXPECT_EQ(Row(3).substr(77), "abc");
  EXPECT_EQ(Row(4).substr(0, 2), "de");
  MoveTextCursor(5, 80);
  PrintText(Sjis("あ"), false);  // a two-byte character never straddles two rows
  EXPECT_EQ(Row(6).substr(0, 3), "あ");
}

TEST_F(ScreenTest, OverwritingHalfAWideCharacterBlanksTheOtherHalf) {
  MoveTextCursor(2, 10);
  PrintText(Sjis("かな"), false);
  MoveTextCursor(2, 11);
  PrintText("x", false);
  EXPECT_EQ(Row(2).substr(8, 6), "  xな");
}

TEST_F(ScreenTest, InvalidBytesDrawAPlaceholderAndNeverOverrun) {
  MoveTextCursor(2, 1);
  PrintText(std::string("\x82", 1), false);  // a lone lead byte at the end of the text
  PrintText(std::string("\x81\x20z", 3), false);
  EXPECT_EQ(Row(2).substr(0, 4), "?? z");
}

TEST_F(ScreenTest, ClearTextWindowLeavesRowsOutsideAndGraphics) {
  FillBox(0, 0, 639, 399, 11);
  MoveTextCursor(1, 1);
  PrintText("keep", false);
  MoveTextCursor(5, 1);
  PrintText("gone", false);
  SetTextWindow(2, 25);
  ClearScreen(ClearKind::textWindow);
  EXPECT_EQ(Row(1).substr(0, 4), "keep");
  EXPECT_EQ(Row(5).substr(0, 4), "    ");
  EXPECT_EQ(CountColour(11), 640 * 400);
  EXPECT_EQ(device::Screen().cursorRow, 2);
}

TEST_F(ScreenTest, MoveTextCursorOutsideTheWindowFailsWithCode5) {
  SetTextWindow(2, 25);
  EXPECT_EQ(FailureCode([] { MoveTextCursor(1, 1); }), failure::badArgument);
  EXPECT_EQ(FailureCode([] { MoveTextCursor(2, 81); }), failure::badArgument);
  EXPECT_EQ(FailureCode([] { MoveTextCursor(25, 80); }), 0);
}

TEST_F(ScreenTest, PrintFormattedRightAlignsInFiveCellsAndMarksAWiderNumberWithPercent) {
  const struct {
    int number;
    const char* shown;
  } cases[] = {{7, "    7   "},      {32767, "32767   "},  {-12, "  -12   "},
               {0, "    0   "},      {99999, "99999   "},  {-9999, "-9999   "},
               {100000, "%100000 "}, {-10000, "%-10000 "}, {-123456, "%-123456"}};
  for (const auto& c : cases) {
    ClearScreen(ClearKind::all);
    MoveTextCursor(10, 1);
    PrintFormatted("#####", c.number);
    EXPECT_EQ(Row(10).substr(0, 8), c.shown) << c.number;
    EXPECT_EQ(device::Screen().cursorRow, 11);
  }
}

TEST_F(ScreenTest, ComposeShowsTextGlyphsInFrontAndGraphicsElsewhere) {
  SetPaletteEntry(11, 0xEEE);
  SetPaletteEntry(1, 0x910);
  FillBox(0, 0, 639, 399, 11);
  FillBox(0, 0, 639, 15, 1);
  SetTextColor(7);
  MoveTextCursor(1, 1);
  PrintText(Sjis("■"), false);  // a full block glyph: white text pixels over the bar
  std::vector<uint32_t> rgb(screen::width * screen::height);
  auto frame = std::span<uint32_t, screen::width * screen::height>(rgb.data(), rgb.size());
  device::ComposeFrame(frame);
  EXPECT_EQ(rgb[8 * screen::width + 8], 0xFFFFFFu);
  EXPECT_EQ(rgb[8 * screen::width + 100], 0x119900u);  // &H910: green 9, red 1, blue 0
  EXPECT_EQ(rgb[200 * screen::width + 100], 0xEEEEEEu);

  // A blank printed over the caption removes it and shows the graphics again.
  MoveTextCursor(1, 1);
  PrintText("  ", false);
  device::ComposeFrame(frame);
  EXPECT_EQ(rgb[8 * screen::width + 8], 0x119900u);
}

}  // namespace
