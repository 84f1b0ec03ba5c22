// The ranking update after a game: the place a score earns, the new entry's name, the save.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "game/settings.h"

using RankingSlots = decltype(GameState::RankingTable);

// The first of slots 1-5 whose score is lower than gameScore (a tie stays below the older
// entry); 0 when there is none.
int RankingPlace(const RankingSlots& table, float gameScore);
// The score a game leaves in the ranking: rounded to 16 bits, and 32767 for any score above it.
int16_t RankingScore(float gameScore);
// When gameScore earns a place: asks for the name (an entry with its name and exact name), puts
// the new entry into slot 6 and moves it up to its place; the former slot 5 ends in slot 6.
// False, and nothing asked, otherwise.
bool EnterRanking(RankingSlots& table, float gameScore,
                  const std::function<RankingEntry()>& askName);
// After every game: a score that earns a place is named on the name keyboard and saved.
void UpdateRanking(float gameScore);
