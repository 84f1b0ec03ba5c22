// Measuring a translated text in cells and giving its characters outside CP932 codes of their own.
#include "tools/repertoire.h"

#include <algorithm>

#include "device/extra_glyph_table.h"
#include "device/glyphs.h"
#include "tools/po_catalogue.h"

namespace po {
namespace {

// Decides how each character of a translation is shown, how many cells it takes and which bytes
// stand for it. KindOf sorts a character into one of four kinds, and both Cells and Encode go by
// it, so measuring and encoding agree. Encode hands out new codes as it meets new characters:
// letters from the current language's page, wide characters from a table shared by all languages.
// NewLanguage has to be called before the first Encode.
bool IsHalfWidthLetter(char32_t c) {
  return (c >= 0x00A0 && c <= 0x024F) || (c >= 0x0370 && c <= 0x04FF);
}

bool IsHan(char32_t c) {
  return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF);
}

// A half-width unifont glyph has 16 rows of 8 pixels, one byte each; a full-width one takes twice
// that.
constexpr std::size_t narrowGlyphBytes = 16;

}  // namespace

Repertoire::Kind Repertoire::KindOf(char32_t c) const {
  if (c < 0x80) return Kind::cp932;
  const auto glyph = unifont.find(c);
  const bool inUnifont = glyph != unifont.end();
  // Tested before CP932, which has Greek and Cyrillic only as two-byte characters that would take
  // two cells.
  if (IsHalfWidthLetter(c))
    return inUnifont && glyph->second.size() == narrowGlyphBytes ? Kind::letter : Kind::unshown;
  // Half-width katakana would read as the language's own letters, which take their codes.
  if (c >= 0xFF61 && c <= 0xFF9F) return Kind::unshown;
  if (!IsHan(c)) {
    const uint16_t code = glyphs::Cp932(c);
    // A CP932 code counts only if the matching font draws it; otherwise unifont is tried below.
    const bool drawn = code > 0xFF ? glyphs::Wide(code) != nullptr
                                   : code != 0 && glyphs::Narrow(static_cast<uint8_t>(code));
    if (drawn) return Kind::cp932;
  }
  if (!inUnifont) return Kind::unshown;
  return glyph->second.size() == narrowGlyphBytes ? Kind::letter : Kind::wide;
}

Measure Repertoire::Cells(std::string_view utf8) const {
  Measure measure;
  for (char32_t c : Utf8Characters(utf8)) {
    switch (KindOf(c)) {
      case Kind::cp932: measure.cells += c >= 0x80 && glyphs::Cp932(c) > 0xFF ? 2 : 1; break;
      case Kind::letter: measure.cells += 1; break;
      case Kind::wide: measure.cells += 2; break;
      // Stops at the first such character, so cells then covers only the text before it.
      case Kind::unshown: measure.unshown = c; return measure;
    }
  }
  return measure;
}

std::optional<std::string> Repertoire::Encode(std::string_view utf8) {
  std::vector<ExtraCharacter>& page = pages.back();
  std::string bytes;
  for (char32_t c : Utf8Characters(utf8)) {
    uint16_t code = 0;
    switch (KindOf(c)) {
      case Kind::cp932: code = c < 0x80 ? static_cast<uint16_t>(c) : glyphs::Cp932(c); break;
      case Kind::letter: {
        auto known = std::find_if(page.begin(), page.end(),
                                  [c](const ExtraCharacter& e) { return e.character == c; });
        if (known == page.end()) {
          // Letters given codes earlier in this text keep them even though the text fails.
          if (page.size() == extra_glyphs::table::letterCodeCount) return std::nullopt;
          page.push_back({extra_glyphs::table::LetterCode(page.size()), c, unifont.at(c)});
          // push_back may move the page's elements, so the iterator is taken anew.
          known = page.end() - 1;
        }
        code = known->code;
        break;
      }
      case Kind::wide: {
        auto [known, added] = wideCodes.try_emplace(c, 0);
        if (added) {
          if (wide.size() == extra_glyphs::table::wideCodeCount) {
            // Removes the placeholder 0, which a later call would otherwise take for a real code.
            wideCodes.erase(known);
            return std::nullopt;
          }
          known->second = extra_glyphs::table::WideCode(wide.size());
          wide.push_back({known->second, c, unifont.at(c)});
        }
        code = known->second;
        break;
      }
      case Kind::unshown: return std::nullopt;
    }
    // The high byte goes first, as in CP932: F040h becomes F0h, 40h.
    if (code > 0xFF) bytes.push_back(static_cast<char>(code >> 8));
    bytes.push_back(static_cast<char>(code & 0xFF));
  }
  return bytes;
}

}  // namespace po
