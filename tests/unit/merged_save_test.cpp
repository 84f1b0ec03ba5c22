// Tests of a save that finds "mira.dat" changed by another run since this run read it: what is
// kept of each, what a file that cannot be merged with gets, and the folder's lock around it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "device/cp932.h"
#include "device/failure.h"
#include "game/datafile.h"
#include "game/settings.h"
#include "game/table_changes.h"
#include "temporary_data_folder.h"

namespace {

struct Entry {
  std::string name;  // UTF-8
  int score;
};

std::string FileOf(const std::string& settings, const std::vector<Entry>& entries) {
  std::string bytes = settings;
  for (const Entry& entry : entries)
    bytes += Sjis(entry.name) + "\r\n" + (entry.score < 0 ? "" : " ") +
             std::to_string(entry.score) + "\r\n";
  return bytes;
}

const std::string startSettings = " 1000 \r\n 5 \r\n 1 \r\n 0 \r\n";
const std::vector<Entry> startRanking = {
    {"みら", 100}, {"たろう", 80}, {"はなこ", 60}, {"けん", 40}, {"ゆき", 20}};

class MergedSaveTest : public TemporaryDataFolder {
 protected:
  // This run reads the start file and shows its ranking, which fills the names to 16 bytes in
  // the table, as the play screen does.
  void LoadAndShowRanking() {
    WriteBytes("mira.dat", FileOf(startSettings, startRanking));
    LoadDataFile();
    for (int slot = 1; slot <= rankedSlots; ++slot) {
      std::string& name = gameState.RankingTable[slot].name;
      name = (name + std::string(16, ' ')).substr(0, 16);
    }
  }

  static std::vector<Entry> Shown() {
    std::vector<Entry> shown;
    for (int slot = 1; slot <= rankedSlots; ++slot) {
      std::string name = cp932::ToUtf8(gameState.RankingTable[slot].name);
      name.erase(name.find_last_not_of(' ') + 1);
      shown.push_back({name, gameState.RankingTable[slot].score});
    }
    return shown;
  }
};

std::string Padded(const std::string& utf8) {
  return (Sjis(utf8) + std::string(16, ' ')).substr(0, 16);
}

// This run sets the digits to 9. What the file holds at the save decides what is written: the
// other run's table with this run's change in it, or, when there is nothing to merge with, this
// run's table as it stands (the names as the ranking display left them).
TEST_F(MergedSaveTest, ASettingChosenGoesIntoTheFileAsItIsNowOrReplacesOneThatCannotBeRead) {
  std::string ours = " 1000 \r\n 9 \r\n 1 \r\n 0 \r\n";
  for (const Entry& entry : startRanking)
    ours += Padded(entry.name) + "\r\n " + std::to_string(entry.score) + "\r\n";
  const std::vector<Entry> othersRanking = {
      {"みら", 100}, {"たろう", 80}, {"そら", 70}, {"はなこ", 60}, {"けん", 40}};
  const std::string others = FileOf(" 1200 \r\n 5 \r\n 2 \r\n 0 \r\n", othersRanking);
  const struct {
    const char* name;
    bool remove;
    std::string fileAtSave;
    std::string saved;
  } cases[] = {
      {"as this run read it", false, FileOf(startSettings, startRanking), ours},
      {"saved by another run", false, others,
       FileOf(" 1200 \r\n 9 \r\n 2 \r\n 0 \r\n", othersRanking)},
      {"cut short", false, others.substr(0, 40), ours},
      {"a score outside 16 bits", false, FileOf(startSettings, {{"みら", 32768}}), ours},
      {"lines ending in LF alone", false, " 1200 \n 5 \n 2 \n 0 \n", ours},
      {"gone", true, "", ours},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoadAndShowRanking();
    gameState.GameSettings.highestDigit = 9;
    NoteSettingSet(SettingField::highestDigit);
    if (c.remove) {
      std::filesystem::remove(PathOf("mira.dat"));
    } else {
      WriteBytes("mira.dat", c.fileAtSave);
    }
    SaveDataFile();
    EXPECT_EQ(ReadBytes("mira.dat"), c.saved);
    // The table is what was saved: a save right after it has nothing to merge.
    SaveDataFile();
    EXPECT_EQ(ReadBytes("mira.dat"), c.saved);
  }
}

// This run's game entered the ranking; another run's entries came in meanwhile. The entry goes
// into the file's ranking as a game's score does: below an equal score, out when it no longer
// beats the fifth; the other run's entries stay, and so do its settings.
TEST_F(MergedSaveTest, AnEntryGoesIntoTheRankingAnotherRunSavedByTheRankingsOwnRules) {
  const struct {
    const char* name;
    std::vector<Entry> others;
    std::vector<Entry> saved;
  } cases[] = {
      {"another entry above it",
       {{"みら", 100}, {"そら", 90}, {"たろう", 80}, {"はなこ", 60}, {"けん", 40}},
       {{"みら", 100}, {"そら", 90}, {"たろう", 80}, {"はなこ", 60}, {"くも", 50}}},
      {"another entry of the same score, older",
       {{"みら", 100}, {"たろう", 80}, {"はなこ", 60}, {"そら", 50}, {"けん", 40}},
       {{"みら", 100}, {"たろう", 80}, {"はなこ", 60}, {"そら", 50}, {"くも", 50}}},
      {"five better entries",
       {{"みら", 100}, {"そら", 90}, {"たろう", 80}, {"はな", 70}, {"はなこ", 60}},
       {{"みら", 100}, {"そら", 90}, {"たろう", 80}, {"はな", 70}, {"はなこ", 60}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoadAndShowRanking();
    // This run's game of 50: slot 4, as UpdateRanking puts it and notes it.
    EnterRanking(gameState.RankingTable, 50, [] { return RankingEntry{Sjis("くも")}; });
    NoteRankingEntry({Sjis("くも"), 50});
    WriteBytes("mira.dat", FileOf(" 1200 \r\n 9 \r\n 2 \r\n 0 \r\n", c.others));
    SaveDataFile();
    EXPECT_EQ(ReadBytes("mira.dat"), FileOf(" 1200 \r\n 9 \r\n 2 \r\n 0 \r\n", c.saved));
    const std::vector<Entry> shown = Shown();
    ASSERT_EQ(shown.size(), c.saved.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(shown[i].name, c.saved[i].name) << "slot " << i + 1;
      EXPECT_EQ(shown[i].score, c.saved[i].score) << "slot " << i + 1;
    }
    EXPECT_EQ(gameState.GameSettings.highestDigit, 9);
  }
}

// A save holds the data folder locked from its opening to its closing, so no other run's save
// comes between its reading of the file and its replacing it; a save refused at its opening, and
// one abandoned, hold nothing.
TEST_F(MergedSaveTest, TheFolderIsLockedFromTheOpeningOfASaveToItsEnd) {
  const int probe = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(probe, 0);
  auto locked = [&] {
    if (::flock(probe, LOCK_EX | LOCK_NB) == 0) {
      ::flock(probe, LOCK_UN);
      return false;
    }
    EXPECT_EQ(errno, EWOULDBLOCK);
    return true;
  };
  EXPECT_FALSE(locked());
  OpenFile("mira.dat", FileMode::writeText);
  EXPECT_TRUE(locked());
  WriteTextLine("x");
  CloseFile();
  EXPECT_FALSE(locked());

  OpenFile("mira.dat", FileMode::writeText);
  EXPECT_TRUE(locked());
  device::AbandonOpenFile();
  EXPECT_FALSE(locked());

  std::filesystem::create_directory(PathOf("folder.dat"));
  EXPECT_THROW(OpenFile("folder.dat", FileMode::writeText), FailureStopped);
  EXPECT_EQ(reported, (std::vector<int16_t>{failure::badFileName}));
  EXPECT_FALSE(locked());
  ::close(probe);
}

// The back end hears of every save that reads the file it replaces, before the reading (the
// page brings in another tab's save there), and of its end, written or abandoned.
TEST_F(MergedSaveTest, TheBackEndHearsOfEverySavesBeginningBeforeItReadsAndOfItsEnd) {
  const std::string path = PathOf("mira.dat").string();
  backend.onSaveBegun = [&](const std::string&) { WriteBytes("mira.dat", "another tab's save"); };
  std::string seen;
  OpenFile("mira.dat", FileMode::writeText);
  EXPECT_TRUE(device::TextAtOpening(seen));
  EXPECT_EQ(seen, "another tab's save");
  EXPECT_TRUE(backend.savesEnded.empty());
  CloseFile();
  EXPECT_EQ(backend.savesEnded, std::vector<std::string>{path});

  OpenFile("mira.dat", FileMode::writeText);
  device::AbandonOpenFile();
  EXPECT_EQ(backend.savesBegun, (std::vector<std::string>{path, path}));
  EXPECT_EQ(backend.savesEnded, (std::vector<std::string>{path, path}));

  // A read is no save.
  OpenFile("mira.dat", FileMode::readText);
  CloseFile();
  EXPECT_EQ(backend.savesBegun.size(), 2u);
  EXPECT_EQ(backend.savesEnded.size(), 2u);
}

}  // namespace
