// Fuzz target: LoadDataFile on arbitrary "mira.dat" contents, and saving what was loaded.
#include <string>

#include "game/datafile.h"
#include "game/settings.h"
#include "shell/program_reset.h"
#include "tests/fuzz/fuzz_support.h"

using fuzz::Require;

namespace {

// Markers in the slots that no load may touch (index 0 and the working slot).
const RankingEntry untouchable{"untouchable", -12345};

bool SameRecords(const Settings& a, const Settings& b) {
  return a.catDelay == b.catDelay && a.highestDigit == b.highestDigit && a.stopRule == b.stopRule &&
         a.spareSetting == b.spareSetting;
}

bool SameRanking(const decltype(gameState.RankingTable)& a,
                 const decltype(gameState.RankingTable)& b) {
  for (std::size_t slot = 0; slot < a.size(); ++slot)
    if (a[slot].name != b[slot].name || a[slot].score != b[slot].score) return false;
  return true;
}

// A loaded name as it comes back from a save and a load: the blanks at its ends go (as with
// names the ranking display filled); one that cannot stand bare in a field comes back whole,
// only without the quotes it held.
std::string AfterSaving(const std::string& name) {
  const std::size_t first = name.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  if (name.find_first_of("\r\n,") != std::string::npos || name[first] == '"') {
    std::string unquoted;
    for (char byte : name)
      if (byte != '"') unquoted += byte;
    return unquoted;
  }
  return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

// Loads and tells whether the load completed; a failed load must report one code from its
// table and leave the channel free.
bool Load() {
  FailureRecorder::reported.clear();
  try {
    LoadDataFile();
  } catch (const FailureStopped&) {
    Require(FailureRecorder::reported.size() == 1, "one failure, one report");
    const int16_t code = FailureRecorder::reported[0];
    Require(code == failure::inputPastEnd || code == failure::overflow,
            "a load failed with a code other than 62 or 6");
    return false;
  }
  Require(FailureRecorder::reported.empty(), "a load that completed reported a failure");
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::WriteScratchFile("mira.dat", data, size);
  ResetProgram();
  auto& table = gameState.RankingTable;
  for (RankingEntry& entry : table) entry = {"before", 0};
  table[0] = untouchable;
  table[workingSlot] = untouchable;

  const bool loaded = Load();
  Require(table[0].name == untouchable.name && table[0].score == untouchable.score,
          "slot 0 was written");
  Require(
      table[workingSlot].name == untouchable.name && table[workingSlot].score == untouchable.score,
      "the working slot was written");
  for (int slot = 1; slot <= rankedSlots; ++slot)
    Require(table[slot].name == "before" || table[slot].name.size() <= size,
            "a name longer than the file");
  fuzz::RequireChannelFree("mira.dat");
  if (!loaded) return 0;

  // The same bytes load the same way.
  const Settings settings = gameState.GameSettings;
  const auto ranking = table;
  Require(Load(), "a second load of the same file failed");
  Require(SameRecords(settings, gameState.GameSettings) && SameRanking(ranking, table),
          "a second load gave other values");

  // Saved and loaded again, everything comes back.
  SaveDataFile();
  Require(FailureRecorder::reported.empty(), "saving failed");
  gameState.GameSettings = Settings{};
  Require(Load(), "the saved file does not load");
  Require(SameRecords(settings, gameState.GameSettings),
          "the settings changed through a save and a load");
  for (int slot = 1; slot <= rankedSlots; ++slot) {
    Require(table[slot].name == AfterSaving(ranking[slot].name),
            "a name changed through a save and a load");
    Require(table[slot].score == ranking[slot].score, "a score changed through a save and a load");
  }
  return 0;
}
