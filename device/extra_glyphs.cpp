// Looking the translated languages' own characters up in the generated extra glyph data.
#include "device/extra_glyphs.h"

#include <algorithm>
#include <span>

#include "device/cp932.h"
#include "device/extra_glyph_table.h"

namespace {

using extra_glyphs::table::Letter;
using extra_glyphs::table::WideCharacter;

std::size_t languageInUse = 0;

const Letter* LetterOf(uint16_t code) {
  if (languageInUse == 0 || languageInUse >= extra_glyphs::table::pageCount) return nullptr;
  const extra_glyphs::table::Page& page = extra_glyphs::table::pages[languageInUse];
  if (code > 0xFF) return nullptr;
  const std::size_t letter = extra_glyphs::table::LetterOfCode(static_cast<uint8_t>(code));
  return letter < page.count ? &page.letters[letter] : nullptr;
}

const WideCharacter* WideOf(uint16_t code) {
  if (languageInUse == 0) return nullptr;
  const std::span<const WideCharacter> wide(extra_glyphs::table::wide,
                                            extra_glyphs::table::wideCount);
  const auto found = std::lower_bound(
      wide.begin(), wide.end(), code,
      [](const WideCharacter& character, uint16_t c) { return character.code < c; });
  return found != wide.end() && found->code == code ? &*found : nullptr;
}

}  // namespace

namespace device {

void UseLanguageGlyphs(std::size_t language) { languageInUse = language; }

}  // namespace device

namespace extra_glyphs {

const uint8_t* Narrow(uint8_t code) {
  const Letter* letter = LetterOf(code);
  return letter != nullptr ? letter->rows : nullptr;
}

const uint8_t* Wide(uint16_t code) {
  const WideCharacter* character = WideOf(code);
  return character != nullptr ? character->rows : nullptr;
}

char32_t Unicode(uint16_t code) {
  if (code <= 0xFF) {
    const Letter* letter = LetterOf(code);
    return letter != nullptr ? letter->character : 0;
  }
  const WideCharacter* character = WideOf(code);
  return character != nullptr ? character->character : 0;
}

std::string TypedLetters(std::string_view utf8) {
  std::string typed;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const char32_t c = cp932::NextUtf8(utf8, pos);
    if (c >= U' ' && c <= U'~') {
      typed += static_cast<char>(c);
      continue;
    }
    for (std::size_t letter = 0; letter < extra_glyphs::table::letterCodeCount; ++letter) {
      const uint8_t code = extra_glyphs::table::LetterCode(letter);
      if (Unicode(code) == c && c != 0) typed += static_cast<char>(code);
    }
  }
  return typed;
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
