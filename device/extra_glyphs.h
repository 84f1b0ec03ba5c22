// The characters of the translated texts that CP932 lacks: the single-byte letters of the
// language chosen (in place of the half-width katakana, which a translation never shows) and the
// two-byte characters of the user-defined codes. Japanese, the original, has none of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace device {

// The characters of a language of the build's list from now on (0: the original's alone).
void UseLanguageGlyphs(std::size_t language);

}  // namespace device

namespace extra_glyphs {

// The glyph of a code in the language chosen (as glyphs::Narrow and glyphs::Wide have theirs);
// nullptr when the code is not one of its characters.
const uint8_t* Narrow(uint8_t code);
const uint8_t* Wide(uint16_t code);
// The character of a code in the language chosen; 0 when the code is not one of its characters.
char32_t Unicode(uint16_t code);
// What the machine's keyboard types of a UTF-8 text in the language chosen: its printable ASCII
// characters and the letters of the language's own page, each as its byte; the rest is dropped.
std::string TypedLetters(std::string_view utf8);
// A UTF-8 text in the codes of the language chosen: ASCII, the language's own letters, CP932's
// other characters; none when one of its characters is none of these.
std::optional<std::string> FromUtf8(std::string_view utf8);
// A text of the language chosen in UTF-8, for terminals and text dumps: its own characters, and
// the rest as cp932::ToUtf8 gives it.
std::string ToUtf8(std::string_view text);

}  // namespace extra_glyphs
