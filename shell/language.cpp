// Choosing the language of a run from --lang, the choice the desktop's settings file remembers,
// and the locale.
#include "shell/language.h"

#include <cstdlib>

#include "host/settings_file.h"

namespace {

constexpr std::string_view languageKey = "language";

std::string_view Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

bool IsJapaneseLocale(std::string_view locale) {
  return locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.") ||
         locale.starts_with("ja");
}

}  // namespace

std::optional<Language> LanguageNamed(std::string_view name) {
  if (name == "ja") return Language::japanese;
  if (name == "en") return Language::english;
  return std::nullopt;
}

Language LanguageOfLocale() {
  std::string_view languages = Variable("LANGUAGE");
  languages = languages.substr(0, languages.find(':'));
  for (std::string_view locale :
       {languages, Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")})
    if (!locale.empty()) return IsJapaneseLocale(locale) ? Language::japanese : Language::english;
  return Language::japanese;
}

std::optional<Language> ChooseLanguage(const std::optional<std::string>& given, bool remember) {
  if (given) return LanguageNamed(*given);
  // Quiet: the window reads the file next and says what is wrong with it.
  if (remember)
    if (const std::optional<std::string> remembered =
            host::SettingsFile(host::SettingsFilePath(), true).Get(languageKey))
      if (const std::optional<Language> named = LanguageNamed(*remembered)) return named;
  return LanguageOfLocale();
}

void RememberLanguage(const std::string& given) {
  if (LanguageNamed(given))
    host::SettingsFile(host::SettingsFilePath(), true).Set({{std::string(languageKey), given}});
}
