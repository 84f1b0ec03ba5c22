// What the screen keeps beside the machine's own state, for its composer only (the screen's files
// write it through device/screen_state.h, device/screen_compose.cpp reads it): each cell's glyph,
// looked up once when it is printed, and the version at which each 8x16 cell of pixels last
// changed.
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
  // The version that last changed a cell's character or any pixel under it; per row, the latest.
  std::array<uint64_t, cellCount> changedAt{};
  std::array<uint64_t, screen::textRows> rowChangedAt{};
  uint64_t paletteChangedAt = 0;
};

const ComposeState& Composing();

}  // namespace device::planes
