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

// Four pixels at once (SSE2 on x86-64, plain words where a processor has no vectors).
using Pixels4 = uint32_t __attribute__((vector_size(16)));

// For each pattern of four bits, the mask of the pixels it sets (the leftmost pixel in bit 3).
struct NibbleMask {
  uint32_t word[4];
};
constexpr auto nibbleMasks = [] {
  std::array<NibbleMask, 16> masks{};
  for (unsigned nibble = 0; nibble < 16; ++nibble)
    for (unsigned x = 0; x < 4; ++x)
      masks[nibble].word[x] = (nibble >> (3 - x) & 1) != 0 ? ~0u : 0u;
  return masks;
}();

// The four pixels whose bits are set in `nibble` take `colour`.
void BlendFour(uint32_t* out, unsigned nibble, Pixels4 colour) {
  Pixels4 mask, pixels;
  std::memcpy(&mask, nibbleMasks[nibble].word, sizeof mask);
  std::memcpy(&pixels, out, sizeof pixels);
  pixels = (pixels & ~mask) | (colour & mask);
  std::memcpy(out, &pixels, sizeof pixels);
}

// One glyph, `quarters` times four pixels wide, over what the frame holds at `out`.
template <int quarters>
void BlendGlyph(uint32_t* out, const uint8_t* glyph, Pixels4 colour) {
  for (int y = 0; y < cellHeight; ++y, out += screen::width) {
    unsigned bits = 0;
    for (int byte = 0; byte < quarters / 2; ++byte)
      bits = bits << 8 | glyph[quarters / 2 * y + byte];
    for (int quarter = 0; quarter < quarters; ++quarter)
      BlendFour(out + 4 * quarter, bits >> (4 * (quarters - 1 - quarter)) & 15, colour);
  }
}

// The glyph of the cell at `index` over what the frame holds there.
void DrawGlyph(Frame rgb, int index, const uint8_t* glyph) {
  const TextCell& cell = Screen().text[index];
  const Pixels4 colour = Pixels4{} + TextRgb(cell.colour);
  uint32_t* out = rgb.data() + index / screen::textColumns * cellHeight * screen::width +
                  index % screen::textColumns * cellWidth;
  if (cell.kind == Kind::wideLeft) {
    BlendGlyph<4>(out, glyph, colour);
  } else {
    BlendGlyph<2>(out, glyph, colour);
  }
}

void PaletteColours(uint32_t (&colours)[16]) {
  for (int i = 0; i < 16; ++i) colours[i] = RgbOfPaletteCode(Screen().palette[i]);
}

// Cells first..end-1 of one text row (0-based): their pixels, then the glyphs over them. A wide
// character whose right half is the first cell is drawn whole: the pass just painted over that
// half.
void ComposeCells(Frame rgb, int row, int first, int end, const uint32_t (&colours)[16]) {
  const uint8_t* pixels = Screen().pixels.data();
  const int x = first * cellWidth, width = (end - first) * cellWidth;
  for (int y = row * cellHeight; y < (row + 1) * cellHeight; ++y)
    PalettePass(pixels + y * screen::width + x, rgb.data() + y * screen::width + x,
                std::size_t(width), colours);
  const int rowStart = row * screen::textColumns;
  if (first > 0 && Screen().text[rowStart + first].kind == Kind::wideRight) --first;
  const auto& glyph = planes::Composing().glyph;
  for (int column = first; column < end; ++column)
    if (glyph[rowStart + column] != nullptr)
      DrawGlyph(rgb, rowStart + column, glyph[rowStart + column]);
}

}  // namespace

void ComposeFrame(Frame rgb) {
  uint32_t colours[16];
  PaletteColours(colours);
  PalettePass(Screen().pixels.data(), rgb.data(), rgb.size(), colours);
  const auto& glyph = planes::Composing().glyph;
  for (int index = 0; index < planes::cellCount; ++index)
    if (glyph[index] != nullptr) DrawGlyph(rgb, index, glyph[index]);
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

// Composes cells first..end-1 of a row as ComposeCells does, noting the pixels that changed. The
// pixels compared are those the compose may write: the run's cells, and the other half of a wide
// character at either end of it.
void ComposeCellsNoting(Frame rgb, int row, int first, int end, const uint32_t (&colours)[16],
                        ChangedPixels& changed) {
  static std::array<uint32_t, cellHeight * screen::width> before;
  const TextCell* cells = Screen().text.data() + row * screen::textColumns;
  const int from = first > 0 && cells[first].kind == Kind::wideRight ? first - 1 : first;
  const int to = end < screen::textColumns && cells[end - 1].kind == Kind::wideLeft ? end + 1 : end;
  const int x = from * cellWidth, width = (to - from) * cellWidth, top = row * cellHeight;
  const uint32_t* at = rgb.data() + top * screen::width + x;
  for (int y = 0; y < cellHeight; ++y)
    std::memcpy(before.data() + y * width, at + y * screen::width,
                sizeof(uint32_t) * std::size_t(width));
  ComposeCells(rgb, row, first, end, colours);
  for (int y = 0; y < cellHeight; ++y)
    changed.CompareRow(before.data() + y * width, at + y * screen::width, x, top + y, width);
}

}  // namespace

ScreenRect ComposeChanges(Frame rgb, uint64_t sinceVersion) {
  if (sinceVersion == nothingComposed) {
    ComposeFrame(rgb);
    return {0, 0, screen::width, screen::height};
  }
  uint32_t colours[16];
  PaletteColours(colours);
  ChangedPixels changed;
  const auto compose = [&](int row, int first, int end) {
    ComposeCellsNoting(rgb, row, first, end, colours, changed);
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
