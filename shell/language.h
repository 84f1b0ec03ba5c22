// Choosing the language of a run: --lang, else the choice a --lang on the desktop remembered, else
// the locale.
#pragma once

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

// The language of this run: a --lang value; without one the remembered choice (when remember is
// true: the desktop), then the locale. None for a --lang value that names no language. Nothing
// is written: a run that is refused afterwards leaves the settings as they were.
std::optional<Language> ChooseLanguage(const std::optional<std::string>& given, bool remember);
// Writes a --lang value that names a language to the settings file, for the desktop's next runs.
void RememberLanguage(const std::string& given);
