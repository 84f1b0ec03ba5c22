// Looking the translated languages' own characters up in the generated extra glyph data.
#include "device/extra_glyphs.h"

#include <vector>

#include "device/cp932.h"
#include "device/extra_glyph_table.h"
#include "device/glyph_table.h"
#include "device/glyphs.h"

namespace {

namespace table = extra_glyphs::table;

using glyphs::table::narrowGlyphBytes;
using glyphs::table::wideGlyphBytes;

std::size_t languageInUse = 0;

// The place of a code's letter among every language's letters, in the language chosen; none
// (-1) when the language has no such letter.
int LetterOf(uint16_t code) {
  if (languageInUse == 0 || languageInUse >= table::pageCount || code > 0xFF) return -1;
  const table::Page& page = table::pages[languageInUse];
  const std::size_t letter = table::LetterOfCode(static_cast<uint8_t>(code));
  return letter < page.count ? page.letters[letter] : -1;
}

// The wide character of a code; none (-1) for Japanese or a code no character takes.
int WideOf(uint16_t code) {
  if (languageInUse == 0) return -1;
  const std::size_t character = table::WideOfCode(code);
  return character < table::wideCount ? int(character) : -1;
}

// The wide glyphs' rows, put together from their columns at the first lookup; never moved, so a
// glyph handed out stays where it is.
const uint8_t* WideRows(std::size_t character) {
  static const std::vector<uint8_t> rows = [] {
    std::vector<uint8_t> joined(table::wideCount * wideGlyphBytes);
    for (std::size_t each = 0; each < table::wideCount; ++each)
      glyphs::table::JoinColumns(table::wideGlyphs, table::wideCount, each, 2,
                                 joined.data() + each * wideGlyphBytes);
    return joined;
  }();
  return rows.data() + character * wideGlyphBytes;
}

// The single-byte code of a letter of the language chosen; 0 when it has no such letter.
uint8_t OwnLetterCode(char32_t c) {
  if (c == 0) return 0;
  for (std::size_t letter = 0; letter < table::letterCodeCount; ++letter) {
    const uint8_t code = table::LetterCode(letter);
    if (extra_glyphs::Unicode(code) == c) return code;
  }
  return 0;
}

}  // namespace

namespace device {

void UseLanguageGlyphs(std::size_t language) { languageInUse = language; }

}  // namespace device

namespace extra_glyphs {

const uint8_t* Narrow(uint8_t code) {
  const int letter = LetterOf(code);
  return letter >= 0 ? table::letterGlyphs + std::size_t(letter) * narrowGlyphBytes : nullptr;
}

const uint8_t* Wide(uint16_t code) {
  const int character = WideOf(code);
  return character >= 0 ? WideRows(std::size_t(character)) : nullptr;
}

char32_t Unicode(uint16_t code) {
  if (code <= 0xFF) {
    const int letter = LetterOf(code);
    return letter >= 0 ? table::letterCharacters[letter] : 0;
  }
  const int character = WideOf(code);
  return character >= 0 ? table::wideCharacters[character] : 0;
}

std::string TypedLetters(std::string_view utf8) {
  std::string typed;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const char32_t c = cp932::NextUtf8(utf8, pos);
    if (c >= U' ' && c <= U'~')
      typed += static_cast<char>(c);
    else if (const uint8_t code = OwnLetterCode(c))
      typed += static_cast<char>(code);
  }
  return typed;
}

std::optional<std::string> FromUtf8(std::string_view utf8) {
  std::string text;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const char32_t c = cp932::NextUtf8(utf8, pos);
    if (c >= U' ' && c <= U'~') {
      text += static_cast<char>(c);
    } else if (const uint8_t own = OwnLetterCode(c)) {
      text += static_cast<char>(own);
    } else {
      // CP932's own characters; its single-byte ones past ASCII are another language's letters
      // once a translation is chosen.
      const uint16_t code = glyphs::Cp932(c);
      if (code == 0 || (code <= 0xFF && languageInUse != 0)) return std::nullopt;
      if (code > 0xFF) text += static_cast<char>(code >> 8);
      text += static_cast<char>(code & 0xFF);
    }
  }
  return text;
}

std::string ToUtf8(std::string_view text) {
  std::string out;
  for (std::size_t pos = 0; pos < text.size();) {
    const cp932::Unit unit = cp932::DecodeAt(text, pos);
    if (const char32_t own = Unicode(unit.code))
      cp932::AppendUtf8(out, own);
    else
      out += cp932::ToUtf8(text.substr(pos, unit.length));
    pos += unit.length;
  }
  return out;
}

}  // namespace extra_glyphs
