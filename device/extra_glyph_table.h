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

// The single-byte codes a language's letters take, in order: the half-width katakana's (A1h-DFh),
// then the bytes CP932 leaves unused (80h, A0h, FDh-FFh); at most letterCodeCount.
inline constexpr std::size_t letterCodeCount = 68;
constexpr uint8_t LetterCode(std::size_t letter) {
  constexpr uint8_t unused[] = {0x80, 0xA0, 0xFD, 0xFE, 0xFF};
  return letter < 63 ? static_cast<uint8_t>(0xA1 + letter) : unused[letter - 63];
}
// The letter a code stands for; letterCodeCount for a code that is none.
constexpr std::size_t LetterOfCode(uint8_t code) {
  for (std::size_t letter = 0; letter < letterCodeCount; ++letter)
    if (LetterCode(letter) == code) return letter;
  return letterCodeCount;
}

// A language's letters, in the order of their codes; one page per language of the list, the
// original Japanese's empty.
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
