// The characters a translated text may hold and the bytes they become: CP932's where CP932 has
// them, else codes of their own that the build gives them, with unifont's glyphs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/font_files.h"

namespace po {

// A character given a code of its own, and its glyph from unifont.hex.
struct ExtraCharacter {
  uint16_t code;
  char32_t character;
  font_files::Bitmap glyph;
};

// The cells of a translated text, or the first character that cannot be shown.
struct Measure {
  int cells = 0;
  std::optional<char32_t> unshown;
};

class Repertoire {
 public:
  // Single-byte letters of a language take the codes of device/extra_glyph_table.h's LetterCode,
  // the half-width katakana's first, which a translated text never shows; two-byte characters
  // its WideCode, the user-defined codes F040h on.
  explicit Repertoire(std::map<char32_t, font_files::Bitmap> unifont)
      : unifont(std::move(unifont)) {}

  // Starts the page of single-byte letters of another language; the texts that follow are hers.
  void NewLanguage() { pages.emplace_back(); }

  // Latin letters with accents, Greek and Cyrillic: one cell each, from unifont's half-width
  // glyphs; any other character of CP932 as CP932 has it (Han characters aside: a translation
  // takes unifont's Chinese forms); anything else as wide as unifont draws it.
  Measure Cells(std::string_view utf8) const;
  // The bytes of a text Cells found shown, its new characters given codes; none when the
  // language's page or the two-byte codes are used up.
  std::optional<std::string> Encode(std::string_view utf8);

  const std::vector<std::vector<ExtraCharacter>>& Pages() const { return pages; }
  const std::vector<ExtraCharacter>& WideCharacters() const { return wide; }

 private:
  enum class Kind { cp932, letter, wide, unshown };
  Kind KindOf(char32_t character) const;

  std::map<char32_t, font_files::Bitmap> unifont;
  std::vector<std::vector<ExtraCharacter>> pages;  // one per language, in order
  std::vector<ExtraCharacter> wide;                // shared by every language
  std::map<char32_t, uint16_t> wideCodes;
};

}  // namespace po
