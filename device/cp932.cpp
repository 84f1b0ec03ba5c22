// CP932 decoding and the conversions from and to UTF-8, over the generated glyph table.
#include "device/cp932.h"

#include "device/glyphs.h"

namespace cp932 {

void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out.push_back(static_cast<char>(ch));
  } else if (ch < 0x800) {
    out.push_back(static_cast<char>(0xC0 | ch >> 6));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  } else if (ch < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | ch >> 12));
    out.push_back(static_cast<char>(0x80 | (ch >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | ch >> 18));
    out.push_back(static_cast<char>(0x80 | (ch >> 12 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (ch >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  }
}

char32_t NextUtf8(std::string_view text, std::size_t& pos) {
  auto byte = static_cast<uint8_t>(text[pos++]);
  int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
  if (byte >= 0x80 && extra == 0) return 0xFFFD;
  char32_t ch = extra == 0 ? byte : byte & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    if (pos >= text.size() || (static_cast<uint8_t>(text[pos]) & 0xC0) != 0x80) return 0xFFFD;
    ch = ch << 6 | (static_cast<uint8_t>(text[pos++]) & 0x3F);
  }
  return ch;
}

Unit DecodeAt(std::string_view text, std::size_t pos) {
  auto byte = static_cast<uint8_t>(text[pos]);
  if (IsLeadByte(byte)) {
    if (pos + 1 < text.size() && IsTrailByte(static_cast<uint8_t>(text[pos + 1]))) {
      auto code = static_cast<uint16_t>(byte << 8 | static_cast<uint8_t>(text[pos + 1]));
      return {code, 2, 2, true};
    }
    return {byte, 1, 1, false};
  }
  return {byte, 1, 1, IsSingleByteCharacter(byte)};
}

std::string FromUtf8(std::string_view utf8) {
  std::string out;
  for (std::size_t pos = 0; pos < utf8.size();) {
    char32_t ch = NextUtf8(utf8, pos);
    uint16_t code = ch < 0x80 ? static_cast<uint16_t>(ch) : glyphs::Cp932(ch);
    if (code == 0 && ch != 0) code = '?';
    if (code > 0xFF) out.push_back(static_cast<char>(code >> 8));
    out.push_back(static_cast<char>(code & 0xFF));
  }
  return out;
}

char32_t ToUnicode(uint16_t code) { return glyphs::Unicode(code); }

std::string ToUtf8(std::string_view text) {
  std::string out;
  for (std::size_t pos = 0; pos < text.size();) {
    Unit unit = DecodeAt(text, pos);
    pos += unit.length;
    char32_t ch = unit.valid ? ToUnicode(unit.code) : 0;
    if (ch == 0) ch = unit.width == 2 ? U'〓' : U'?';
    AppendUtf8(out, ch);
  }
  return out;
}

uint16_t StepInJisOrder(uint16_t code, int steps) {
  int lead = code >> 8, trail = code & 0xFF;
  // Shift-JIS to the JIS X 0208 row and cell (both 0x21-0x7E), then to one running number.
  int row = (lead - (lead >= 0xE0 ? 0xB0 : 0x70)) * 2;
  int cell;
  if (trail < 0x9F) {
    row -= 1;
    cell = trail - (trail >= 0x80 ? 0x20 : 0x1F);
  } else {
    cell = trail - 0x7E;
  }
  int index = (row - 0x21) * 94 + (cell - 0x21) + steps;
  row = index / 94 + 0x21;
  cell = index % 94 + 0x21;
  lead = (row + 1) / 2 + (row <= 0x5E ? 0x70 : 0xB0);
  trail = (row & 1) != 0 ? cell + (cell >= 0x60 ? 0x20 : 0x1F) : cell + 0x7E;
  return static_cast<uint16_t>(lead << 8 | trail);
}

}  // namespace cp932
