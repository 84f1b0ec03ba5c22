// The changes this run made to the settings and the ranking, and how a save puts them into the
// table another run may have saved meanwhile.
#pragma once

#include <string>

#include "game/ranking.h"
#include "game/settings.h"

// The player chose a value of this setting on the rules screen.
void NoteSettingSet(SettingField field);
// A new entry went into the ranking.
void NoteRankingEntry(const RankingEntry& entry);
// The file now holds this text, and this run's table is what it holds: nothing is changed since.
void NoteTableMatchesFile(const std::string& fileText);

// Puts the changes into a table read from the file: each setting chosen takes this run's value
// (the later save wins), each new entry goes into the ranking as a game's score does, so that an
// entry another run added stays unless the new ones push it out.
void ApplyChanges(const TableChanges& changes, const Settings& ours, Settings& settings,
                  RankingSlots& ranking);
