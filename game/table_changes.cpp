// The changes this run made since it last read or wrote "mira.dat", and their replay on a table.
#include "game/table_changes.h"

void NoteSettingSet(SettingField field) {
  gameState.changes.settingsSet[static_cast<std::size_t>(field)] = true;
}

void NoteRankingEntry(const RankingEntry& entry) {
  gameState.changes.entriesAdded.push_back(entry);
}

void NoteTableMatchesFile(const std::string& fileText) {
  gameState.changes = TableChanges{};
  gameState.changes.fileKnown = true;
  gameState.changes.fileText = fileText;
}

void ApplyChanges(const TableChanges& changes, const Settings& ours, Settings& settings,
                  RankingSlots& ranking) {
  auto set = [&](SettingField field) {
    return changes.settingsSet[static_cast<std::size_t>(field)];
  };
  if (set(SettingField::catDelay)) settings.catDelay = ours.catDelay;
  if (set(SettingField::highestDigit)) settings.highestDigit = ours.highestDigit;
  if (set(SettingField::stopRule)) settings.stopRule = ours.stopRule;
  for (const RankingEntry& entry : changes.entriesAdded)
    EnterRanking(ranking, entry.score, [&] { return entry; });
}
