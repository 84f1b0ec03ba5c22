// The language chosen and the lookup of a text in its catalogue.
#include "screen_kit/messages.h"

#include <algorithm>

#include "device/cp932.h"
#include "device/extra_glyphs.h"
#include "screen_kit/catalogue.h"
#include "screen_kit/kit_state.h"

namespace {

std::span<const LanguageEntry> Languages() {
  return {catalogue::languages, catalogue::languageCount};
}

}  // namespace

std::size_t LanguageCount() { return catalogue::languageCount; }
std::string_view LanguageCode(Language language) { return Languages()[language].code; }

std::optional<Language> LanguageNamed(std::string_view code) {
  const auto found =
      std::find_if(Languages().begin(), Languages().end(),
                   [code](const LanguageEntry& entry) { return entry.code == code; });
  if (found == Languages().end()) return std::nullopt;
  return static_cast<Language>(found - Languages().begin());
}

void SetLanguage(Language language) {
  kitState.chosenLanguage = language;
  device::UseLanguageGlyphs(language);
}
Language CurrentLanguage() { return kitState.chosenLanguage; }
std::string_view NameAlphabet() { return Languages()[kitState.chosenLanguage].nameAlphabet; }
std::string_view NameLetters() { return Languages()[kitState.chosenLanguage].nameLetters; }

std::string TextIn(std::span<const CatalogueEntry> catalogue, std::string_view japanese) {
  const auto found = std::lower_bound(
      catalogue.begin(), catalogue.end(), japanese,
      [](const CatalogueEntry& entry, std::string_view key) { return entry.japanese < key; });
  if (found != catalogue.end() && found->japanese == japanese) return std::string(found->text);
  return Sjis(japanese);
}

std::string Text(std::string_view japanese) {
  return TextIn(Languages()[kitState.chosenLanguage].texts, japanese);
}

std::string Utf8Text(std::string_view japanese) {
  std::string text = extra_glyphs::ToUtf8(Text(japanese));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}
