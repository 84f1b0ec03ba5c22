// Looking CP932 codes and Unicode characters up in the generated glyph-and-conversion data.
#include "device/glyphs.h"

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

#include "device/glyph_table.h"

namespace {

using glyphs::table::CodeRun;
using glyphs::table::Table;

// A table with each entry's glyph index worked out, and the glyphs handed out so far with their
// rows put together again from the table's byte columns.
struct Codes {
  const Table& table;
  std::size_t glyphBytes;
  std::vector<uint16_t> glyphOfEntry;
  // glyphBytes a glyph, filled at each glyph's first lookup; never moved, so a glyph handed out
  // stays where it is. Left uninitialised: the pages of glyphs never asked for stay untouched.
  std::unique_ptr<uint8_t[]> rows;
  std::vector<bool> joined;
};

constexpr std::size_t glyphRows = 16;

Codes MakeCodes(const Table& table, std::size_t glyphBytes) {
  Codes codes{table, glyphBytes, {}, nullptr, {}};
  const CodeRun& last = table.runs[table.runCount - 1];
  codes.glyphOfEntry.resize(std::size_t(last.firstEntry) + last.count);
  uint16_t next = 0;
  const std::span<const glyphs::table::OtherGlyph> others(table.otherGlyphs, table.otherGlyphCount);
  auto other = others.begin();
  for (std::size_t entry = 0; entry < codes.glyphOfEntry.size(); ++entry) {
    while (other != others.end() && entry >= std::size_t(other->firstEntry) + other->count) ++other;
    const bool taken = other != others.end() && entry >= other->firstEntry;
    codes.glyphOfEntry[entry] = taken ? other->glyph : next++;
  }
  if (glyphBytes > glyphRows) {
    codes.rows.reset(new uint8_t[table.glyphCount * glyphBytes]);
    codes.joined.resize(table.glyphCount);
  }
  return codes;
}

// Made at the first lookup, which may come during static initialisation (a text made then).
Codes& NarrowCodes() {
  static Codes codes = MakeCodes(glyphs::table::narrow, glyphs::table::narrowGlyphBytes);
  return codes;
}
Codes& WideCodes() {
  static Codes codes = MakeCodes(glyphs::table::wide, glyphs::table::wideGlyphBytes);
  return codes;
}

// The entry of a code: in the last run that starts at or before it, if the run reaches it; -1 if
// none.
int EntryOf(const Table& table, uint16_t code) {
  const std::span<const CodeRun> runs(table.runs, table.runCount);
  const auto after = std::upper_bound(runs.begin(), runs.end(), code,
                                      [](uint16_t v, const CodeRun& r) { return v < r.firstCode; });
  if (after == runs.begin()) return -1;
  const CodeRun& run = *(after - 1);
  const unsigned offset = unsigned(code) - run.firstCode;
  return offset < run.count ? int(run.firstEntry + offset) : -1;
}

// A glyph one byte wide is its column as the table holds it; a wider one is put together once.
const uint8_t* GlyphOf(Codes& codes, uint16_t code) {
  const int entry = EntryOf(codes.table, code);
  if (entry < 0 || codes.glyphOfEntry[entry] == glyphs::table::noGlyph) return nullptr;
  const std::size_t glyph = codes.glyphOfEntry[entry];
  if (!codes.rows) return codes.table.glyphs + glyph * glyphRows;
  uint8_t* rows = codes.rows.get() + glyph * codes.glyphBytes;
  if (!codes.joined[glyph]) {
    glyphs::table::JoinColumns(codes.table.glyphs, codes.table.glyphCount, glyph,
                               codes.glyphBytes / glyphRows, rows);
    codes.joined[glyph] = true;
  }
  return rows;
}

// (character, code) for every code its character converts to, and for the characters only
// converted one way, in ascending character order, each as character << 16 | code: one integer
// compare orders them, as fast to sort as it is to search. The codes come in ascending order (the
// narrow table's runs, then the wide one's), as the codes not preferred are listed, so the two
// are walked side by side.
std::vector<uint32_t> MakeToCp932() {
  std::vector<uint32_t> toCp932;
  const uint16_t* notPreferred = glyphs::table::notPreferred;
  const uint16_t* const notPreferredEnd = notPreferred + glyphs::table::notPreferredCount;
  for (const Table* table : {&glyphs::table::narrow, &glyphs::table::wide}) {
    for (const CodeRun& run : std::span<const CodeRun>(table->runs, table->runCount)) {
      for (unsigned i = 0; i < run.count; ++i) {
        const auto code = static_cast<uint16_t>(run.firstCode + i);
        while (notPreferred != notPreferredEnd && *notPreferred < code) ++notPreferred;
        if (notPreferred == notPreferredEnd || *notPreferred != code)
          toCp932.push_back(uint32_t{table->unicodes[run.firstEntry + i]} << 16 | code);
      }
    }
  }
  toCp932.insert(toCp932.end(), glyphs::table::oneWay,
                 glyphs::table::oneWay + glyphs::table::oneWayCount);
  std::sort(toCp932.begin(), toCp932.end());
  return toCp932;
}

}  // namespace

namespace glyphs {

void table::JoinColumns(const uint8_t* columns, std::size_t glyphCount, std::size_t glyph,
                        std::size_t rowBytes, uint8_t* rows) {
  for (std::size_t column = 0; column < rowBytes; ++column) {
    const uint8_t* bytes = columns + (column * glyphCount + glyph) * glyphRows;
    for (std::size_t row = 0; row < glyphRows; ++row) rows[row * rowBytes + column] = bytes[row];
  }
}

const uint8_t* Narrow(uint8_t code) { return GlyphOf(NarrowCodes(), code); }

const uint8_t* Wide(uint16_t code) { return GlyphOf(WideCodes(), code); }

char32_t Unicode(uint16_t code) {
  const Table& table = code < 0x100 ? table::narrow : table::wide;
  const int entry = EntryOf(table, code);
  return entry < 0 ? 0 : table.unicodes[entry];
}

uint16_t Cp932(char32_t character) {
  static const std::vector<uint32_t> toCp932 = MakeToCp932();
  if (character > 0xFFFF) return 0;
  const auto it = std::lower_bound(toCp932.begin(), toCp932.end(), uint32_t(character) << 16);
  return (it != toCp932.end() && *it >> 16 == character) ? static_cast<uint16_t>(*it) : 0;
}

}  // namespace glyphs
