// CP932 text (Shift-JIS with NEC's additions): decoding, and conversion from and to UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cp932 {

// One character of a CP932 byte string.
struct Unit {
  uint16_t code;   // the byte, or lead byte << 8 | trail byte
  uint8_t length;  // bytes taken: 1 or 2 (never past the end of the text)
  uint8_t width;   // text cells: 1 for single-byte codes and invalid bytes, 2 for two-byte codes
  bool valid;      // false for a byte that is no character (a lone lead byte, a stray trail byte)
};

// The bytes that start a two-byte code, the bytes that may follow one, and the bytes that are a
// character alone (printable ASCII, half-width katakana and signs).
constexpr bool IsLeadByte(uint8_t byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}
constexpr bool IsTrailByte(uint8_t byte) { return byte >= 0x40 && byte <= 0xFC && byte != 0x7F; }
constexpr bool IsSingleByteCharacter(uint8_t byte) {
  return (byte >= 0x20 && byte <= 0x7E) || (byte >= 0xA1 && byte <= 0xDF);
}

// Decodes the character starting at text[pos]; pos must be < text.size().
Unit DecodeAt(std::string_view text, std::size_t pos);

// UTF-8 to CP932. A character CP932 lacks becomes "?" (the program's own texts all convert).
std::string FromUtf8(std::string_view utf8);
// CP932 to UTF-8, for terminals and text dumps. An invalid byte becomes "?", a valid two-byte
// code without a character "〓".
std::string ToUtf8(std::string_view text);
// Reads one UTF-8 character at text[pos] (pos < text.size()) and advances pos past it; an invalid
// sequence gives U+FFFD.
char32_t NextUtf8(std::string_view text, std::size_t& pos);
// One character's UTF-8 bytes, appended.
void AppendUtf8(std::string& out, char32_t character);
// The Unicode character of one code (0 when there is none).
char32_t ToUnicode(uint16_t code);

// Steps a two-byte code forwards (or backwards, steps < 0) in JIS X 0208 order.
uint16_t StepInJisOrder(uint16_t code, int steps);

}  // namespace cp932

// The program's texts are UTF-8 literals in the source, made CP932 with this.
inline std::string Sjis(std::string_view utf8) { return cp932::FromUtf8(utf8); }
