// Looking CP932 codes and Unicode characters up in the generated glyph-and-conversion data.
#include "device/glyphs.h"

#include <algorithm>
#include <span>

#include "device/glyph_table.h"

namespace {

using glyphs::table::Code;

// Made on each call, not once: a text made during static initialisation may look codes up.
std::span<const Code> NarrowCodes() { return {glyphs::table::narrowCodes, glyphs::table::narrowCodeCount}; }
std::span<const Code> WideCodes() { return {glyphs::table::wideCodes, glyphs::table::wideCodeCount}; }

const Code* Find(std::span<const Code> codes, uint16_t code) {
  const auto it = std::lower_bound(codes.begin(), codes.end(), code, [](const Code& c, uint16_t v) { return c.code < v; });
  return (it != codes.end() && it->code == code) ? &*it : nullptr;
}

const uint8_t* GlyphOf(const Code* found, const uint8_t* glyphData, std::size_t glyphBytes) {
  return (found == nullptr || found->glyph < 0) ? nullptr : glyphData + std::size_t(found->glyph) * glyphBytes;
}

}  // namespace

namespace glyphs {

const uint8_t* Narrow(uint8_t code) {
  return GlyphOf(Find(NarrowCodes(), code), table::narrowGlyphs, table::narrowGlyphBytes);
}

const uint8_t* Wide(uint16_t code) {
  return GlyphOf(Find(WideCodes(), code), table::wideGlyphs, table::wideGlyphBytes);
}

char32_t Unicode(uint16_t code) {
  const Code* found = Find(code < 0x100 ? NarrowCodes() : WideCodes(), code);
  return found == nullptr ? 0 : found->unicode;
}

uint16_t Cp932(char32_t character) {
  const std::span<const table::ToCode> toCp932(table::toCp932, table::toCp932Count);
  const auto it = std::lower_bound(toCp932.begin(), toCp932.end(), character,
                                   [](const table::ToCode& t, char32_t v) { return t.unicode < v; });
  return (it != toCp932.end() && it->unicode == character) ? it->code : 0;
}

}  // namespace glyphs
