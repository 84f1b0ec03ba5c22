// Loading and saving "mira.dat": the four settings and ranking slots 1 to 5.
#pragma once

// Reads the file into GameSettings and RankingTable slots 1 to 5, each field as soon as it is
// read, so a load that fails part-way keeps the fields read so far.
void LoadDataFile();
// Writes GameSettings and RankingTable slots 1 to 5; the old file stays whole until the new
// content is complete.
void SaveDataFile();
