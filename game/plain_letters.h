// Plain ASCII letters standing in for a name's letters that CP932 lacks.
#pragma once

#include <string>
#include <string_view>

// The UTF-8 text in printable ASCII, which reads the same in every language: an accented Latin
// letter as its letter without the accent (ß as ss, æ as ae), a Cyrillic letter as its usual
// romanisation (Ж as Zh, ь as '), any other character CP932's ASCII lacks as '?'.
std::string PlainLetters(std::string_view utf8);
