// Drawing on the graphics plane: lines clipped to the screen, boxes, filled boxes, circles and
// ellipses, and image blocks.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "device/operation.h"
#include "device/pictures.h"
#include "device/screen.h"
#include "device/screen_state.h"

using namespace device::planes;

namespace {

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
  const auto onWidth = StepsOnScreen(x1, sx, screen::width),
             onHeight = StepsOnScreen(y1, sy, screen::height);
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
  double d2 =
      b2 * (double(x) + 0.5) * (double(x) + 0.5) + a2 * double(y - 1) * double(y - 1) - a2 * b2;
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
  const int left = std::max(std::min(x1, x2), 0),
            right = std::min(std::max(x1, x2), screen::width - 1);
  if (left <= right && y1 <= y2) {
    for (int y = y1; y <= y2; ++y)
      std::fill_n(state.pixels.begin() + (y * screen::width + left), right - left + 1,
                  static_cast<uint8_t>(colour));
    MarkPixels(left, y1, right, y2);
  }
  Changed();
}

void DrawCircle(int cx, int cy, double radius, int16_t colour, double aspect) {
  device::BeginOperation();
  RequireValid(colour >= 0 && colour <= 15 && radius >= 0 && aspect > 0 && radius < 32768);
  double horizontal = aspect < 1 ? radius : radius / aspect;
  double vertical = aspect < 1 ? radius * aspect : radius;
  Ellipse(cx, cy, static_cast<int64_t>(std::nearbyint(horizontal)),
          static_cast<int64_t>(std::nearbyint(vertical)), static_cast<uint8_t>(colour));
  Changed();
}

void PutImage(int x, int y, std::span<const uint8_t> block) {
  device::BeginOperation();
  const auto [width, height] = ImageBlockSizeOf(block);
  // The whole rectangle must lie on the screen, and the block must hold all of its rows.
  RequireValid(width > 0 && height > 0 && x >= 0 && y >= 0 && int64_t{x} + width <= screen::width &&
               int64_t{y} + height <= screen::height &&
               ImageBlockBytes({width, height}) <= block.size());
  for (int py = 0; py < height; ++py)
    DecodeImageRow(block, width, py, state.pixels.data() + (y + py) * screen::width + x);
  MarkPixels(x, y, x + width - 1, y + height - 1);
  Changed();
}
