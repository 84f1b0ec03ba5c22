// Choosing the language of a run: --lang, else the choice a --lang on the desktop remembered, else
// the locale.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "screen_kit/messages.h"

// "ja" or "en"; none for any other name.
std::optional<Language> LanguageNamed(std::string_view name);
// The language the locale asks for: the first of LANGUAGE (its first name), LC_ALL, LC_MESSAGES
// and LANG that is set decides; ja* is Japanese, C and POSIX (and none) the original Japanese, any
// other locale English.
Language LanguageOfLocale();

// Our own desktop settings, key=value lines: $XDG_CONFIG_HOME/mira/settings (~/.config/mira).
std::filesystem::path SettingsFilePath();
// The value of a key in the settings file; none when it or the file is not there.
std::optional<std::string> ReadSetting(const std::filesystem::path& file, std::string_view key);
// Sets a key, keeping the other lines; written whole to a temporary file and renamed over the old
// one. False when it could not be written.
bool WriteSetting(const std::filesystem::path& file, std::string_view key, std::string_view value);

// The language of this run. A --lang value is taken and, when remember is true (the desktop),
// written to the settings file; without one a remembered choice counts (when remember is true),
// then the locale. None for a --lang value that names no language.
std::optional<Language> ChooseLanguage(const std::optional<std::string>& given, bool remember);
