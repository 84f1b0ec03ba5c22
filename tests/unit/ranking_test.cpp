// Tests of the ranking update: the place a score earns, the new order, the stored score, the save.
#include "game/ranking.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "device/cp932.h"
#include "temporary_data_folder.h"

namespace {

struct RankingCase {
  const char* what;
  std::array<int16_t, 5> scores;  // slots 1-5 before, named "a" to "e"
  float gameScore;
  int place;               // 0: no place, nothing asked
  const char* namesAfter;  // slots 1-6 afterwards, "N" the new entry
  std::array<int16_t, 6> scoresAfter;
};

const RankingCase rankingCases[] = {
    {"a tie goes below the older entry",
     {500, 400, 300, 200, 100},
     300,
     4,
     "abcNde",
     {500, 400, 300, 300, 200, 100}},
    {"just above a slot",
     {500, 400, 300, 200, 100},
     310,
     3,
     "abNcde",
     {500, 400, 310, 300, 200, 100}},
    {"equal to slot 5 does not enter",
     {500, 400, 300, 200, 100},
     100,
     0,
     "abcde-",
     {500, 400, 300, 200, 100, 0}},
    {"below every slot", {500, 400, 300, 200, 100}, 50, 0, "abcde-", {500, 400, 300, 200, 100, 0}},
    {"the best goes to slot 1",
     {500, 400, 300, 200, 100},
     600,
     1,
     "Nabcde",
     {600, 500, 400, 300, 200, 100}},
    {"into slot 5", {500, 400, 300, 200, 100}, 110, 5, "abcdNe", {500, 400, 300, 200, 110, 100}},
    {"0 never enters an all-zero table", {0, 0, 0, 0, 0}, 0, 0, "abcde-", {0, 0, 0, 0, 0, 0}},
    {"a score that does not fit is stored as 32767",
     {500, 400, 300, 200, 100},
     40000,
     1,
     "Nabcde",
     {32767, 500, 400, 300, 200, 100}},
    {"32767 itself",
     {32767, 400, 300, 200, 100},
     32767,
     2,
     "aNbcde",
     {32767, 32767, 400, 300, 200, 100}},
};

TEST(Ranking, PlaceNameAndOrder) {
  for (const RankingCase& c : rankingCases) {
    SCOPED_TRACE(c.what);
    RankingSlots table;
    for (int slot = 1; slot <= 5; ++slot)
      table[slot] = {std::string(1, char('a' + slot - 1)), c.scores[slot - 1]};
    table[6] = {"-", 0};
    int asked = 0;
    EXPECT_EQ(RankingPlace(table, c.gameScore), c.place);
    const bool entered = EnterRanking(table, c.gameScore, [&asked] {
      ++asked;
      return RankingEntry{"N"};
    });
    EXPECT_EQ(entered, c.place != 0);
    EXPECT_EQ(asked, c.place != 0 ? 1 : 0);
    std::string names;
    for (int slot = 1; slot <= 6; ++slot) {
      names += table[slot].name;
      EXPECT_EQ(table[slot].score, c.scoresAfter[slot - 1]) << "slot " << slot;
    }
    EXPECT_EQ(names, c.namesAfter);
  }
}

using UpdateRankingTest = TemporaryDataFolder;

// A score without a place leaves the table and the file alone (the name keyboard would need the
// screen and the mouse; the scenario test covers a new entry).
TEST_F(UpdateRankingTest, NoPlaceWritesNothing) {
  for (int slot = 1; slot <= 5; ++slot)
    gameState.RankingTable[slot] = {"x", int16_t(600 - 100 * slot)};
  const RankingSlots before = gameState.RankingTable;
  UpdateRanking(100);
  for (int slot = 1; slot <= 6; ++slot) {
    EXPECT_EQ(gameState.RankingTable[slot].name, before[slot].name);
    EXPECT_EQ(gameState.RankingTable[slot].score, before[slot].score);
  }
  EXPECT_TRUE(Names().empty());
  EXPECT_TRUE(reported.empty());
}

}  // namespace
