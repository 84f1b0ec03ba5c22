// The screen model: both planes, the palette, text printing with its window, and the drawing.
#include "device/screen.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "device/cp932.h"
#include "device/failure.h"
#include "device/clock.h"
#include "device/glyphs.h"
#include "device/operation.h"
#include "device/pictures.h"
#include "device/screen_planes.h"

namespace {

using device::TextCell;
using Kind = TextCell::Kind;

device::ScreenState state;
device::planes::ComposeState composing;
uint64_t version = 0;

// A request that the machine refuses: report code 5 until the handler leaves (a retry of the
// same arguments fails the same way).
void RequireValid(bool valid) {
  while (!valid) ReportFailure(failure::badArgument);  // NOLINT(bugprone-infinite-loop): left by the handler
}

// Every change of the planes or the palette: on a wall clock the program first catches up with
// real time, so that no frame shows the change before its time.
void Changed() {
  device::CatchUp();
  ++version;
}

using device::planes::cellHeight;
using device::planes::cellWidth;

// A change is stamped with the version that the operation's Changed() will make.
void MarkCellIndex(int index) {
  composing.changedAt[index] = version + 1;
  composing.rowChangedAt[index / screen::textColumns] = version + 1;
}

// The pixels (x1, y1) to (x2, y2), inclusive and on the screen, changed.
void MarkPixels(int x1, int y1, int x2, int y2) {
  for (int row = y1 / cellHeight; row <= y2 / cellHeight; ++row) {
    std::fill(composing.changedAt.begin() + row * screen::textColumns + x1 / cellWidth,
              composing.changedAt.begin() + row * screen::textColumns + x2 / cellWidth + 1, version + 1);
    composing.rowChangedAt[row] = version + 1;
  }
}

void MarkEverything() {
  composing.changedAt.fill(version + 1);
  composing.rowChangedAt.fill(version + 1);
  composing.paletteChangedAt = version + 1;
}

const TextCell& CellAt(int row, int column) { return state.text[(row - 1) * screen::textColumns + (column - 1)]; }

// Drawn where a byte is no character or the font has no glyph: a hollow box.
constexpr uint8_t placeholderNarrow[16] = {0, 0, 0x7E, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x7E, 0, 0};
constexpr uint16_t getaMark = 0x81AC;  // 〓, the usual stand-in for a missing two-byte glyph

// The glyph a cell draws, looked up once when it is printed rather than at every frame.
const uint8_t* GlyphOf(const TextCell& cell) {
  switch (cell.kind) {
    case Kind::wideLeft: {
      const uint8_t* glyph = glyphs::Wide(cell.code);
      return glyph != nullptr ? glyph : glyphs::Wide(getaMark);
    }
    case Kind::single: {
      const uint8_t* glyph = glyphs::Narrow(static_cast<uint8_t>(cell.code));
      return glyph != nullptr ? glyph : placeholderNarrow;
    }
    case Kind::invalid: return placeholderNarrow;
    default: return nullptr;
  }
}

// Every write of a cell comes here, so its glyph and its change stamp follow it; writing what a
// cell already holds changes nothing.
void SetCell(int row, int column, const TextCell& cell, const uint8_t* glyph) {
  const int index = (row - 1) * screen::textColumns + (column - 1);
  TextCell& old = state.text[index];
  if (old.kind == cell.kind && old.colour == cell.colour && old.code == cell.code) return;
  old = cell;
  composing.glyph[index] = glyph;
  MarkCellIndex(index);
}

void SetCell(int row, int column, const TextCell& cell) { SetCell(row, column, cell, GlyphOf(cell)); }

void SetPixel(int x, int y, uint8_t colour) {
  if (x >= 0 && x < screen::width && y >= 0 && y < screen::height) {
    state.pixels[y * screen::width + x] = colour;
    MarkCellIndex(y / cellHeight * screen::textColumns + x / cellWidth);
  }
}

// Blank the other half of a wide character that a write into (row, column) cuts apart: the half
// to its left, or to its right.
void SplitLeftOf(int row, int column) {
  if (CellAt(row, column).kind == Kind::wideRight && column > 1) SetCell(row, column - 1, TextCell{}, nullptr);
}
void SplitRightOf(int row, int column) {
  if (CellAt(row, column).kind == Kind::wideLeft && column < screen::textColumns) SetCell(row, column + 1, TextCell{}, nullptr);
}

void BlankRow(int row) {
  for (int column = 1; column <= screen::textColumns; ++column) SetCell(row, column, TextCell{}, nullptr);
}

// The cursor to column 1 of the next row; below the window's bottom the window scrolls up.
void NewLine() {
  state.cursorColumn = 1;
  if (state.cursorRow < state.windowBottom) {
    ++state.cursorRow;
    return;
  }
  for (int row = state.windowTop; row < state.windowBottom; ++row)
    for (int column = 1; column <= screen::textColumns; ++column)
      SetCell(row, column, CellAt(row + 1, column), composing.glyph[row * screen::textColumns + (column - 1)]);
  BlankRow(state.windowBottom);
}

void PutCharacter(const cp932::Unit& unit) {
  // A character that does not fit on the rest of the row goes on at column 1 of the next.
  if (state.cursorColumn + unit.width - 1 > screen::textColumns) NewLine();
  int row = state.cursorRow, column = state.cursorColumn;
  auto colour = static_cast<uint8_t>(state.textColour);
  SplitLeftOf(row, column);
  if (unit.width == 2) {
    SplitRightOf(row, column + 1);  // not the cells it overwrites: a character printed again changes nothing
    SetCell(row, column, {Kind::wideLeft, colour, unit.code});
    SetCell(row, column + 1, {Kind::wideRight, colour, unit.code}, nullptr);
  } else {
    SplitRightOf(row, column);
    Kind kind = !unit.valid ? Kind::invalid : unit.code == ' ' ? Kind::blank : Kind::single;
    SetCell(row, column, {kind, colour, kind == Kind::blank ? uint16_t{0} : unit.code});
  }
  state.cursorColumn += unit.width;
}

void HorizontalSpan(int x1, int x2, int y, uint8_t colour) {
  if (y < 0 || y >= screen::height) return;
  if (x1 > x2) std::swap(x1, x2);
  x1 = std::max(x1, 0);
  x2 = std::min(x2, screen::width - 1);
  if (x1 > x2) return;
  std::fill_n(state.pixels.begin() + (y * screen::width + x1), x2 - x1 + 1, colour);
  MarkPixels(x1, y, x2, y);
}

// Wide enough for twice the product of two distances between ints (each below 2^32).
__extension__ using Wide = __int128;

Wide FloorDivide(Wide n, Wide d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }  // d > 0
Wide CeilDivide(Wide n, Wide d) { return -FloorDivide(-n, d); }

// The steps k of a walk from c, one pixel a step in direction s, that lie on 0..size-1.
std::pair<Wide, Wide> StepsOnScreen(int64_t c, int s, int size) {
  const Wide first = s > 0 ? -c : c - (size - 1);
  return {first, first + size - 1};
}

// Bresenham's line from (x1, y1) to (x2, y2) in every octant, drawn only where it is on the
// screen. Each step moves the major axis by one, and after k steps the minor axis has moved
// floor((2 minor k + major) / (2 major)); so the on-screen steps are found by integer division and
// the walk starts at the first of them with the error it would have had there. A far-off end
// thus costs no steps off the screen, and the pixels are those of the whole walk.
void Line(int x1, int y1, int x2, int y2, uint8_t colour) {
  const int64_t dx = std::abs(int64_t{x2} - x1), dy = -std::abs(int64_t{y2} - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  const bool xMajor = dx >= -dy;
  const int64_t major = xMajor ? dx : -dy, minor = xMajor ? -dy : dx;
  const auto onWidth = StepsOnScreen(x1, sx, screen::width), onHeight = StepsOnScreen(y1, sy, screen::height);
  auto [first, last] = xMajor ? onWidth : onHeight;
  const auto [minorFirst, minorLast] = xMajor ? onHeight : onWidth;
  if (minor == 0) {
    if (minorFirst > 0 || minorLast < 0) return;
  } else {
    first = std::max(first, CeilDivide(Wide{2} * major * minorFirst - major, 2 * minor));
    last = std::min(last, FloorDivide(Wide{2} * major * minorLast + major - 1, 2 * minor));
  }
  first = std::max<Wide>(first, 0);
  last = std::min<Wide>(last, major);
  if (first > last) return;
  const Wide minorSteps = minor == 0 ? 0 : FloorDivide(Wide{2} * minor * first + major, 2 * major);
  const Wide xSteps = xMajor ? first : minorSteps, ySteps = xMajor ? minorSteps : first;
  int x = static_cast<int>(x1 + sx * xSteps), y = static_cast<int>(y1 + sy * ySteps);
  auto error = static_cast<int64_t>(dx * (ySteps + 1) + dy * (xSteps + 1));
  for (auto steps = static_cast<int64_t>(last - first);; --steps) {
    SetPixel(x, y, colour);
    if (steps == 0) return;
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

// Midpoint ellipse: an 8-connected outline, so a 4-connected fill never leaks through it.
void Ellipse(int cx, int cy, int64_t a, int64_t b, uint8_t colour) {
  auto plot4 = [&](int64_t x, int64_t y) {
    SetPixel(int(cx + x), int(cy + y), colour);
    SetPixel(int(cx - x), int(cy + y), colour);
    SetPixel(int(cx + x), int(cy - y), colour);
    SetPixel(int(cx - x), int(cy - y), colour);
  };
  if (a == 0 || b == 0) {
    Line(int(cx - a), int(cy - b), int(cx + a), int(cy + b), colour);
    return;
  }
  double a2 = double(a) * double(a), b2 = double(b) * double(b);
  int64_t x = 0, y = b;
  double d1 = b2 - a2 * double(b) + a2 / 4;
  while (b2 * double(x) < a2 * double(y)) {
    plot4(x, y);
    if (d1 < 0) {
      d1 += b2 * double(2 * x + 3);
    } else {
      d1 += b2 * double(2 * x + 3) + a2 * double(2 - 2 * y);
      --y;
    }
    ++x;
  }
  double d2 = b2 * (double(x) + 0.5) * (double(x) + 0.5) + a2 * double(y - 1) * double(y - 1) - a2 * b2;
  while (y >= 0) {
    plot4(x, y);
    if (d2 > 0) {
      d2 += a2 * double(3 - 2 * y);
    } else {
      d2 += b2 * double(2 * x + 2) + a2 * double(3 - 2 * y);
      ++x;
    }
    --y;
  }
}

}  // namespace

void ResetScreen(int16_t topRow) {
  device::BeginOperation();
  RequireValid(topRow >= 1 && topRow <= screen::textRows);
  state.windowTop = topRow;
  state.windowBottom = screen::textRows;
  state.cursorRow = topRow;
  state.cursorColumn = 1;
  Changed();
}

void SetPaletteEntry(int16_t index, int16_t code) {
  device::BeginOperation();
  RequireValid(index >= 0 && index <= 15 && code >= 0 && code <= 0xFFF);
  if (state.palette[index] != code) composing.paletteChangedAt = version + 1;  // else nothing to compose again
  state.palette[index] = static_cast<uint16_t>(code);
  Changed();
}

void ClearScreen(ClearKind kind) {
  device::BeginOperation();
  if (kind == ClearKind::all) {
    state.text.fill(TextCell{});
    state.pixels.fill(0);
    composing.glyph.fill(nullptr);
    MarkEverything();
  } else {
    for (int row = state.windowTop; row <= state.windowBottom; ++row) BlankRow(row);
  }
  state.cursorRow = state.windowTop;
  state.cursorColumn = 1;
  Changed();
}

void SetTextWindow(int16_t top, int16_t bottom) {
  device::BeginOperation();
  RequireValid(top >= 1 && top <= bottom && bottom <= screen::textRows);
  state.windowTop = top;
  state.windowBottom = bottom;
  state.cursorRow = top;
  state.cursorColumn = 1;
}

void SetTextColor(int16_t colour) {
  device::BeginOperation();
  RequireValid(colour >= 0 && colour <= 7);
  state.textColour = colour;
}

void MoveTextCursor(int16_t row, int16_t column) {
  device::BeginOperation();
  // The window is looked at again on every retry: the error dialog itself may have changed it.
  while (!(row >= state.windowTop && row <= state.windowBottom && column >= 1 && column <= screen::textColumns))
    ReportFailure(failure::badArgument);
  state.cursorRow = row;
  state.cursorColumn = column;
}

void PrintText(std::string_view text, bool endOfLine) {
  device::BeginOperation();
  for (std::size_t pos = 0; pos < text.size();) {
    cp932::Unit unit = cp932::DecodeAt(text, pos);
    PutCharacter(unit);
    pos += unit.length;
  }
  if (endOfLine) NewLine();
  Changed();
}

void PrintFormatted(std::string_view picture, int32_t number) {
  device::BeginOperation();
  RequireValid(picture == "#####");
  char digits[16];
  std::snprintf(digits, sizeof digits, "%5d", number);
  // A number wider than the picture is shown whole after a "%", as the machine's BASIC does.
  std::string text = std::string_view(digits).size() > 5 ? std::string("%") + digits : digits;
  PrintText(text, true);
}

void DrawLine(int x1, int y1, int x2, int y2, int16_t colour) {
  device::BeginOperation();
  RequireValid(colour >= 0 && colour <= 15);
  Line(x1, y1, x2, y2, static_cast<uint8_t>(colour));
  Changed();
}

void DrawBox(int x1, int y1, int x2, int y2, int16_t colour) {
  device::BeginOperation();
  RequireValid(colour >= 0 && colour <= 15);
  auto c = static_cast<uint8_t>(colour);
  HorizontalSpan(x1, x2, y1, c);
  HorizontalSpan(x1, x2, y2, c);
  Line(x1, y1, x1, y2, c);
  Line(x2, y1, x2, y2, c);
  Changed();
}

void FillBox(int x1, int y1, int x2, int y2, int16_t colour) {
  device::BeginOperation();
  RequireValid(colour >= 0 && colour <= 15);
  if (y1 > y2) std::swap(y1, y2);
  y1 = std::max(y1, 0);
  y2 = std::min(y2, screen::height - 1);
  const int left = std::max(std::min(x1, x2), 0), right = std::min(std::max(x1, x2), screen::width - 1);
  if (left <= right && y1 <= y2) {
    for (int y = y1; y <= y2; ++y) std::fill_n(state.pixels.begin() + (y * screen::width + left), right - left + 1, static_cast<uint8_t>(colour));
    MarkPixels(left, y1, right, y2);
  }
  Changed();
}

void DrawCircle(int cx, int cy, double radius, int16_t colour, double aspect) {
  device::BeginOperation();
  RequireValid(colour >= 0 && colour <= 15 && radius >= 0 && aspect > 0 && radius < 32768);
  double horizontal = aspect < 1 ? radius : radius / aspect;
  double vertical = aspect < 1 ? radius * aspect : radius;
  Ellipse(cx, cy, static_cast<int64_t>(std::nearbyint(horizontal)), static_cast<int64_t>(std::nearbyint(vertical)),
          static_cast<uint8_t>(colour));
  Changed();
}

namespace {

// The runs a flood fill walks, found sixteen pixels at a time (eight without SSE2): a pixel is closed when it is the
// border colour or already reached by the fill (marked with a value no colour has).
class FillRuns {
 public:
  static constexpr uint8_t reached = 0x80;

  FillRuns(const uint8_t* pixels, uint8_t border) : pixels(pixels), border(Repeated(border)) {}

  bool Open(int i) const { return pixels[i] != reached && pixels[i] != uint8_t(border); }
  // The first pixel from `from` up to `end` that is closed (open), or `end`.
  int FirstClosed(int from, int end) const { return Find(from, end, false); }
  int FirstOpen(int from, int end) const { return Find(from, end, true); }
  // The reached pixels from `from` up to `end` take `colour`.
  static void Settle(uint8_t* from, uint8_t* end, uint8_t colour) {
    for (; from + 8 <= end; from += 8) {
      uint64_t word;
      std::memcpy(&word, from, sizeof word);
      const uint64_t marked = (ZeroBytes(word ^ Repeated(reached)) >> 7) * 0xFF;
      word = (word & ~marked) | (Repeated(colour) & marked);
      std::memcpy(from, &word, sizeof word);
    }
    for (; from < end; ++from)
      if (*from == reached) *from = colour;
  }

 private:
  static constexpr uint64_t ones = 0x0101010101010101u, highs = 0x8080808080808080u;
  static constexpr uint64_t Repeated(uint8_t value) { return ones * value; }
  // 0x80 in each byte of `word` that is zero, nothing elsewhere.
  static constexpr uint64_t ZeroBytes(uint64_t word) { return ~(((word & ~highs) + ~highs) | word | ~highs); }

  int Find(int from, int end, bool open) const {
#if defined(__SSE2__)
    const __m128i borders = _mm_set1_epi8(char(border)), marks = _mm_set1_epi8(char(reached));
    for (; from + 16 <= end; from += 16) {
      const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + from));
      auto found = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(sixteen, borders), _mm_cmpeq_epi8(sixteen, marks))));
      if (open) found ^= 0xFFFFu;
      if (found != 0) return from + std::countr_zero(found);
    }
#endif
    for (; from + 8 <= end; from += 8) {
      uint64_t word;
      std::memcpy(&word, pixels + from, sizeof word);
      uint64_t found = ZeroBytes(word ^ border) | ZeroBytes(word ^ Repeated(reached));  // the closed ones
      if (open) found ^= highs;
      if (found != 0)
        return from + (std::endian::native == std::endian::little ? std::countr_zero(found) : std::countl_zero(found)) / 8;
    }
    while (from < end && Open(from) != open) ++from;
    return from;
  }

  const uint8_t* pixels;
  uint64_t border;
};

}  // namespace

void PaintArea(int x, int y, int16_t paintColour, int16_t borderColour) {
  device::BeginOperation();
  RequireValid(paintColour >= 0 && paintColour <= 15 && borderColour >= 0 && borderColour <= 15 && x >= 0 &&
               x < screen::width && y >= 0 && y < screen::height);
  uint8_t* pixels = state.pixels.data();
  const FillRuns runs(pixels, static_cast<uint8_t>(borderColour));
  int top = y, bottom = y, leftmost = x, rightmost = x;
  std::vector<std::pair<int, int>> seeds{{x, y}};
  // Scanline fill: each seed fills its run between border pixels and seeds the rows above and
  // below; the pixels it reaches take the paint colour at the end.
  while (!seeds.empty()) {
    auto [sx, sy] = seeds.back();
    seeds.pop_back();
    const int row = sy * screen::width;
    if (!runs.Open(row + sx)) continue;
    int left = sx;
    while (left > 0 && runs.Open(row + left - 1)) --left;
    const int right = runs.FirstClosed(row + sx, row + screen::width) - row - 1;
    std::fill(pixels + row + left, pixels + row + right + 1, FillRuns::reached);
    MarkPixels(left, sy, right, sy);
    top = std::min(top, sy);
    bottom = std::max(bottom, sy);
    leftmost = std::min(leftmost, left);
    rightmost = std::max(rightmost, right);
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= screen::height) continue;
      const int next = ny * screen::width, end = next + right + 1;
      for (int i = runs.FirstOpen(next + left, end); i < end; i = runs.FirstOpen(runs.FirstClosed(i, end), end))
        seeds.emplace_back(i - next, ny);
    }
  }
  for (int row = top; row <= bottom; ++row)
    FillRuns::Settle(pixels + row * screen::width + leftmost, pixels + row * screen::width + rightmost + 1, static_cast<uint8_t>(paintColour));
  Changed();
}

void PutImage(int x, int y, std::span<const uint8_t> block) {
  device::BeginOperation();
  const auto [width, height] = ImageBlockSizeOf(block);
  // The whole rectangle must lie on the screen, and the block must hold all of its rows.
  RequireValid(width > 0 && height > 0 && x >= 0 && y >= 0 && int64_t{x} + width <= screen::width && int64_t{y} + height <= screen::height &&
               ImageBlockBytes({width, height}) <= block.size());
  for (int py = 0; py < height; ++py) DecodeImageRow(block, width, py, state.pixels.data() + (y + py) * screen::width + x);
  MarkPixels(x, y, x + width - 1, y + height - 1);
  Changed();
}

namespace device {

const ScreenState& Screen() { return state; }

uint64_t ScreenVersion() { return version; }

std::string TextDump() {
  std::string dump;
  for (int row = 1; row <= screen::textRows; ++row) {
    for (int column = 1; column <= screen::textColumns; ++column) {
      const TextCell& cell = CellAt(row, column);
      switch (cell.kind) {
        case Kind::blank: dump += ' '; break;
        case Kind::invalid: dump += '?'; break;
        case Kind::wideRight: break;
        case Kind::single: {
          char byte = static_cast<char>(cell.code);
          dump += cp932::ToUtf8(std::string_view(&byte, 1));
          break;
        }
        case Kind::wideLeft: {
          char bytes[2] = {static_cast<char>(cell.code >> 8), static_cast<char>(cell.code & 0xFF)};
          dump += cp932::ToUtf8(std::string_view(bytes, 2));
          break;
        }
      }
    }
    dump += '\n';
  }
  return dump;
}

uint32_t RgbOfPaletteCode(uint16_t code) {
  uint32_t g = (code >> 8) & 15, r = (code >> 4) & 15, b = code & 15;
  return (r * 17) << 16 | (g * 17) << 8 | (b * 17);
}

void ResetScreenState() {
  state = ScreenState{};
  composing.glyph.fill(nullptr);
  MarkEverything();
  Changed();
}

}  // namespace device

const device::planes::ComposeState& device::planes::Composing() { return composing; }
