// The generated glyphs of the characters the translations hold beyond CP932, which
// tools/make_catalogue writes from po/ and unifont.hex; device/extra_glyphs.cpp looks codes up in
// it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace extra_glyphs::table {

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

// The two-byte codes the wide characters take, in order: the user-defined F040h-F9FCh, trail
// bytes 40h-7Eh and 80h-FCh, 188 a lead byte; wideCodeCount in all.
inline constexpr std::size_t wideCodeCount = 1880;
constexpr uint16_t WideCode(std::size_t character) {
  const std::size_t trail = character % 188;
  return static_cast<uint16_t>((0xF0 + character / 188) << 8 | (0x40 + trail + (trail >= 63)));
}
// The wide character a code stands for; wideCodeCount for a code that is none.
constexpr std::size_t WideOfCode(uint16_t code) {
  const unsigned lead = code >> 8, trail = code & 0xFF;
  if (lead < 0xF0 || lead > 0xF9 || trail < 0x40 || trail == 0x7F || trail > 0xFC)
    return wideCodeCount;
  return (lead - 0xF0) * 188 + trail - 0x40 - (trail > 0x7F);
}

// Every language's letters, each letter once (languages share them): its character, and its 8x16
// glyph as 16 bytes of letterGlyphs, top row first.
extern const uint16_t letterCharacters[];
extern const uint8_t letterGlyphs[];

// A language's letters, in the order of their codes, as places in the letters above; one page per
// language of the list, the original Japanese's empty.
struct Page {
  const uint16_t* letters;
  std::size_t count;
};
extern const Page pages[];
extern const std::size_t pageCount;

// The two-byte characters every language shares, the nth taking WideCode(n): their characters,
// and their 16x16 glyphs in two planes of wideCount glyphs each, every glyph's left byte column
// (16 bytes, top row first) and then every glyph's right one: columns compress better than rows.
extern const uint16_t wideCharacters[];
extern const uint8_t wideGlyphs[];
extern const std::size_t wideCount;

}  // namespace extra_glyphs::table
