// "mira.dat": 14 CR LF lines, the settings in integer form, then five name and score pairs.
#include "game/datafile.h"

#include <string>

#include "device/data_files.h"
#include "device/files.h"
#include "device/text_services.h"
#include "game/settings.h"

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

}  // namespace

void LoadDataFile() {
  device::OpenFileGuard guard;
  OpenFile(dataFileName, FileMode::readText);
  gameState.GameSettings.catDelay = ReadNumberField();
  gameState.GameSettings.highestDigit = ReadNumberField();
  gameState.GameSettings.stopRule = ReadNumberField();
  gameState.GameSettings.spareSetting = ReadNumberField();
  for (int slot = 1; slot <= rankedSlots; ++slot) {
    gameState.RankingTable[slot].name = ReadField();
    gameState.RankingTable[slot].score = ReadNumberField();
  }
  CloseFile();
}

void SaveDataFile() {
  device::OpenFileGuard guard;
  OpenFile(dataFileName, FileMode::writeText);
  WriteTextLine(IntegerForm(gameState.GameSettings.catDelay));
  WriteTextLine(IntegerForm(gameState.GameSettings.highestDigit));
  WriteTextLine(IntegerForm(gameState.GameSettings.stopRule));
  WriteTextLine(IntegerForm(gameState.GameSettings.spareSetting));
  for (int slot = 1; slot <= rankedSlots; ++slot) {
    WriteTextLine(NameLine(gameState.RankingTable[slot].name));
    WriteTextLine(NumberToText(gameState.RankingTable[slot].score));
  }
  CloseFile();
}
