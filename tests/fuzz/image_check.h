// PutImage with its properties checked: a block is drawn exactly when it lies wholly on the
// screen and holds all its rows, else it fails with 5; pixels change only inside a drawn block
// (its rows at once, the rest of the screen when the input's blocks are done).
#pragma once

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "device/screen.h"
#include "tests/fuzz/fuzz_support.h"

namespace fuzz {

inline constexpr int16_t background = 9;

inline int Word(const uint8_t* bytes) { return bytes[0] | bytes[1] << 8; }

// The colour index of pixel (px, py) of the block: bit k from plane k, leftmost pixel in the high
// bit.
inline uint8_t BlockPixel(std::span<const uint8_t> block, int width, int px, int py) {
  const std::size_t bytesPerPlane = (static_cast<std::size_t>(width) + 7) / 8;
  const std::size_t rowStart = 4 + static_cast<std::size_t>(py) * 4 * bytesPerPlane;
  uint8_t colour = 0;
  for (std::size_t plane = 0; plane < 4; ++plane) {
    const uint8_t byte = block[rowStart + plane * bytesPerPlane + static_cast<std::size_t>(px) / 8];
    colour |= static_cast<uint8_t>(((byte >> (7 - px % 8)) & 1) << plane);
  }
  return colour;
}

// Inside a drawn block its pixels, and the background beside it in its rows and in the row above
// and below; what lies farther off is left to the screen's record of what changed (PutAndCheck)
// and to RequireBackground.
inline void CheckRows(std::span<const uint8_t> block, int x, int y, int width, int height) {
  static const std::vector<uint8_t> backgroundRow(screen::width, background);
  const uint8_t* pixels = device::Screen().pixels.data();
  for (int py = std::max(y - 1, 0); py < std::min(y + height + 1, screen::height); ++py) {
    const uint8_t* row = pixels + py * screen::width;
    if (py < y || py >= y + height) {
      Require(std::memcmp(row, backgroundRow.data(), screen::width) == 0,
              "a pixel outside the block changed");
      continue;
    }
    Require(std::memcmp(row, backgroundRow.data(), x) == 0 &&
                std::memcmp(row + x + width, backgroundRow.data(), screen::width - x - width) == 0,
            "a pixel outside the block changed");
    for (int px = 0; px < width; ++px)
      if (row[x + px] != BlockPixel(block, width, px, py - y))
        Require(false, "a pixel of the block is wrong");
  }
}

// The whole screen is of the background colour.
inline void RequireBackground() {
  static const std::vector<uint8_t> backgroundScreen(screen::width * screen::height, background);
  Require(std::memcmp(device::Screen().pixels.data(), backgroundScreen.data(),
                      backgroundScreen.size()) == 0,
          "a pixel outside the blocks changed");
}

inline void FillBackground() { FillBox(0, 0, screen::width - 1, screen::height - 1, background); }

// Puts the block at (x, y) on a screen of the background colour (FillBackground), checks what
// happened, and leaves the screen of the background colour again.
inline void PutAndCheck(int x, int y, std::span<const uint8_t> block) {
  FailureRecorder::reported.clear();
  const uint64_t before = device::ScreenVersion();
  bool drawn = true;
  try {
    PutImage(x, y, block);
  } catch (const FailureStopped&) {
    drawn = false;
  }
  const int width = block.size() >= 2 ? Word(block.data()) : 0;
  const int height = block.size() >= 4 ? Word(block.data() + 2) : 0;
  const std::size_t needed = 4 + std::size_t{4} * ((static_cast<std::size_t>(width) + 7) / 8) *
                                     static_cast<std::size_t>(height);
  const bool onScreen = width > 0 && height > 0 && x >= 0 && y >= 0 && x + width <= screen::width &&
                        y + height <= screen::height;
  Require(drawn == (onScreen && needed <= block.size()),
          "PutImage drew what it must refuse, or refused what fits");
  Require(drawn || (FailureRecorder::reported.size() == 1 &&
                    FailureRecorder::reported[0] == failure::badArgument),
          "a refused block did not fail with 5");
  // The screen's record of what changed: nothing for a refused block, else exactly the 8x16
  // cells under the block, which is what a back end shows again (strays farther off are left to
  // RequireBackground).
  const device::ScreenRect changed = device::ChangedSince(before);
  if (!drawn) {
    Require(changed.Empty(), "a refused block changed the screen");
    return;
  }
  const int left = x / 8 * 8, top = y / 16 * 16;
  Require(changed.x == left && changed.y == top &&
              changed.width == (x + width + 7) / 8 * 8 - left &&
              changed.height == (y + height + 15) / 16 * 16 - top,
          "the screen's record of what changed is not the cells under the block");
  CheckRows(block, x, y, width, height);
  FillBox(x, y, x + width - 1, y + height - 1, background);
}

}  // namespace fuzz
