// Choosing the language of a run from --lang, the choice the desktop's settings file remembers,
// and the locale.
#include "shell/language.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "host/settings_file.h"

namespace {

constexpr std::string_view languageKey = "language";
constexpr std::string_view japaneseCode = "ja", englishCode = "en", simplifiedChinese = "zh_CN";

std::string_view Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

bool IsOriginalLocale(std::string_view locale) {
  return locale == "C" || locale == "POSIX" || locale.starts_with("C.") || locale.starts_with("ja");
}

// The parts of a locale name without its encoding and modifier: "zh_Hans_SG.UTF-8" is zh, Hans,
// SG ('-' parts them as '_' does).
std::vector<std::string> PartsOf(std::string_view locale) {
  locale = locale.substr(0, locale.find_first_of(".@"));
  std::vector<std::string> parts(1);
  for (char c : locale) {
    if (c == '_' || c == '-')
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

// The code of the codes given that one locale name asks for; none when it asks for another.
std::optional<std::string_view> CodeOf(std::string_view locale,
                                       std::span<const std::string_view> codes) {
  if (IsOriginalLocale(locale)) return japaneseCode;
  const std::vector<std::string> parts = PartsOf(locale);
  const auto have = [&](std::string_view code) -> std::optional<std::string_view> {
    const auto found = std::find(codes.begin(), codes.end(), code);
    return found != codes.end() ? std::optional(*found) : std::nullopt;
  };
  std::string whole = parts[0];
  for (std::size_t i = 1; i < parts.size(); ++i) whole += "_" + parts[i];
  if (auto exact = have(whole)) return exact;
  if (parts[0] == "zh") {
    const bool simplified =
        parts.size() == 1 || std::any_of(parts.begin(), parts.end(), [](const std::string& part) {
          return part == "Hans" || part == "CN" || part == "SG" || part == "MY";
        });
    return simplified ? have(simplifiedChinese) : std::nullopt;
  }
  return have(parts[0]);
}

}  // namespace

std::string_view LanguageOfLocale(std::span<const std::string_view> codes) {
  for (std::string_view list = Variable("LANGUAGE"); !list.empty();) {
    const std::string_view name = list.substr(0, list.find(':'));
    list.remove_prefix(std::min(list.size(), name.size() + 1));
    if (name.empty()) continue;
    if (auto code = CodeOf(name, codes)) return *code;
  }
  for (std::string_view locale : {Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")})
    if (!locale.empty()) return CodeOf(locale, codes).value_or(englishCode);
  return japaneseCode;
}

Language LanguageOfLocale() {
  std::vector<std::string_view> codes;
  for (Language language = 0; language < LanguageCount(); ++language)
    codes.push_back(LanguageCode(language));
  return LanguageNamed(LanguageOfLocale(codes)).value_or(japanese);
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
