// The message catalogue: every text the screens show, in the language chosen at start-up.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// A language of the build's list (screen_kit/catalogue.h): its place there.
using Language = std::size_t;
// The original's language, first in the list.
inline constexpr Language japanese = 0;

// One translation: the Japanese text (UTF-8, as the source writes it) and its text in another
// language, bytes exactly as wide as the Japanese in cells: CP932, and the codes the build gave
// the language's characters CP932 lacks.
struct CatalogueEntry {
  std::string_view japanese;
  std::string_view text;
};

// The codes of the build's languages, in the list's order ("ja" first).
std::size_t LanguageCount();
std::string_view LanguageCode(Language language);
// The language a code names; none for a code the build has no language for.
std::optional<Language> LanguageNamed(std::string_view code);

// Chosen once, before the first screen; Japanese, the original, until then. The screen draws the
// language's own characters from then on.
void SetLanguage(Language language);
Language CurrentLanguage();

// The text of a Japanese text in the current language; in Japanese, or when the catalogue has no
// entry for it, the Japanese text itself in CP932.
std::string Text(std::string_view japanese);
// Text() as UTF-8 for the terminal and the window's title, without the blanks that fill it to its
// Japanese cells.
std::string Utf8Text(std::string_view japanese);
// The name keyboard's keys of the current language, in its codes: keys apart by blanks, each its
// letter and, when it has one, the other case's. Its alphabet in place of A to Z, and its letters
// beside them; empty when it has none.
std::string_view NameAlphabet();
std::string_view NameLetters();
// The lookup in one catalogue, sorted by the Japanese text.
std::string TextIn(std::span<const CatalogueEntry> catalogue, std::string_view japanese);
