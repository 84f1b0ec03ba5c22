// Glyphs and conversions of CP932 codes, looked up in the table tools/make_glyph_table generates
// from unifont.
#pragma once

#include <cstdint>

namespace glyphs {

// 16 rows of one byte, the leftmost pixel in the high bit; nullptr when the font has no glyph.
const uint8_t* Narrow(uint8_t code);
// 16 rows of two bytes (left byte first) for a two-byte CP932 code; nullptr when the font has
// no glyph. A glyph the font has only 8 pixels wide comes centred in the 16.
const uint8_t* Wide(uint16_t code);
// The Unicode character of a CP932 code (single byte or lead << 8 | trail); 0 when unmapped.
char32_t Unicode(uint16_t code);
// The CP932 code of a Unicode character; 0 when CP932 has none.
uint16_t Cp932(char32_t character);

}  // namespace glyphs
