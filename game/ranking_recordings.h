// The recording of each game in the ranking, kept beside mira.dat, one file per ranking slot.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/ranking.h"

// The name of the file in the data folder that holds the recording of slot `slot`'s game.
std::string RankingRecordingName(int slot);

// The program time at which the game of a slot's recording began (its last line says); 0 when
// the recording does not say.
int64_t GameStartInRecording(std::string_view recording);

// A game begins: the recording it may leave in the ranking shows it from here.
void NoteGameBegins();

// After a save of the ranking `table`, into which this run put `entered` (nullptr: nothing):
// every slot's file holds the recording of the entry that is in the slot now, found by the entry's
// name and score whichever slot it was kept for (another run may have saved meanwhile); the new
// entry gets this run's recording so far. A slot whose entry has no recording has no file. Kept
// as best it can: a file that cannot be written or removed is left as it was.
void KeepRankingRecordings(const RankingSlots& table, const RankingEntry* entered);
