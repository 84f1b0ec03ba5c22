// Composing the screen as the player sees it: the graphics through the palette, the text in front.
#include <algorithm>
#include <array>
#include <cstring>

#include "device/pixel_row.h"
#include "device/screen.h"
#include "device/screen_planes.h"

namespace device {
namespace {

using planes::cellHeight;
using planes::cellWidth;
using Kind = TextCell::Kind;
using Frame = std::span<uint32_t, screen::width * screen::height>;

// The eight fixed text colours: bit 0 blue, bit 1 green, bit 2 red, each at full intensity.
uint32_t TextRgb(int colour) {
  return ((colour & 4) != 0 ? 0xFF0000u : 0) | ((colour & 2) != 0 ? 0x00FF00u : 0) |
         ((colour & 1) != 0 ? 0x0000FFu : 0);
}

RowPalette PaletteOf(const std::array<uint16_t, 16>& codes) {
  uint32_t colours[16];
  for (int i = 0; i < 16; ++i) colours[i] = RgbOfPaletteCode(codes[i]);
  return RowPalette(colours);
}

// The palette's tables, made again only when the palette changed: a compose of a few cells costs
// less than making them.
const RowPalette& ScreenPalette() {
  static std::array<uint16_t, 16> madeFor = Screen().palette;
  static RowPalette palette = PaletteOf(madeFor);
  if (Screen().palette != madeFor) {
    madeFor = Screen().palette;
    palette = PaletteOf(madeFor);
  }
  return palette;
}

// Cells first..end-1 of one text row (0-based), a pixel row at a time: the palette pass and the
// text's dots over it in one step. Across the whole width, pixel rows without dots follow one
// another in memory and go in one call.
void ComposeCells(Frame rgb, int row, int first, int end, const RowPalette& palette) {
  const planes::ComposeState& composing = planes::Composing();
  uint32_t textColours[screen::textColumns];
  const TextCell* cells = Screen().text.data() + row * screen::textColumns;
  for (int column = first; column < end; ++column)
    textColours[column] = TextRgb(cells[column].colour);
  const uint8_t* pixels = Screen().pixels.data();
  const int cellsWide = end - first, top = row * cellHeight;
  const bool wholeWidth = cellsWide == screen::textColumns;
  for (int y = top; y < top + cellHeight;) {
    const std::size_t at = std::size_t(y) * screen::width + std::size_t(first * cellWidth);
    int rows = 1;
    if (composing.cellsWithDots[y] != 0) {
      ComposePixelRow(pixels + at, rgb.data() + at, cellsWide, composing.dots[y].data() + first,
                      textColours + first, palette);
    } else {
      while (wholeWidth && y + rows < top + cellHeight && composing.cellsWithDots[y + rows] == 0)
        ++rows;
      ComposePixelRow(pixels + at, rgb.data() + at, rows * cellsWide, nullptr, textColours,
                      palette);
    }
    y += rows;
  }
}

}  // namespace

void ComposeFrame(Frame rgb) {
  const RowPalette& palette = ScreenPalette();
  for (int row = 0; row < screen::textRows; ++row)
    ComposeCells(rgb, row, 0, screen::textColumns, palette);
}

namespace {

// Calls run(row, first, end) for each run of cells first..end-1 of a row (0-based) changed after
// sinceVersion, and returns the smallest rectangle holding them all.
template <class Run>
ScreenRect ForEachChangedRun(uint64_t sinceVersion, Run run) {
  const planes::ComposeState& composing = planes::Composing();
  int left = screen::textColumns, right = 0, top = screen::textRows,
      bottom = 0;  // in cells, right and bottom past the end
  for (int row = 0; row < screen::textRows; ++row) {
    if (composing.rowChangedAt[row] <= sinceVersion) continue;
    const uint64_t* changedAt = composing.changedAt.data() + row * screen::textColumns;
    for (int column = 0; column < screen::textColumns;) {
      if (changedAt[column] <= sinceVersion) {
        ++column;
        continue;
      }
      const int first = column;
      while (column < screen::textColumns && changedAt[column] > sinceVersion) ++column;
      run(row, first, column);
      left = std::min(left, first);
      right = std::max(right, column);
      top = std::min(top, row);
      bottom = row + 1;
    }
  }
  if (left >= right) return {};
  return {left * cellWidth, top * cellHeight, (right - left) * cellWidth,
          (bottom - top) * cellHeight};
}

bool AllChangedSince(uint64_t sinceVersion) {
  return sinceVersion == nothingComposed || planes::Composing().paletteChangedAt > sinceVersion;
}

// The smallest rectangle holding every pixel seen to change.
class ChangedPixels {
 public:
  // Pixels [x, x + width) of row y as they were (`before`) and are now.
  void CompareRow(const uint32_t* before, const uint32_t* now, int x, int y, int width) {
    if (std::memcmp(before, now, sizeof(uint32_t) * std::size_t(width)) == 0) return;
    int first = 0, last = width - 1;
    while (before[first] == now[first]) ++first;
    while (before[last] == now[last]) --last;
    left = std::min(left, x + first);
    right = std::max(right, x + last + 1);
    top = std::min(top, y);
    bottom = std::max(bottom, y + 1);
  }
  ScreenRect Rect() const {
    return left < right ? ScreenRect{left, top, right - left, bottom - top} : ScreenRect{};
  }

 private:
  int left = screen::width, right = 0, top = screen::height, bottom = 0;
};

// Composes cells first..end-1 of a row as ComposeCells does, noting the pixels that changed.
void ComposeCellsNoting(Frame rgb, int row, int first, int end, const RowPalette& palette,
                        ChangedPixels& changed) {
  static std::array<uint32_t, cellHeight * screen::width> before;
  const int x = first * cellWidth, width = (end - first) * cellWidth, top = row * cellHeight;
  const uint32_t* at = rgb.data() + top * screen::width + x;
  for (int y = 0; y < cellHeight; ++y)
    std::memcpy(before.data() + y * width, at + y * screen::width,
                sizeof(uint32_t) * std::size_t(width));
  ComposeCells(rgb, row, first, end, palette);
  for (int y = 0; y < cellHeight; ++y)
    changed.CompareRow(before.data() + y * width, at + y * screen::width, x, top + y, width);
}

}  // namespace

ScreenRect ComposeChanges(Frame rgb, uint64_t sinceVersion) {
  if (sinceVersion == nothingComposed) {
    ComposeFrame(rgb);
    return {0, 0, screen::width, screen::height};
  }
  const RowPalette& palette = ScreenPalette();
  ChangedPixels changed;
  const auto compose = [&](int row, int first, int end) {
    ComposeCellsNoting(rgb, row, first, end, palette, changed);
  };
  if (AllChangedSince(sinceVersion)) {  // a palette change: every cell
    for (int row = 0; row < screen::textRows; ++row) compose(row, 0, screen::textColumns);
  } else {
    ForEachChangedRun(sinceVersion, compose);
  }
  return changed.Rect();
}

ScreenRect ChangedSince(uint64_t sinceVersion) {
  if (AllChangedSince(sinceVersion)) return {0, 0, screen::width, screen::height};
  return ForEachChangedRun(sinceVersion, [](int, int, int) {});
}

}  // namespace device
