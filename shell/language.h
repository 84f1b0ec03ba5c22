// Choosing the language of a run: --lang, else the choice a --lang on the desktop remembered, else
// the locale.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "screen_kit/messages.h"

// The one of the codes given (a build's languages, "ja" and "en" among them) that the locale asks
// for. Each name of the LANGUAGE list in turn, then the first of LC_ALL, LC_MESSAGES and LANG
// that is set: a name finds its own code (pt_BR), else its language's (pt_BR → pt, fr_CA → fr;
// Chinese in simplified characters, zh_CN, zh_SG or zh_Hans, → zh_CN). ja*, C and POSIX (and no
// locale) are the original Japanese; a locale whose language is not given is English.
std::string_view LanguageOfLocale(std::span<const std::string_view> codes);
// The same among the build's languages.
Language LanguageOfLocale();

// The language of this run: a --lang value; without one the remembered choice (when remember is
// true: the desktop), then the locale. None for a --lang value that names no language. Nothing
// is written: a run that is refused afterwards leaves the settings as they were.
std::optional<Language> ChooseLanguage(const std::optional<std::string>& given, bool remember);
// Writes a --lang value that names a language to the settings file, for the desktop's next runs.
void RememberLanguage(const std::string& given);
