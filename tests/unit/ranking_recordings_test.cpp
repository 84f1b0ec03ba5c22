// Tests of the ranking's recordings beside mira.dat: a new entry's recording kept in its slot,
// the others moved with their entries or removed when they leave, whatever slot they were kept
// for, and the game's start read back.
#include "game/ranking_recordings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "device/backends/recording_reader.h"
#include "device/clock.h"
#include "device/recording.h"
#include "temporary_data_folder.h"

namespace {

RankingSlots Table(const std::vector<RankingEntry>& entries) {
  RankingSlots table;
  for (std::size_t i = 0; i < entries.size(); ++i) table[i + 1] = entries[i];
  return table;
}

const RankingEntry mira{"MIRA", 500}, taro{"TARO", 400}, hana{"HANA", 300}, ken{"KEN", 200},
    yuki{"YUKI", 100}, newcomer{"NEW", 450};

class RankingRecordingsTest : public TemporaryDataFolder {
 protected:
  void TearDown() override {
    device::recording::Reset();
    TemporaryDataFolder::TearDown();
  }

  // The recordings a run of the given table kept, each slot's file as that run left it.
  void KeptBefore(const std::vector<RankingEntry>& entries) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      device::recording::Begin(
          {.version = "v", .language = "en", .dataFile = "run of " + entries[i].name}, "", "");
      KeepRankingRecordings(Table(entries), &entries[i]);
    }
    device::recording::Reset();
  }

  // The name the recording in slot `slot`'s file was made for, "" when there is no file.
  std::string KeptFor(int slot) const {
    const std::string name = RankingRecordingName(slot);
    if (!Names().contains(name)) return "";
    const device::recording::Recording recording =
        device::recording::ReadRecording(ReadBytes(name));
    return recording.opening.dataFile.value_or("").substr(7);
  }

  std::vector<std::string> AllKept() const {
    std::vector<std::string> kept;
    for (int slot = 1; slot <= rankedSlots; ++slot) kept.push_back(KeptFor(slot));
    return kept;
  }
};

TEST_F(RankingRecordingsTest, ANewEntryIsKeptInItsSlotAndTheOthersMoveDownOrLeave) {
  KeptBefore({mira, taro, hana, ken, yuki});
  ASSERT_EQ(AllKept(), (std::vector<std::string>{"MIRA", "TARO", "HANA", "KEN", "YUKI"}));

  device::recording::Begin({.version = "v", .language = "en", .dataFile = "run of NEW"}, "", "");
  KeepRankingRecordings(Table({mira, newcomer, taro, hana, ken}), &newcomer);
  EXPECT_EQ(AllKept(), (std::vector<std::string>{"MIRA", "NEW", "TARO", "HANA", "KEN"}));
  EXPECT_FALSE(Names().contains(RankingRecordingName(6)));
}

TEST_F(RankingRecordingsTest, EntriesAnotherRunSavedKeepTheirRecordings) {
  // Another run ranked TARO and YUKI; this run's table, merged with that file, puts its own entry
  // between them.
  KeptBefore({taro, yuki});
  device::recording::Begin({.version = "v", .language = "en", .dataFile = "run of NEW"}, "", "");
  KeepRankingRecordings(Table({mira, newcomer, taro, hana, yuki}), &newcomer);
  EXPECT_EQ(AllKept(), (std::vector<std::string>{"", "NEW", "TARO", "", "YUKI"}));
}

TEST_F(RankingRecordingsTest, WithNoRecordingTheEntriesStillMoveAndTheNewOneHasNone) {
  KeptBefore({mira, taro, hana, ken, yuki});
  KeepRankingRecordings(Table({newcomer, mira, taro, hana, ken}), &newcomer);
  EXPECT_EQ(AllKept(), (std::vector<std::string>{"", "MIRA", "TARO", "HANA", "KEN"}));
}

TEST_F(RankingRecordingsTest, TiesKeepTheOlderEntryAboveAndAnEqualNameAndScoreHasItsOwn) {
  const RankingEntry again = taro;
  KeptBefore({mira, taro, hana, ken, yuki});
  device::recording::Begin({.version = "v", .language = "en", .dataFile = "run of TARO2"}, "", "");
  KeepRankingRecordings(Table({mira, taro, again, hana, ken}), &again);
  EXPECT_EQ(AllKept(), (std::vector<std::string>{"MIRA", "TARO", "TARO2", "HANA", "KEN"}));
}

TEST_F(RankingRecordingsTest, TheKeptRecordingSaysWhereItsGameBegan) {
  device::recording::Begin({.version = "v", .language = "en", .dataFile = "run of MIRA"}, "", "");
  for (int step = 0; step < 30; ++step) IdleStep();
  const int64_t start = device::SpentMicros();
  ASSERT_GT(start, 0);
  NoteGameBegins();
  for (int step = 0; step < 30; ++step) IdleStep();
  KeepRankingRecordings(Table({mira}), &mira);
  EXPECT_EQ(GameStartInRecording(ReadBytes(RankingRecordingName(1))), start);
  EXPECT_EQ(GameStartInRecording(device::recording::Text()), 0);
}

}  // namespace
