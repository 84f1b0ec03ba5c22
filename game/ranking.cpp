// The ranking update: place search, name entry, the exchange walk up from slot 6, the save.
#include "game/ranking.h"

#include <utility>

#include "device/text_services.h"
#include "game/datafile.h"
#include "game/exact_names.h"
#include "game/name_entry.h"
#include "game/ranking_recordings.h"
#include "game/table_changes.h"

// QUIRK: the place is the first slot with a strictly lower score, so ties go to the older entry
// and a score equal to the fifth does not enter.
int RankingPlace(const RankingSlots& table, float gameScore) {
  for (int slot = 1; slot <= rankedSlots; ++slot)
    if (table[slot].score < gameScore) return slot;
  return 0;
}

int16_t RankingScore(float gameScore) {
  // A score of 32768 or more does not fit the 16-bit slot; converting it would fail with an
  // overflow on every retry and the game could never be left.
  if (gameScore > 32767.0f) return 32767;
  return RoundToInt16(gameScore);
}

bool EnterRanking(RankingSlots& table, float gameScore,
                  const std::function<RankingEntry()>& askName) {
  const int place = RankingPlace(table, gameScore);
  if (place == 0) return false;
  table[workingSlot] = askName();
  table[workingSlot].score = RankingScore(gameScore);
  for (int slot = workingSlot; slot > place; --slot) std::swap(table[slot - 1], table[slot]);
  return true;
}

void UpdateRanking(float gameScore) {
  RankingEntry entered;
  const auto askName = [&] {
    entered = NamedEntry(NameEntry());
    return entered;
  };
  if (!EnterRanking(gameState.RankingTable, gameScore, askName)) return;
  entered.score = RankingScore(gameScore);
  NoteRankingEntry(entered);
  SaveDataFile();
  KeepRankingRecordings(gameState.RankingTable, &entered);
}
