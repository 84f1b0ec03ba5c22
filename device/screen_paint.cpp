// PaintArea: the scanline flood fill up to a border colour, its runs found many pixels at a time.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "device/screen.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "device/operation.h"
#include "device/screen_state.h"

using namespace device::planes;

namespace {

// The runs a flood fill walks, found sixteen pixels at a time (eight without SSE2): a pixel is
// closed when it is the border colour or already reached by the fill (marked with a value no colour
// has).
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
  static constexpr uint64_t ZeroBytes(uint64_t word) {
    return ~(((word & ~highs) + ~highs) | word | ~highs);
  }

  int Find(int from, int end, bool open) const {
#if defined(__SSE2__)
    const __m128i borders = _mm_set1_epi8(char(border)), marks = _mm_set1_epi8(char(reached));
    for (; from + 16 <= end; from += 16) {
      const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + from));
      auto found = unsigned(_mm_movemask_epi8(
          _mm_or_si128(_mm_cmpeq_epi8(sixteen, borders), _mm_cmpeq_epi8(sixteen, marks))));
      if (open) found ^= 0xFFFFu;
      if (found != 0) return from + std::countr_zero(found);
    }
#endif
    for (; from + 8 <= end; from += 8) {
      uint64_t word;
      std::memcpy(&word, pixels + from, sizeof word);
      uint64_t found =
          ZeroBytes(word ^ border) | ZeroBytes(word ^ Repeated(reached));  // the closed ones
      if (open) found ^= highs;
      if (found != 0)
        return from + (std::endian::native == std::endian::little ? std::countr_zero(found)
                                                                  : std::countl_zero(found)) /
                          8;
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
  RequireValid(paintColour >= 0 && paintColour <= 15 && borderColour >= 0 && borderColour <= 15 &&
               x >= 0 && x < screen::width && y >= 0 && y < screen::height);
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
      for (int i = runs.FirstOpen(next + left, end); i < end;
           i = runs.FirstOpen(runs.FirstClosed(i, end), end))
        seeds.emplace_back(i - next, ny);
    }
  }
  for (int row = top; row <= bottom; ++row)
    FillRuns::Settle(pixels + row * screen::width + leftmost,
                     pixels + row * screen::width + rightmost + 1,
                     static_cast<uint8_t>(paintColour));
  Changed();
}
