// "mira.dat": 14 CR LF lines, the settings in integer form, then five name and score pairs.
#include "game/datafile.h"

#include <string>

#include "device/files.h"
#include "device/text_services.h"
#include "game/settings.h"

namespace {

constexpr const char* dataFileName = "mira.dat";

int16_t ReadNumberField() { return RoundToInt16(TextToNumber(ReadField())); }

// A setting: sign byte, digits, one trailing blank.
std::string IntegerForm(int16_t value) { return NumberToText(value) + " "; }

}  // namespace

void LoadDataFile() {
  device::OpenFileGuard guard;
  OpenFile(dataFileName, FileMode::readText);
  GameSettings.catDelay = ReadNumberField();
  GameSettings.highestDigit = ReadNumberField();
  GameSettings.stopRule = ReadNumberField();
  GameSettings.spareSetting = ReadNumberField();
  for (int slot = 1; slot <= rankedSlots; ++slot) {
    RankingTable[slot].name = ReadField();
    RankingTable[slot].score = ReadNumberField();
  }
  CloseFile();
}

void SaveDataFile() {
  device::OpenFileGuard guard;
  OpenFile(dataFileName, FileMode::writeText);
  WriteTextLine(IntegerForm(GameSettings.catDelay));
  WriteTextLine(IntegerForm(GameSettings.highestDigit));
  WriteTextLine(IntegerForm(GameSettings.stopRule));
  WriteTextLine(IntegerForm(GameSettings.spareSetting));
  for (int slot = 1; slot <= rankedSlots; ++slot) {
    WriteTextLine(RankingTable[slot].name);
    WriteTextLine(NumberToText(RankingTable[slot].score));
  }
  CloseFile();
}
