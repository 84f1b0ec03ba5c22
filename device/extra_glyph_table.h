// The generated glyphs of the characters the translations hold beyond CP932, which
// tools/make_catalogue writes from po/ and unifont.hex; device/extra_glyphs.cpp looks codes up in
// it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace extra_glyphs::table {

// A language's single-byte letter: its character and its 8x16 glyph.
struct Letter {
  uint16_t character;
  uint8_t rows[16];
};

// A language's letters, the codes from A1h on; one page per language of the list, the original
// Japanese's empty.
struct Page {
  const Letter* letters;
  std::size_t count;
};

// A two-byte character of a user-defined code (F040h on), shared by every language: its 16x16
// glyph, rows of two bytes, left byte first.
struct WideCharacter {
  uint16_t code;
  uint16_t character;
  uint8_t rows[32];
};

extern const Page pages[];
extern const std::size_t pageCount;
extern const WideCharacter wide[];  // ascending codes
extern const std::size_t wideCount;

}  // namespace extra_glyphs::table
