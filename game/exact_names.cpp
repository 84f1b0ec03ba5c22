// The exact names beside "mira.dat": the stand-in a name with letters CP932 lacks gets, the name
// shown, and the file that keeps the names between runs.
#include "game/exact_names.h"

#include <cstdio>

#include "device/cp932.h"
#include "device/extra_glyphs.h"
#include "device/files.h"
#include "game/name_composer.h"
#include "game/plain_letters.h"

namespace {

// Five lines, each a slot, 32 hex digits and 16 letters of up to four bytes, fit well within.
constexpr std::size_t largestFile = 4096;

std::string WithoutTrailingBlanks(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The bytes mira.dat keeps for an exact name, as its loading reads them back (without trailing
// blanks).
std::string StandIn(std::string_view exact) {
  return WithoutTrailingBlanks(PlainLetters(exact).substr(0, nameBytes));
}

bool HasOwnLetters(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const cp932::Unit unit = cp932::DecodeAt(text, pos);
    if (extra_glyphs::Unicode(unit.code) != 0) return true;
    pos += unit.length;
  }
  return false;
}

// A name the name keyboard could have made: printable characters, at most 16 of them.
bool IsPlausibleName(std::string_view utf8) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < utf8.size(); ++count) {
    const char32_t c = cp932::NextUtf8(utf8, pos);
    if (c < U' ' || c == U'\x7F' || c == U'\uFFFD') return false;
  }
  return count > 0 && count <= nameBytes;
}

std::string Hex(std::string_view bytes) {
  std::string hex;
  for (const char byte : bytes) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(byte));
    hex += digits;
  }
  return hex;
}

// The exact name of a line "slot hex name" for that slot's name in mira.dat; none when the line
// is not for that slot, not for that name, or not one this program writes.
std::optional<std::string> ExactNameOf(std::string_view line, int slot, std::string_view name) {
  const std::string key =
      std::to_string(slot) + ' ' + Hex(WithoutTrailingBlanks(std::string(name))) + ' ';
  if (line.substr(0, key.size()) != key) return std::nullopt;
  std::string exact = WithoutTrailingBlanks(std::string(line.substr(key.size())));
  if (!IsPlausibleName(exact) || StandIn(exact) != WithoutTrailingBlanks(std::string(name)))
    return std::nullopt;
  return exact;
}

}  // namespace

RankingEntry NamedEntry(std::string_view typed) {
  RankingEntry entry;
  if (!HasOwnLetters(typed)) {
    entry.name = typed;
    return entry;
  }
  entry.exactName = WithoutTrailingBlanks(extra_glyphs::ToUtf8(typed));
  entry.name = StandIn(entry.exactName);
  return entry;
}

std::string ShownName(const RankingEntry& entry) {
  if (entry.exactName.empty()) return entry.name;
  const std::optional<std::string> shown = extra_glyphs::FromUtf8(entry.exactName);
  return shown && shown->size() <= nameBytes ? *shown : entry.name;
}

std::optional<std::string> ReadExactNames() {
  std::string text;
  if (!device::ReadOwnFile(exactNamesFileName, largestFile, text)) return std::nullopt;
  return text;
}

void TakeExactNames(RankingSlots& ranking, const std::optional<std::string>& file) {
  for (int slot = 1; slot <= rankedSlots; ++slot) {
    ranking[slot].exactName.clear();
    if (!file) continue;
    // Only whole lines: a file cut short loses its last line, never a letter of a name.
    for (std::size_t start = 0, end; (end = file->find('\n', start)) != std::string::npos;
         start = end + 1) {
      std::string_view line = std::string_view(*file).substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (std::optional<std::string> exact = ExactNameOf(line, slot, ranking[slot].name)) {
        ranking[slot].exactName = *exact;
        break;
      }
    }
  }
}

void SaveExactNames(bool fileThere) {
  const RankingSlots& ranking = gameState.RankingTable;
  bool needed = fileThere;
  for (int slot = 1; slot <= rankedSlots; ++slot)
    needed = needed || !ranking[slot].exactName.empty();
  if (!needed) return;
  device::OpenFileGuard guard;
  OpenFile(exactNamesFileName, FileMode::writeText);
  for (int slot = 1; slot <= rankedSlots; ++slot) {
    const RankingEntry& entry = ranking[slot];
    if (entry.exactName.empty()) continue;
    WriteTextLine(std::to_string(slot) + ' ' + Hex(WithoutTrailingBlanks(entry.name)) + ' ' +
                  entry.exactName);
  }
  CloseFile();
}
