// Reading a language's .po file into checked translations, and finding the Japanese texts a
// program source holds; make_catalogue and its tests share it.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tools/repertoire.h"

namespace po {

// A translation that passed every check: the Japanese text in UTF-8 and its bytes (CP932, and the
// codes the repertoire gave the characters CP932 lacks), filled with blanks to the Japanese text's
// width.
struct Translation {
  std::string japanese;
  std::string text;
  int line;  // of its msgid
};

struct Catalogue {
  std::vector<Translation> translations;  // sorted by the Japanese text
  std::vector<std::string> msgids;        // every msgid the file names, good or not
  std::vector<std::string> problems;      // "FILE:LINE: what is wrong", in file order
  std::string header;                     // the msgstr of the empty msgid
};

// A field of a .po file's header ("Language: de\n…"), without its blanks; empty when missing.
std::string HeaderField(std::string_view header, std::string_view name);

// Reads a .po file's text as a new language of the repertoire. An entry that is broken (bad
// syntax, bad escapes, a character no font draws), untranslated (an empty msgstr), marked fuzzy,
// repeated or wider than its Japanese text is left out, so the program shows the Japanese text
// for it, and named in the problems. An entry whose msgid is not Japanese is left to msgfmt: a
// text of the desktop entry or the metainfo.
// With kept, a good entry whose Japanese text is not among them is left out too, and its
// characters take no codes: texts a build never shows.
Catalogue ReadPo(std::string_view text, const std::string& fileName, Repertoire& repertoire,
                 const std::set<std::string>* kept = nullptr);

// Hiragana, katakana (full and half width), kanji, Japanese punctuation and full-width forms.
bool IsJapaneseCharacter(char32_t character);
// The characters of a UTF-8 text.
std::vector<char32_t> Utf8Characters(std::string_view utf8);

// A string literal of a C++ source that holds a Japanese character, and its line.
struct SourceText {
  std::string text;
  int line;
};
// The literals outside comments; a backslash keeps the character after it.
std::vector<SourceText> JapaneseTexts(std::string_view source);

}  // namespace po
