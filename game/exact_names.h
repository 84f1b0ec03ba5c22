// The exact names of ranking entries with letters CP932 lacks. "mira.dat" keeps the original's
// format, so such a name goes there as a stand-in of plain letters, and the name itself, in
// UTF-8, into a small file of our own beside it, line by line: the slot, the stand-in's bytes
// (hex) and the name. A line counts only while that slot of mira.dat holds that stand-in, so a
// missing, cut, damaged or outdated file leaves the stand-ins shown, never a wrong name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/ranking.h"

inline constexpr std::string_view exactNamesFileName = "mira-exact-names.txt";

// The entry a name typed in the language chosen makes (its score left 0): the name's own bytes
// when every letter is CP932's, else the stand-in with the name as its exact name.
RankingEntry NamedEntry(std::string_view typed);
// What the ranking shows of an entry in the language chosen: its exact name where the language
// draws all its letters within the name's 16 cells, else the bytes of mira.dat.
std::string ShownName(const RankingEntry& entry);

// The file's text; none when there is no such file or it cannot be read.
std::optional<std::string> ReadExactNames();
// Gives slots 1 to 5 the exact names the file's text holds for them (and none to the rest).
void TakeExactNames(RankingSlots& ranking, const std::optional<std::string>& file);
// Writes the exact names of slots 1 to 5 when there is one or the file is there (whose lines
// would otherwise outlast the names they were for); else no file is made.
void SaveExactNames(bool fileThere);
