// The message catalogue: every text the screens show, in the language chosen at start-up.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

enum class Language { japanese, english };

// One translation: the Japanese text (UTF-8, as the source writes it) and its text in another
// language, CP932 bytes exactly as wide as the Japanese.
struct CatalogueEntry {
  std::string_view japanese;
  std::string_view text;
};

// Chosen once, before the first screen; Japanese, the original, until then.
void SetLanguage(Language language);
Language CurrentLanguage();

// The CP932 text of a Japanese text in the current language; in Japanese, or when the catalogue
// has no entry for it, the Japanese text itself.
std::string Text(std::string_view japanese);
// Text() as UTF-8 for the terminal and the window's title, without the blanks that fill it to its
// Japanese cells.
std::string Utf8Text(std::string_view japanese);
// The lookup in one catalogue, sorted by the Japanese text.
std::string TextIn(std::span<const CatalogueEntry> catalogue, std::string_view japanese);
