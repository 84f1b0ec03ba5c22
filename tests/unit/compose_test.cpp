// Tests of composing: the fast palette pass against the portable one, and composing only what
// changed against composing the whole frame, after every kind of screen operation.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "device/cp932.h"
#include "device/failure.h"
#include "device/pixel_row.h"
#include "device/screen.h"
#include "tests/support/machine_test.h"

namespace {

constexpr std::size_t framePixels = screen::width * screen::height;
using Frame = std::span<uint32_t, framePixels>;

TEST(PalettePass, TheFastPassGivesThePortablePassesPixelsForAnyIndicesPaletteAndLength) {
  std::mt19937 random(15);
  std::vector<uint8_t> indices(framePixels + 64);
  for (uint8_t& index : indices)
    index = static_cast<uint8_t>(random());  // high bits set too: they are ignored
  // Whole frames, and runs that start off any alignment and end inside a 16-pixel step.
  const struct {
    std::size_t offset, count;
  } runs[] = {{0, framePixels}, {0, 0},  {3, 1},   {1, 15},    {5, 16},
              {7, 17},          {9, 33}, {0, 640}, {13, 1000}, {61, framePixels}};
  for (int palette = 0; palette < 8; ++palette) {
    uint32_t colours[16];
    for (uint32_t& colour : colours) colour = random() & 0xFFFFFFu;
    for (const auto& run : runs) {
      SCOPED_TRACE(testing::Message() << "palette " << palette << ", offset " << run.offset
                                      << ", count " << run.count);
      std::vector<uint32_t> fast(run.count + 1, 0xDEADBEEF), portable(run.count + 1, 0xDEADBEEF);
      device::PalettePass(indices.data() + run.offset, fast.data(), run.count, colours);
      device::PortablePalettePass(indices.data() + run.offset, portable.data(), run.count, colours);
      EXPECT_EQ(fast, portable);
      EXPECT_EQ(fast.back(), 0xDEADBEEF) << "wrote past the run";
      if (run.count > 0) {
        EXPECT_EQ(portable[0], colours[indices[run.offset] & 15]);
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

// The first pixel where two frames differ, or -1.
long FirstDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  const auto [at, _] = std::mismatch(a.begin(), a.end(), b.begin());
  return at == a.end() ? -1 : at - a.begin();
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

}  // namespace
