// Choosing the language of a run from --lang, the remembered choice and the locale, and the small
// settings file the desktop remembers it in.
#include "shell/language.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view languageKey = "language";

std::string_view Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

bool IsJapaneseLocale(std::string_view locale) {
  return locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.") || locale.starts_with("ja");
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
  for (std::string_view locale : {languages, Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")})
    if (!locale.empty()) return IsJapaneseLocale(locale) ? Language::japanese : Language::english;
  return Language::japanese;
}

fs::path SettingsFilePath() {
  const std::string_view config = Variable("XDG_CONFIG_HOME");
  if (!config.empty() && config.front() == '/') return fs::path(config) / "mira" / "settings";
  return fs::path(Variable("HOME")) / ".config" / "mira" / "settings";
}

std::optional<std::string> ReadSetting(const fs::path& file, std::string_view key) {
  std::ifstream in(file);
  std::optional<std::string> value;
  for (std::string line; std::getline(in, line);) {
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos && std::string_view(line).substr(0, equals) == key) value = line.substr(equals + 1);
  }
  return value;
}

bool WriteSetting(const fs::path& file, std::string_view key, std::string_view value) {
  std::ostringstream kept;
  {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
      if (std::string_view(line).substr(0, line.find('=')) != key) kept << line << '\n';
  }
  kept << key << '=' << value << '\n';
  std::error_code error;
  fs::create_directories(file.parent_path(), error);
  const fs::path temporary = file.string() + ".new" + std::to_string(getpid());
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << kept.str();
    if (!out.flush()) {
      fs::remove(temporary, error);
      return false;
    }
  }
  fs::rename(temporary, file, error);
  if (!error) return true;
  fs::remove(temporary, error);
  return false;
}

std::optional<Language> ChooseLanguage(const std::optional<std::string>& given, bool remember) {
  if (given) {
    const std::optional<Language> named = LanguageNamed(*given);
    if (named && remember && !WriteSetting(SettingsFilePath(), languageKey, *given))
      std::fprintf(stderr, "mira: could not remember the language in %s\n", SettingsFilePath().c_str());
    return named;
  }
  if (remember)
    if (const std::optional<std::string> remembered = ReadSetting(SettingsFilePath(), languageKey))
      if (const std::optional<Language> named = LanguageNamed(*remembered)) return named;
  return LanguageOfLocale();
}
