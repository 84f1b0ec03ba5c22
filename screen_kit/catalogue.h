// The languages and their translations that tools/make_catalogue compiles from po/*.po at build
// time: the original Japanese first, then a language for each .po file.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "screen_kit/messages.h"

// A language: its code (the .po file's name: "en", "pt", "zh_CN"), its own name and its own
// "Play in …" (UTF-8), its translations, sorted by the Japanese text (none for Japanese), and the
// name keyboard's keys of its own (NameAlphabet(), NameLetters()).
struct LanguageEntry {
  std::string_view code;
  std::string_view name;
  std::string_view playIn;
  std::span<const CatalogueEntry> texts;
  std::string_view nameAlphabet;
  std::string_view nameLetters;
};

namespace catalogue {

extern const LanguageEntry languages[];  // a Language is a place in it
extern const std::size_t languageCount;

}  // namespace catalogue
