// The window's notice: its lines laid out, drawn over a frame, ended after its time.
#include "device/backends/desktop_notice.h"

#include <algorithm>
#include <string_view>

#include "device/cp932.h"
#include "device/glyphs.h"

namespace device {
namespace {

constexpr int cellWidth = 8, cellHeight = 16;
constexpr int padding = 8;        // above and below the lines, inside the band
constexpr int bottomMargin = 16;  // between the band and the screen's bottom edge
constexpr uint32_t textColour = 0xFFFFFF;
constexpr uint16_t fullWidthBlank = 0x8140;

// Cells of a CP932 text.
int WidthOf(std::string_view text) {
  int width = 0;
  for (std::size_t at = 0; at < text.size();) {
    const cp932::Unit unit = cp932::DecodeAt(text, at);
    width += unit.width;
    at += unit.length;
  }
  return width;
}

// Without the blanks around it (a translation is filled with them to the original's width).
std::string_view Trimmed(std::string_view text) {
  std::size_t first = text.size(), last = 0;
  for (std::size_t at = 0; at < text.size();) {
    const cp932::Unit unit = cp932::DecodeAt(text, at);
    if (unit.code != ' ' && unit.code != fullWidthBlank) {
      first = std::min(first, at);
      last = at + unit.length;
    }
    at += unit.length;
  }
  return first < last ? text.substr(first, last - first) : std::string_view{};
}

// The line as it fits widestLine cells: whole, or "..." and as much of its end as fits.
std::string Fitted(std::string_view text) {
  int width = WidthOf(text);
  if (width <= ScreenNotice::widestLine) return std::string(text);
  constexpr std::string_view cut = "...";
  std::size_t at = 0;
  while (width > ScreenNotice::widestLine - int(cut.size())) {
    const cp932::Unit unit = cp932::DecodeAt(text, at);
    width -= unit.width;
    at += unit.length;
  }
  return std::string(cut) + std::string(text.substr(at));
}

void DrawGlyph(std::span<uint32_t, screen::width * screen::height> frame, int x, int y,
               const uint8_t* glyph, int bytesPerRow) {
  for (int row = 0; row < cellHeight; ++row) {
    uint32_t* out = frame.data() + (y + row) * screen::width + x;
    for (int byte = 0; byte < bytesPerRow; ++byte) {
      const uint8_t bits = glyph[row * bytesPerRow + byte];
      for (int bit = 0; bit < 8; ++bit)
        if ((bits & (0x80 >> bit)) != 0) out[8 * byte + bit] = textColour;
    }
  }
}

}  // namespace

void ScreenNotice::Show(const std::vector<std::string>& lines, int64_t now) {
  shown.clear();
  for (const std::string& line : lines)
    if (const std::string_view text = Trimmed(line); !text.empty()) shown.push_back(Fitted(text));
  end = now + shownMicros;
}

bool ScreenNotice::Expire(int64_t now) {
  if (shown.empty() || now < end) return false;
  shown.clear();
  return true;
}

std::optional<int64_t> ScreenNotice::End() const {
  if (shown.empty()) return std::nullopt;
  return end;
}

ScreenRect ScreenNotice::Area() const {
  if (shown.empty()) return {};
  const int height = int(shown.size()) * cellHeight + 2 * padding;
  return {0, screen::height - bottomMargin - height, screen::width, height};
}

void ScreenNotice::DrawOnto(std::span<uint32_t, screen::width * screen::height> frame) const {
  const ScreenRect area = Area();
  // The band: the screen behind it at a quarter of its brightness, still seen through it.
  for (int y = area.y; y < area.y + area.height; ++y) {
    uint32_t* row = frame.data() + y * screen::width;
    for (int x = area.x; x < area.x + area.width; ++x) row[x] = row[x] >> 2 & 0x3F3F3Fu;
  }
  int y = area.y + padding;
  for (const std::string& line : shown) {
    int x = (screen::width - WidthOf(line) * cellWidth) / 2;
    for (std::size_t at = 0; at < line.size();) {
      const cp932::Unit unit = cp932::DecodeAt(line, at);
      const uint8_t* glyph = !unit.valid       ? nullptr
                             : unit.width == 2 ? glyphs::Wide(unit.code)
                                               : glyphs::Narrow(static_cast<uint8_t>(unit.code));
      if (glyph != nullptr) DrawGlyph(frame, x, y, glyph, unit.width);
      x += unit.width * cellWidth;
      at += unit.length;
    }
    y += cellHeight;
  }
}

}  // namespace device
