// Lines with far-off ends: the screen shows exactly the pixels of the whole line walked step by
// step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "device/screen.h"

namespace {

struct Ends {
  int x1, y1, x2, y2;
};

// The line walked from end to end over an unbounded grid (Bresenham, every octant, the
// first end first): the pixel indices of what falls on the screen.
std::vector<int> WalkedLine(const Ends& e) {
  std::vector<int> pixels;
  int64_t x = e.x1, y = e.y1;
  const int64_t dx = std::abs(int64_t{e.x2} - e.x1), dy = -std::abs(int64_t{e.y2} - e.y1);
  const int sx = e.x1 < e.x2 ? 1 : -1, sy = e.y1 < e.y2 ? 1 : -1;
  int64_t error = dx + dy;
  for (;;) {
    if (x >= 0 && x < screen::width && y >= 0 && y < screen::height)
      pixels.push_back(int(y * screen::width + x));
    if (x == e.x2 && y == e.y2) return pixels;
    const int64_t twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += sx;
    }
    if (twice <= dx) {
      error += dx;
      y += sy;
    }
  }
}

// Far-off ends in the 16-bit range: anywhere, one near the screen, one on the limits, and long
// lines through a point near the screen; then corner and edge cases written out.
std::vector<Ends> FarOffLines() {
  std::mt19937 random(1990);
  std::uniform_int_distribution<int> anywhere(-32768, 32767), nearX(-80, 720), nearY(-80, 480),
      limit(0, 1);
  auto limitValue = [&] { return limit(random) != 0 ? 32767 : -32768; };
  std::vector<Ends> lines;
  for (int i = 0; i < 4000; ++i) {
    Ends e{anywhere(random), anywhere(random), anywhere(random), anywhere(random)};
    switch (i % 4) {
      case 1: e.x2 = nearX(random), e.y2 = nearY(random); break;
      case 2:
        (limit(random) != 0 ? e.x1 : e.y1) = limitValue();
        e.x2 = nearX(random), e.y2 = nearY(random);
        break;
      case 3: {
        const int px = nearX(random), py = nearY(random);
        e.x2 = std::clamp(2 * px - e.x1, -32768, 32767),
        e.y2 = std::clamp(2 * py - e.y1, -32768, 32767);
        break;
      }
      default: break;
    }
    if (i % 8 == 3) std::swap(e.x1, e.x2), std::swap(e.y1, e.y2);
    lines.push_back(e);
  }
  const Ends written[] = {
      {-32768, -32768, 32767, 32767},
      {32767, 32767, -32768, -32768},
      {32767, -32768, -32768, 32767},
      {-32768, 0, 32767, 399},
      {-32768, 399, 32767, 0},
      {0, -32768, 639, 32767},
      {-32768, 200, 32767, 200},
      {320, 32767, 320, -32768},
      {-1, -32768, -1, 32767},
      {640, -32768, 640, 32767},
      {-32768, -1, 32767, -1},
      {-32768, 400, 32767, 400},
      {-32768, -32768, -32768, 32767},
      {-32768, 32767, 32767, -32768},
      {-32767, 32767, 32767, -32768},
      {-32768, -32767, 639, 399},
      {32767, 32767, 0, 0},
      {-639, -399, 1279, 799},
  };
  lines.insert(lines.end(), std::begin(written), std::end(written));
  return lines;
}

TEST(LineClipping, FarOffEndsDrawExactlyThePixelsOfTheWalkedLine) {
  device::ResetScreenState();
  ResetScreen(1);
  std::vector<uint8_t> expected(screen::width * screen::height);  // the walked line in colour 1
  const auto& drawn = device::Screen().pixels;
  int crossing = 0, wrong = 0;
  for (const Ends& e : FarOffLines()) {
    const std::vector<int> walked = WalkedLine(e);
    for (int i : walked) expected[i] = 1;
    DrawLine(e.x1, e.y1, e.x2, e.y2, 1);
    // The whole screen for every line, so a pixel drawn anywhere else is seen too.
    if (std::memcmp(expected.data(), drawn.data(), expected.size()) != 0 && ++wrong <= 10) {
      const auto first =
          std::mismatch(expected.begin(), expected.end(), drawn.begin()).first - expected.begin();
      ADD_FAILURE() << "line " << e.x1 << "," << e.y1 << " - " << e.x2 << "," << e.y2
                    << ": first wrong pixel at " << first % screen::width << ","
                    << first / screen::width;
    }
    crossing += !walked.empty();
    for (int i : walked) expected[i] = 0;
    DrawLine(e.x1, e.y1, e.x2, e.y2, 0);  // a blank screen again for the next line
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(crossing, 2000);  // most of the cases cross the screen
}

}  // namespace
