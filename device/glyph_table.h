// The generated glyph-and-conversion data that tools/make_glyph_table writes from unifont and
// iconv; device/glyphs.cpp looks codes up in it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace glyphs::table {

inline constexpr std::size_t narrowGlyphBytes = 16;  // 16 rows of one byte
inline constexpr std::size_t wideGlyphBytes = 32;    // 16 rows of two bytes

// One CP932 code; the tables run in ascending code order.
struct Code {
  uint16_t code;
  char32_t unicode;
  int32_t glyph;  // index of its glyph in the glyph data, -1 when the font has none
};

// The CP932 code iconv prefers for a Unicode character; the table runs in ascending character order.
struct ToCode {
  char32_t unicode;
  uint16_t code;
};

extern const Code narrowCodes[];  // the single-byte characters
extern const std::size_t narrowCodeCount;
extern const uint8_t narrowGlyphs[];  // narrowGlyphBytes per glyph

extern const Code wideCodes[];  // the two-byte codes
extern const std::size_t wideCodeCount;
extern const uint8_t wideGlyphs[];  // wideGlyphBytes per glyph

extern const ToCode toCp932[];
extern const std::size_t toCp932Count;

}  // namespace glyphs::table
