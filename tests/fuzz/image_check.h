// PutImage with its properties checked: a block is drawn exactly when it lies wholly on the
// screen and holds all its rows, else it fails with 5; pixels change only inside a drawn block.
#pragma once

#include <cstring>
#include <span>
#include <vector>

#include "device/screen.h"
#include "tests/fuzz/fuzz_support.h"

namespace fuzz {

inline constexpr int16_t background = 9;

inline int Word(const uint8_t* bytes) { return bytes[0] | bytes[1] << 8; }

// The colour index of pixel (px, py) of the block: bit k from plane k, leftmost pixel in the high bit.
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

// Inside a drawn block its pixels, everywhere else the background.
inline void CheckPixels(std::span<const uint8_t> block, bool drawn, int x, int y, int width, int height) {
  static const std::vector<uint8_t> backgroundRow(screen::width, background);
  const uint8_t* pixels = device::Screen().pixels.data();
  for (int py = 0; py < screen::height; ++py) {
    const uint8_t* row = pixels + py * screen::width;
    if (!drawn || py < y || py >= y + height) {
      Require(std::memcmp(row, backgroundRow.data(), screen::width) == 0, "a pixel outside the block changed");
      continue;
    }
    Require(std::memcmp(row, backgroundRow.data(), x) == 0 &&
                std::memcmp(row + x + width, backgroundRow.data(), screen::width - x - width) == 0,
            "a pixel outside the block changed");
    for (int px = 0; px < width; ++px)
      if (row[x + px] != BlockPixel(block, width, px, py - y)) Require(false, "a pixel of the block is wrong");
  }
}

inline void FillBackground() { FillBox(0, 0, screen::width - 1, screen::height - 1, background); }

// Puts the block at (x, y) on a screen of the background colour (FillBackground), checks what
// happened, and leaves the screen of the background colour again.
inline void PutAndCheck(int x, int y, std::span<const uint8_t> block) {
  FailureRecorder::reported.clear();
  bool drawn = true;
  try {
    PutImage(x, y, block);
  } catch (const FailureStopped&) {
    drawn = false;
  }
  const int width = block.size() >= 2 ? Word(block.data()) : 0;
  const int height = block.size() >= 4 ? Word(block.data() + 2) : 0;
  const std::size_t needed = 4 + std::size_t{4} * ((static_cast<std::size_t>(width) + 7) / 8) * static_cast<std::size_t>(height);
  const bool onScreen = width > 0 && height > 0 && x >= 0 && y >= 0 && x + width <= screen::width && y + height <= screen::height;
  Require(drawn == (onScreen && needed <= block.size()), "PutImage drew what it must refuse, or refused what fits");
  Require(drawn || (FailureRecorder::reported.size() == 1 && FailureRecorder::reported[0] == failure::badArgument), "a refused block did not fail with 5");
  CheckPixels(block, drawn, x, y, width, height);
  if (drawn) FillBox(x, y, x + width - 1, y + height - 1, background);
}

}  // namespace fuzz
