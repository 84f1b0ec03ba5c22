// "mira.dat": 14 CR LF lines, the settings in integer form, then five name and score pairs.
#include "game/datafile.h"

#include <optional>
#include <string>
#include <vector>

#include "device/data_files.h"
#include "device/files.h"
#include "device/text_services.h"
#include "game/exact_names.h"
#include "game/settings.h"
#include "game/table_changes.h"

namespace {

int16_t ReadNumberField() { return RoundToInt16(TextToNumber(ReadField())); }

// A setting: sign byte, digits, one trailing blank.
std::string IntegerForm(int16_t value) { return NumberToText(value) + " "; }

// A name line: the name's bytes. A name that a hand-edited file gave in quotes may hold bytes
// that would end its field (CR, LF, a comma) or start with a quote; written bare it would shift
// every later field, and the next start could not load the file. Such a name is written in
// quotes, without the quotes it held, so that it loads as one field again.
std::string NameLine(const std::string& name) {
  const std::size_t first = name.find_first_not_of(' ');
  const bool breaksField = name.find_first_of("\r\n,") != std::string::npos ||
                           (first != std::string::npos && name[first] == '"');
  if (!breaksField) return name;
  std::string quoted = "\"";
  for (char byte : name)
    if (byte != '"') quoted += byte;
  return quoted + "\"";
}

// The settings and ranking of a file's text, read as LoadDataFile reads them; false for a text
// that load would fail on (too few fields, a number outside 16 bits).
bool ParseDataFile(const std::string& text, Settings& settings, RankingSlots& ranking) {
  std::size_t position = 0;
  bool whole = true;
  auto field = [&] {
    std::string value;
    whole = whole && device::NextTextField(text, position, value);
    return value;
  };
  auto number = [&] {
    int16_t value = 0;
    const std::string digits = field();
    whole = whole && NearestInt16(TextToNumber(digits), value);
    return value;
  };
  settings.catDelay = number();
  settings.highestDigit = number();
  settings.stopRule = number();
  settings.spareSetting = number();
  for (int slot = 1; slot <= rankedSlots; ++slot) {
    ranking[slot].name = field();
    ranking[slot].score = number();
  }
  return whole;
}

// Before a save: when another run has saved since this one last read or wrote the file, this
// run's changes go into the file's table (with the exact names that run kept), and that becomes
// this run's table. A file this run cannot read or make out (gone, cut, a number out of range)
// is replaced by this run's table, as every save did before runs kept their changes: there is
// nothing in it to keep.
void MergeWithTheFile(const std::optional<std::string>& exactNames) {
  std::string current;
  const TableChanges& changes = gameState.changes;
  if (!changes.fileKnown || !device::TextAtOpening(current) || current == changes.fileText) return;
  Settings settings;
  RankingSlots ranking = gameState.RankingTable;
  if (!ParseDataFile(current, settings, ranking)) return;
  TakeExactNames(ranking, exactNames);
  ApplyChanges(changes, gameState.GameSettings, settings, ranking);
  gameState.GameSettings = settings;
  gameState.RankingTable = ranking;
}

}  // namespace

void LoadDataFile() {
  device::OpenFileGuard guard;
  OpenFile(dataFileName, FileMode::readText);
  std::string loaded;
  device::TextAtOpening(loaded);
  gameState.GameSettings.catDelay = ReadNumberField();
  gameState.GameSettings.highestDigit = ReadNumberField();
  gameState.GameSettings.stopRule = ReadNumberField();
  gameState.GameSettings.spareSetting = ReadNumberField();
  for (int slot = 1; slot <= rankedSlots; ++slot) {
    gameState.RankingTable[slot].name = ReadField();
    gameState.RankingTable[slot].score = ReadNumberField();
  }
  CloseFile();
  NoteTableMatchesFile(loaded);
  TakeExactNames(gameState.RankingTable, ReadExactNames());
}

void SaveDataFile() {
  device::OpenFileGuard guard;
  OpenFile(dataFileName, FileMode::writeText);
  // Read while this save holds the data folder, as mira.dat's text at the opening was: no other
  // run's save comes between them.
  const std::optional<std::string> exactNames = ReadExactNames();
  MergeWithTheFile(exactNames);
  std::vector<std::string> lines = {IntegerForm(gameState.GameSettings.catDelay),
                                    IntegerForm(gameState.GameSettings.highestDigit),
                                    IntegerForm(gameState.GameSettings.stopRule),
                                    IntegerForm(gameState.GameSettings.spareSetting)};
  for (int slot = 1; slot <= rankedSlots; ++slot) {
    lines.push_back(NameLine(gameState.RankingTable[slot].name));
    lines.push_back(NumberToText(gameState.RankingTable[slot].score));
  }
  std::string written;
  for (const std::string& line : lines) {
    WriteTextLine(line);
    written += line + "\r\n";
  }
  CloseFile();
  NoteTableMatchesFile(written);
  SaveExactNames(exactNames.has_value());
}
