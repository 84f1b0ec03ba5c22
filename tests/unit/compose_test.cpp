// Tests of composing: the fast palette pass against the portable one, and composing only what
// changed against composing the whole frame, after every kind of screen operation.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "device/cp932.h"
#include "device/extra_glyph_table.h"
#include "device/extra_glyphs.h"
#include "device/failure.h"
#include "device/pixel_row.h"
#include "device/screen.h"
#include "device/screen_planes.h"
#include "tests/support/machine_test.h"

namespace {

constexpr std::size_t framePixels = screen::width * screen::height;
using Frame = std::span<uint32_t, framePixels>;

// The first pixel where two frames differ, or -1.
long FirstDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  const auto [at, _] = std::mismatch(a.begin(), a.end(), b.begin());
  return at == a.end() ? -1 : at - a.begin();
}

TEST(PixelRow, EveryFormGivesThePlainPixelsForAnyIndicesDotsPaletteAndLength) {
  std::mt19937 random(15);
  constexpr int cellsMost = screen::textColumns;
  std::vector<uint8_t> indices(8 * cellsMost + 8), bits(cellsMost);
  std::vector<uint32_t> textColours(cellsMost);
  // Runs of every length the vector steps split (in 2s and 4s) and off any alignment.
  const struct {
    int offset, cells;
  } runs[] = {{0, cellsMost}, {0, 0}, {3, 1}, {1, 2}, {5, 3},  {7, 4},
              {8, 5},         {2, 6}, {0, 7}, {6, 9}, {1, 79}, {8, 72}};
  const auto forms = device::PixelRowForms();
  for (int round = 0; round < 32; ++round) {
    for (uint8_t& index : indices)
      index = static_cast<uint8_t>(random());  // high bits set too: they are ignored
    // Cells without dots among cells with them, and rows without any: told by no bits at all, or
    // by bits of zeros.
    for (uint8_t& cell : bits)
      cell = round % 4 < 2 || random() % 3 == 0 ? 0 : static_cast<uint8_t>(random());
    const uint8_t* given = round % 4 == 0 ? nullptr : bits.data();
    for (uint32_t& colour : textColours) colour = random() & 0xFFFFFFu;
    uint32_t colours[16];
    for (uint32_t& colour : colours) colour = random() & 0xFFFFFFu;
    const device::RowPalette palette(colours);
    for (const auto& run : runs) {
      const uint8_t* in = indices.data() + run.offset;
      std::vector<uint32_t> plain(8 * std::size_t(run.cells));
      for (std::size_t x = 0; x < plain.size(); ++x)
        plain[x] = (bits[x / 8] >> (7 - x % 8) & 1) != 0 ? textColours[x / 8] : colours[in[x] & 15];
      for (const device::PixelRowForm& form : forms) {
        SCOPED_TRACE(testing::Message() << form.name << ", round " << round << ", offset "
                                        << run.offset << ", cells " << run.cells);
        std::vector<uint32_t> rgb(plain.size() + 1, 0xDEADBEEF);
        form.compose(in, rgb.data(), run.cells, given, textColours.data(), palette);
        EXPECT_EQ(rgb.back(), 0xDEADBEEF) << "wrote past the run";
        rgb.pop_back();
        EXPECT_EQ(FirstDifference(rgb, plain), -1);
      }
    }
  }
}

// A block of the given size in one colour: width and height as words, four bit planes a row.
std::vector<uint8_t> Block(int width, int height, int colour) {
  const int bytesPerPlane = (width + 7) / 8;
  std::vector<uint8_t> block{uint8_t(width), uint8_t(width >> 8), uint8_t(height),
                             uint8_t(height >> 8)};
  for (int row = 0; row < height; ++row)
    for (int plane = 0; plane < 4; ++plane)
      for (int byte = 0; byte < bytesPerPlane; ++byte)
        block.push_back((colour >> plane & 1) != 0 ? 0xFF : 0x00);
  return block;
}

struct Operation {
  const char* name;
  std::function<void()> run;
  bool showsNothing = false;  // when it follows the operation before it in the table
};

// Every way the screen changes, some at the edges of the screen and of cells.
const std::vector<Operation>& Operations() {
  static const std::vector<Operation> operations = {
      {"print ASCII", [] { MoveTextCursor(3, 5), PrintText("Hello, 12345", false); }},
      {"print wide characters over the row's end",
       [] { MoveTextCursor(5, 75), PrintText(Sjis("ミラのすうじばこ"), false); }},
      {"print over the right half of a wide character",
       [] { MoveTextCursor(5, 76), PrintText("x", false); }},
      {"print bytes that are no character",
       [] { MoveTextCursor(7, 1), PrintText("\x81\x20\xFF\xA0", false); }},
      {"print blanks over text", [] { MoveTextCursor(3, 5), PrintText("      ", false); }},
      {"text colour, then print",
       [] { SetTextColor(3), MoveTextCursor(25, 60), PrintText(Sjis("あいうえおか"), false); }},
      {"the same print again",
       [] { SetTextColor(3), MoveTextCursor(25, 60), PrintText(Sjis("あいうえおか"), false); },
       true},
      {"scroll the whole screen", [] { MoveTextCursor(25, 1), PrintText("bottom", true); }},
      {"scroll a window",
       [] {
         SetTextWindow(10, 14), MoveTextCursor(14, 1), PrintText(Sjis("まど"), true),
             PrintText("w", true);
       }},
      {"clear the window", [] { ClearScreen(ClearKind::textWindow); }},
      {"whole window back", [] { SetTextWindow(1, 25); }, true},
      {"a line from far off the screen", [] { DrawLine(-5000, -300, 700, 390, 12); }},
      {"a one-pixel line", [] { DrawLine(639, 399, 639, 399, 4); }},
      {"a box across cell edges", [] { DrawBox(7, 15, 100, 49, 6); }},
      {"a filled box off the corner", [] { FillBox(620, 380, 700, 500, 9); }},
      {"a circle", [] { DrawCircle(320, 200, 90, 2, 0.5); }},
      {"paint inside the box", [] { PaintArea(50, 30, 5, 6); }},
      {"a picture", [] { PutImage(123, 77, Block(37, 21, 11)); }},
      {"a picture in the corner", [] { PutImage(632, 384, Block(8, 16, 3)); }},
      {"a palette entry", [] { SetPaletteEntry(6, 0xF0F); }},
      {"the same palette entry again", [] { SetPaletteEntry(6, 0xF0F); }, true},
      {"the cursor and the window moved", [] { MoveTextCursor(12, 40), ResetScreen(2); }, true},
      {"clear the screen", [] { ClearScreen(ClearKind::all); }},
      // Colour 0 is black in both palettes, and the screen holds nothing else.
      {"the power-on state after a clear screen",
       [] { device::ResetScreenState(), ResetScreen(1); }, true},
  };
  return operations;
}

// One consumer of the screen: its own frame and the version it composed it at.
struct Consumer {
  std::vector<uint32_t> rgb = std::vector<uint32_t>(framePixels);
  uint64_t composed = device::nothingComposed;

  // Composes what changed; the frame must then be the whole compose, the rectangle returned (the
  // part a back end uploads) exactly the smallest one holding every pixel that moved, and
  // ChangedSince must have said a rectangle holding it.
  device::ScreenRect CatchUp() {
    const std::vector<uint32_t> before = rgb;
    const bool first = composed == device::nothingComposed;
    const uint64_t taken = device::ScreenVersion();
    const device::ScreenRect told = device::ChangedSince(composed);
    const device::ScreenRect changed =
        device::ComposeChanges(Frame(rgb.data(), framePixels), composed);
    composed = taken;
    std::vector<uint32_t> whole(framePixels);
    device::ComposeFrame(Frame(whole.data(), framePixels));
    EXPECT_EQ(FirstDifference(rgb, whole), -1)
        << "the composed changes differ from the whole frame";
    if (first) return changed;  // the whole screen, whatever it holds
    int left = screen::width, right = 0, top = screen::height, bottom = 0;
    for (std::size_t i = 0; i < framePixels; ++i) {
      if (before[i] == rgb[i]) continue;
      const int x = int(i % screen::width), y = int(i / screen::width);
      left = std::min(left, x), right = std::max(right, x + 1), top = std::min(top, y),
      bottom = std::max(bottom, y + 1);
    }
    const device::ScreenRect moved = left < right
                                         ? device::ScreenRect{left, top, right - left, bottom - top}
                                         : device::ScreenRect{};
    EXPECT_TRUE(changed.x == moved.x && changed.y == moved.y && changed.width == moved.width &&
                changed.height == moved.height)
        << "returned " << changed.x << "," << changed.y << " " << changed.width << "x"
        << changed.height << ", pixels moved in " << moved.x << "," << moved.y << " " << moved.width
        << "x" << moved.height;
    EXPECT_TRUE(changed.Empty() || (changed.x >= told.x && changed.y >= told.y &&
                                    changed.x + changed.width <= told.x + told.width &&
                                    changed.y + changed.height <= told.y + told.height))
        << "ChangedSince does not hold what ComposeChanges found";
    return changed;
  }
};

using ComposeChangesTest = MachineTest;

TEST_F(ComposeChangesTest, EachOperationComposedAsChangesGivesTheWholeFrame) {
  ResetScreen(1);
  for (int16_t i = 0; i < 16; ++i) SetPaletteEntry(i, static_cast<int16_t>(0x123 * i & 0xFFF));
  Consumer consumer;
  EXPECT_TRUE(consumer.CatchUp().width == screen::width) << "a first compose is the whole screen";
  EXPECT_TRUE(consumer.CatchUp().Empty()) << "nothing changed";
  for (const Operation& operation : Operations()) {
    SCOPED_TRACE(operation.name);
    operation.run();
    const device::ScreenRect changed = consumer.CatchUp();
    EXPECT_EQ(changed.Empty(), operation.showsNothing);
  }
}

TEST_F(ComposeChangesTest, ConsumersThatComposeAtDifferentMomentsEachGetTheWholeFrame) {
  ResetScreen(1);
  std::mt19937 random(1995);
  Consumer everyStep, everyFourth, now;
  for (int step = 0; step < 300; ++step) {
    const Operation& operation = Operations()[random() % Operations().size()];
    SCOPED_TRACE(testing::Message() << "step " << step << ": " << operation.name);
    try {
      operation.run();
    } catch (const FailureStopped&) {  // a cursor outside the window another step set: refused,
                                       // which is a step too
    }
    everyStep.CatchUp();
    if (step % 4 == 3) everyFourth.CatchUp();
    if (random() % 7 == 0) now.CatchUp();
    if (HasFailure()) return;
  }
}

// The screen composed as plainly as it can be said: every pixel through the palette, then each
// cell's glyph over it (a wide one 16 pixels wide) in the cell's colour, bit 0 blue, 1 green, 2
// red.
std::vector<uint32_t> PlainCompose() {
  const device::ScreenState& state = device::Screen();
  std::vector<uint32_t> rgb(framePixels);
  for (std::size_t i = 0; i < framePixels; ++i)
    rgb[i] = device::RgbOfPaletteCode(state.palette[state.pixels[i] & 15]);
  for (int index = 0; index < device::planes::cellCount; ++index) {
    const uint8_t* glyph = device::planes::Composing().glyph[index];
    if (glyph == nullptr) continue;
    const device::TextCell& cell = state.text[index];
    const int bytes = cell.kind == device::TextCell::Kind::wideLeft ? 2 : 1;
    const uint32_t colour = ((cell.colour & 4) != 0 ? 0xFF0000u : 0) |
                            ((cell.colour & 2) != 0 ? 0x00FF00u : 0) |
                            ((cell.colour & 1) != 0 ? 0x0000FFu : 0);
    const int top = index / screen::textColumns * 16, left = index % screen::textColumns * 8;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8 * bytes; ++x)
        if ((glyph[bytes * y + x / 8] >> (7 - x % 8) & 1) != 0)
          rgb[std::size_t(top + y) * screen::width + std::size_t(left + x)] = colour;
  }
  return rgb;
}

// Random pixels in all 16 colours, as one picture over the whole screen.
std::vector<uint8_t> RandomPicture(std::mt19937& random) {
  std::vector<uint8_t> block{uint8_t(screen::width & 0xFF), uint8_t(screen::width >> 8),
                             uint8_t(screen::height & 0xFF), uint8_t(screen::height >> 8)};
  block.resize(block.size() + 4 * screen::width / 8 * screen::height);
  std::generate(block.begin() + 4, block.end(), [&] { return static_cast<uint8_t>(random()); });
  return block;
}

TEST_F(ComposeChangesTest, AnyPlanesTextPaletteAndLanguageComposeAsThePlainReference) {
  std::mt19937 random(30);
  for (std::size_t screenNumber = 0; screenNumber < 8; ++screenNumber) {
    const std::size_t language = screenNumber % extra_glyphs::table::pageCount;
    SCOPED_TRACE(testing::Message() << "screen " << screenNumber << ", language " << language);
    device::UseLanguageGlyphs(language);
    ResetScreen(1);
    for (int16_t i = 0; i < 16; ++i) SetPaletteEntry(i, static_cast<int16_t>(random() & 0xFFF));
    PutImage(0, 0, RandomPicture(random));
    Consumer consumer;
    consumer.CatchUp();
    // Bytes of every kind: ASCII, two-byte characters (CP932's and the translations'), the
    // language's letters, bytes that are no character; in every colour, anywhere, wrapping and
    // scrolling at the screen's end.
    for (int print = 0; print < 20; ++print) {
      SetTextColor(static_cast<int16_t>(random() % 8));
      MoveTextCursor(static_cast<int16_t>(1 + random() % 25),
                     static_cast<int16_t>(1 + random() % 80));
      std::string text(1 + random() % 30, ' ');
      for (char& byte : text) byte = static_cast<char>(0x20 + random() % 0xE0);
      PrintText(text, false);
      consumer.CatchUp();
      EXPECT_EQ(FirstDifference(consumer.rgb, PlainCompose()), -1) << "print " << print;
      if (HasFailure()) return;
    }
  }
}

}  // namespace
