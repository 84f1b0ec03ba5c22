// What the screen keeps beside the machine's own state, for its composer only (the screen's files
// write it through device/screen_state.h, device/screen_compose.cpp reads it): each cell's glyph,
// looked up once when it is printed, and its dots row by row; the version at which each 8x16 cell
// of pixels last changed.
#pragma once

#include <array>
#include <cstdint>

#include "device/screen.h"

namespace device::planes {

inline constexpr int cellWidth = 8, cellHeight = 16;
inline constexpr int cellCount = screen::textRows * screen::textColumns;

struct ComposeState {
  // The glyph bytes a cell draws (a wide character's in its left cell); nullptr draws nothing.
  std::array<const uint8_t*, cellCount> glyph{};
  // The same as each pixel row draws it: a byte a cell, the leftmost pixel in bit 7, a wide
  // character's right half in its right cell.
  std::array<std::array<uint8_t, screen::textColumns>, screen::height> dots{};
  // For each pixel row, how many of its cells have dots in it.
  std::array<uint8_t, screen::height> cellsWithDots{};
  // The version that last changed a cell's character or any pixel under it; per row, the latest.
  std::array<uint64_t, cellCount> changedAt{};
  std::array<uint64_t, screen::textRows> rowChangedAt{};
  uint64_t paletteChangedAt = 0;
};

const ComposeState& Composing();

}  // namespace device::planes
