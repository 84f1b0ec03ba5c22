// The plain letters of accented Latin and of Cyrillic, by code point.
#include "game/plain_letters.h"

#include <array>
#include <cctype>

#include "device/cp932.h"

namespace {

// U+00C0 to U+00FF; '*' marks the letters that take two.
constexpr std::string_view latin1Letters =
    "AAAAAA*CEEEEIIIIDNOOOOOxOUUUUY*"
    "*aaaaaa*ceeeeiiiidnooooo/ouuuuy*y";

// The letters that take two, and a few more; "?" for a character with none.
std::string_view SpecialLetters(char32_t c) {
  switch (c) {
    case U'\u00C6': return "AE";
    case U'\u00DE': return "Th";
    case U'\u00DF': return "ss";
    case U'\u00E6': return "ae";
    case U'\u00FE': return "th";
    case U'\u0152': return "OE";
    case U'\u0153': return "oe";
    case U'\u0178': return "Y";
    default: return "?";
  }
}

// А to Я (U+0410 to U+042F), in capitals.
constexpr std::array<std::string_view, 32> cyrillicLetters = {
    "A", "B", "V", "G", "D", "E",  "Zh", "Z",  "I",  "Y",    "K", "L", "M", "N", "O",  "P",
    "R", "S", "T", "U", "F", "Kh", "Ts", "Ch", "Sh", "Shch", "'", "Y", "'", "E", "Yu", "Ya"};

// The romanisation of a Cyrillic capital, in small letters for a small one.
std::string Cyrillic(std::string_view capital, bool small) {
  std::string letters(capital);
  if (small)
    for (char& letter : letters) letter = static_cast<char>(std::tolower(letter));
  return letters;
}

}  // namespace

std::string PlainLetters(std::string_view utf8) {
  std::string plain;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const char32_t c = cp932::NextUtf8(utf8, pos);
    if (c >= U' ' && c <= U'~') {
      plain += static_cast<char>(c);
    } else if (c >= U'\u00C0' && c <= U'\u00FF') {
      const char letter = latin1Letters[c - U'\u00C0'];
      plain += letter == '*' ? std::string(SpecialLetters(c)) : std::string(1, letter);
    } else if (c >= U'\u0410' && c <= U'\u044F') {
      const std::size_t capital = (c - U'\u0410') % 32;
      plain += Cyrillic(cyrillicLetters[capital], c >= U'\u0430');
    } else if (c == U'\u0401' || c == U'\u0451') {
      plain += c == U'\u0401' ? "Yo" : "yo";
    } else {
      plain += SpecialLetters(c);
    }
  }
  return plain;
}
