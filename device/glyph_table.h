// The generated glyph-and-conversion data that tools/make_glyph_table writes from unifont and
// iconv; device/glyphs.cpp looks codes up in it. It holds only what cannot be worked out: the
// lookups glyphs.cpp needs (a glyph index per code, the table from characters to codes) are
// made from it at the first lookup.
#pragma once

#include <cstddef>
#include <cstdint>

namespace glyphs::table {

inline constexpr std::size_t narrowGlyphBytes = 16;  // 16 rows of one byte
inline constexpr std::size_t wideGlyphBytes = 32;    // 16 rows of two bytes

// Consecutive CP932 codes; their entries (the places in a table's per-code data) follow each
// other from `firstEntry` on. The runs of a table are in ascending code order.
struct CodeRun {
  uint16_t firstCode;
  uint16_t count;
  uint16_t firstEntry;
};

inline constexpr uint16_t noGlyph = 0xFFFF;

// The glyph data holds each distinct glyph once, in the order of the entries that first have
// it: an entry takes the next glyph of the data unless it lies in one of these, whose entries
// take `glyph` (an earlier one, or noGlyph when the font has none). In ascending entry order.
struct OtherGlyph {
  uint16_t firstEntry;
  uint16_t count;
  uint16_t glyph;
};

// The glyph data keeps each byte column of the rows apart: the 16 left bytes of every glyph, in
// glyph order, then for wide glyphs the 16 right bytes of every glyph (columns compress far
// better than interleaved rows, and the page carries the table compressed).
struct Table {
  const CodeRun* runs;
  std::size_t runCount;
  const uint16_t*
      unicodes;  // per entry (CP932 has characters of the Basic Multilingual Plane only)
  const OtherGlyph* otherGlyphs;
  std::size_t otherGlyphCount;
  const uint8_t* glyphs;
  std::size_t glyphCount;
};

// The rows of one glyph (rowBytes a row, left byte first) from glyph data kept in byte columns
// of glyphCount glyphs each, as Table keeps them.
void JoinColumns(const uint8_t* columns, std::size_t glyphCount, std::size_t glyph,
                 std::size_t rowBytes, uint8_t* rows);

extern const Table narrow;  // the single-byte characters, narrowGlyphBytes a glyph
extern const Table wide;    // the two-byte codes, wideGlyphBytes a glyph

// The codes whose character iconv converts to another code (or to none), ascending: all other
// codes are the ones their characters convert to.
extern const uint16_t notPreferred[];
extern const std::size_t notPreferredCount;

// The characters no code decodes to that iconv still converts to a code (¥ to 5C, the wave dash
// 〜 to 8160, which decodes to ～), each as character << 16 | code, ascending.
extern const uint32_t oneWay[];
extern const std::size_t oneWayCount;

}  // namespace glyphs::table
