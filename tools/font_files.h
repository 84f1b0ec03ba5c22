// Reading the bitmap fonts the glyph table is made from: unifont's hex files and a 16-dot JIS
// X 0208 font in PCF (plain or gzip-compressed).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace font_files {

using Bitmap =
    std::vector<uint8_t>;  // 16 rows: 16 bytes (8 wide) or 32 bytes (16 wide, left byte first)

// Adds the glyphs of a unifont hex file to font, keeping any the font already has. False when the
// file cannot be read.
bool ReadHexFont(const std::string& path, std::map<char32_t, Bitmap>& font);

// The glyphs of a PCF font encoded by JIS X 0208 row and cell (row << 8 | cell, each 0x21..0x7E),
// each drawn into a 16x16 cell on the font's baseline; an empty map when the file cannot be read
// or is not such a font (error says why).
std::map<uint16_t, Bitmap> ReadJisPcfFont(const std::string& path, std::string& error);

// The JIS X 0208 row and cell of a two-byte CP932 code; 0 outside the JIS X 0208 lead bytes.
uint16_t JisOfCp932(uint16_t code);

}  // namespace font_files
