// The language chosen and the lookup of a text in its catalogue.
#include "screen_kit/messages.h"

#include <algorithm>

#include "device/cp932.h"
#include "screen_kit/catalogue.h"
#include "screen_kit/kit_state.h"

void SetLanguage(Language language) { kitState.chosenLanguage = language; }
Language CurrentLanguage() { return kitState.chosenLanguage; }

std::string TextIn(std::span<const CatalogueEntry> catalogue, std::string_view japanese) {
  const auto found = std::lower_bound(
      catalogue.begin(), catalogue.end(), japanese,
      [](const CatalogueEntry& entry, std::string_view key) { return entry.japanese < key; });
  if (found != catalogue.end() && found->japanese == japanese) return std::string(found->text);
  return Sjis(japanese);
}

std::string Text(std::string_view japanese) {
  if (kitState.chosenLanguage == Language::english)
    return TextIn({catalogue::english, catalogue::englishCount}, japanese);
  return Sjis(japanese);
}

std::string Utf8Text(std::string_view japanese) {
  std::string text = cp932::ToUtf8(Text(japanese));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}
