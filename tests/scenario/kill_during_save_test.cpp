// A save killed with SIGKILL at random moments leaves mira.dat whole: the old or the new content.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "device/file_access.h"
#include "tests/scenario/scenario.h"

using namespace scenario;
namespace fs = std::filesystem;

namespace {

pid_t StartSaving(const fs::path& folder, const char* once = nullptr) {
  const pid_t child = fork();
  if (child == 0) {
    execl(SAVE_FOREVER_EXE, SAVE_FOREVER_EXE, folder.c_str(), once, static_cast<char*>(nullptr));
    _exit(127);
  }
  return child;
}

int Wait(pid_t child) {
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

// A run saving the settings file; what it says on stderr goes to `said` when that is named.
pid_t StartSavingSettings(const fs::path& file, const char* once = nullptr,
                          const fs::path& said = {}) {
  const pid_t child = fork();
  if (child == 0) {
    if (!said.empty()) {
      const int out = ::open(said.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
      if (out < 0 || ::dup2(out, 2) < 0) _exit(126);
    }
    execl(SAVE_FOREVER_EXE, SAVE_FOREVER_EXE, "--settings", file.c_str(), once,
          static_cast<char*>(nullptr));
    _exit(127);
  }
  return child;
}

std::string SavedOnce(const fs::path& folder, const char* which) {
  EXPECT_EQ(Wait(StartSaving(folder, which)), 0);
  return ReadFile(folder / "mira.dat");
}

std::set<std::string> NamesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// What the program reads from a data file: a save in place cut short is read from its journal.
std::string ReadAsTheProgramDoes(const fs::path& file) {
  std::string text;
  EXPECT_EQ(device::ReadWholeFile(file, text), 0) << file;
  return text;
}

// Kills saves into the folder at random moments; after each, `saved` (mira.dat or the file it
// links to) must hold one whole ranking, as `read` reads it. Returns the first ranking.
std::string KillSavesAndCheckEachTime(const fs::path& folder, const fs::path& saved,
                                      std::string (*read)(const fs::path&) = ReadFile) {
  const auto started = std::chrono::steady_clock::now();
  std::string first = SavedOnce(folder, "1"), second = SavedOnce(folder, "2");
  EXPECT_NE(first, second);
  EXPECT_EQ(read(saved), second);
  // Kills from the start of the program to a few saves into it, however slow this machine is.
  const auto startAndSave = std::chrono::duration_cast<std::chrono::microseconds>(
                                std::chrono::steady_clock::now() - started) /
                            2;

  std::mt19937 random(20260101);
  std::uniform_int_distribution<long> delayMicros(
      0, std::max<long>(20000, 4 * static_cast<long>(startAndSave.count())));
  std::set<std::string> seen;
  constexpr int kills = 250;
  for (int kill = 0; kill < kills; ++kill) {
    const pid_t child = StartSaving(folder);
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    ::kill(child, SIGKILL);
    const int status = Wait(child);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the saving program ended by itself, status " << status;
    const std::string content = read(saved);
    EXPECT_TRUE(content == first || content == second)
        << "after kill " << kill << " the file holds:\n"
        << content;
    if (content != first && content != second) break;
    seen.insert(content);
  }
  EXPECT_EQ(seen.size(),
            2u);  // the kills fell between saves of both rankings, not all at one place

  // The next save that runs to its end leaves the file alone in its folder: no temporary file
  // of a killed save piles up.
  EXPECT_EQ(SavedOnce(folder, "1"), first);
  EXPECT_EQ(ReadFile(saved), first);
  return first;
}

TEST(KillDuringSave, TheFileIsAlwaysTheWholeOldOrTheWholeNewContent) {
  DataFolder folder;
  KillSavesAndCheckEachTime(folder.Path(), folder / "mira.dat");
  EXPECT_EQ(NamesIn(folder.Path()), (std::set<std::string>{"NUM1TO9.PAT", "NYAN.PAT", "mira.dat"}));
}

// mira.dat as a symbolic link into another folder (a synced one): the file it leads to is
// always whole, the link stays, and the temporary files were beside the file, now gone.
TEST(KillDuringSave, ThroughASymbolicLinkTheTargetIsAlwaysWholeAndTheLinkStays) {
  DataFolder folder;
  const fs::path synced = folder / "synced";
  fs::create_directory(synced);
  fs::rename(folder / "mira.dat", synced / "ranking.dat");
  fs::create_symlink("synced/ranking.dat", folder / "mira.dat");
  const std::string first = KillSavesAndCheckEachTime(folder.Path(), synced / "ranking.dat");
  EXPECT_EQ(fs::read_symlink(folder / "mira.dat"), "synced/ranking.dat");
  EXPECT_EQ(ReadFile(synced / "ranking.dat"), first);
  EXPECT_EQ(NamesIn(folder.Path()),
            (std::set<std::string>{"NUM1TO9.PAT", "NYAN.PAT", "mira.dat", "synced"}));
  EXPECT_EQ(NamesIn(synced), (std::set<std::string>{"ranking.dat"}));
}

// mira.dat with a second hard link (a copy kept elsewhere on the same disk): the file is written
// in place, so a kill can tear it, and the program then reads the save's journal beside
// mira.dat. The program always reads one whole ranking, the names stay one file, and the next
// save that runs to its end mends the file for every name and removes the journal.
TEST(KillDuringSave, WithAHardLinkTheProgramAlwaysReadsWholeAndTheNamesStayOneFile) {
  DataFolder folder;
  const fs::path kept = folder / "kept";
  fs::create_directory(kept);
  fs::create_hard_link(folder / "mira.dat", kept / "ranking.dat");
  const std::string first =
      KillSavesAndCheckEachTime(folder.Path(), folder / "mira.dat", ReadAsTheProgramDoes);
  EXPECT_EQ(ReadFile(kept / "ranking.dat"), first);
  EXPECT_TRUE(fs::equivalent(folder / "mira.dat", kept / "ranking.dat"));
  EXPECT_EQ(fs::hard_link_count(folder / "mira.dat"), 2u);
  EXPECT_EQ(NamesIn(folder.Path()),
            (std::set<std::string>{"NUM1TO9.PAT", "NYAN.PAT", "mira.dat", "kept"}));
}

// What a reader of our settings file finds: none when there is no file.
std::optional<std::string> ReadIfThere(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Our settings file, saved by runs killed at random moments and then by two runs racing each
// other: a reader always finds it there and whole, the one content or the other, never empty or
// torn, and no temporary file piles up beside it.
TEST(KillDuringSave, TheSettingsFileIsNeverMissingEmptyOrTornForAReader) {
  DataFolder folder;
  const fs::path file = folder / "config" / "mira" / "settings";
  EXPECT_EQ(Wait(StartSavingSettings(file, "1")), 0);
  const std::optional<std::string> first = ReadIfThere(file);
  EXPECT_EQ(Wait(StartSavingSettings(file, "2")), 0);
  const std::optional<std::string> second = ReadIfThere(file);
  ASSERT_TRUE(first && second);
  ASSERT_NE(*first, *second);
  int missing = 0, empty = 0, torn = 0;
  std::set<std::string> seen;
  auto look = [&] {
    const std::optional<std::string> content = ReadIfThere(file);
    if (!content) {
      ++missing;
    } else if (content->empty()) {
      ++empty;
    } else if (*content != *first && *content != *second) {
      ++torn;
    } else {
      seen.insert(*content);
    }
  };

  std::mt19937 random(20270103);
  std::uniform_int_distribution<long> delayMicros(0, 20000);
  constexpr int kills = 200;
  for (int kill = 0; kill < kills; ++kill) {
    const pid_t child = StartSavingSettings(file);
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    ::kill(child, SIGKILL);
    Wait(child);
    look();
  }

  constexpr int reads = 3000;
  const fs::path said = folder / "racers-said.txt";
  const pid_t racers[] = {StartSavingSettings(file, nullptr, said),
                          StartSavingSettings(file, nullptr, said)};
  for (int read = 0; read < reads; ++read) look();
  for (pid_t racer : racers) {
    ::kill(racer, SIGKILL);
    Wait(racer);
  }
  const std::string complaints = ReadFile(said);
  std::cout << kills << " kills, then " << reads << " reads beside two racing runs: " << missing
            << " missing, " << empty << " empty, " << torn << " torn; the racers failed "
            << std::count(complaints.begin(), complaints.end(), '\n') << " saves\n";
  EXPECT_EQ(complaints, "");
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(empty, 0);
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(seen.size(), 2u);

  // A save that changes nothing writes nothing: the second of these two writes whatever the
  // racers left.
  EXPECT_EQ(Wait(StartSavingSettings(file, "2")), 0);
  EXPECT_EQ(Wait(StartSavingSettings(file, "1")), 0);
  EXPECT_EQ(ReadIfThere(file), first);
  EXPECT_EQ(NamesIn(file.parent_path()), (std::set<std::string>{"settings"}));
}

// A hard-linked mira.dat whose save was killed after its journal was made, and a backup then
// copied over mira.dat by the player: the program reads the backup, not the journal's older
// content, and the next save writes over the backup, not the journal.
TEST(KillDuringSave, WithAHardLinkABackupPutBackAfterACutSaveIsReadAsItIs) {
  DataFolder folder;
  const fs::path kept = folder / "kept";
  fs::create_directory(kept);
  fs::create_hard_link(folder / "mira.dat", kept / "ranking.dat");
  const auto started = std::chrono::steady_clock::now();
  SavedOnce(folder.Path(), "1");
  const long startAndSave = std::chrono::duration_cast<std::chrono::microseconds>(
                                std::chrono::steady_clock::now() - started)
                                .count();
  const fs::path journal = folder / ".mira.dat.links";
  std::mt19937 random(20270104);
  std::uniform_int_distribution<long> delayMicros(startAndSave / 2, 4 * startAndSave);
  int kills = 0;
  while (!fs::exists(journal) && kills < 1000) {
    const pid_t child = StartSaving(folder.Path());
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    ::kill(child, SIGKILL);
    Wait(child);
    ++kills;
  }
  ASSERT_TRUE(fs::exists(journal)) << kills << " kills left no journal";
  std::cout << kills << " kill(s) until one left its journal\n";

  const std::string backup = " 1000 \r\n 9 \r\n 2 \r\n 0 \r\nbackup\r\n 990\r\n";
  std::ofstream(folder / "mira.dat", std::ios::binary) << backup;  // as cp does: the same file
  EXPECT_EQ(ReadAsTheProgramDoes(folder / "mira.dat"), backup);
  EXPECT_FALSE(fs::exists(journal));
  const std::string second = SavedOnce(folder.Path(), "2");
  EXPECT_NE(second, backup);
  EXPECT_EQ(ReadFile(kept / "ranking.dat"), second);
  EXPECT_TRUE(fs::equivalent(folder / "mira.dat", kept / "ranking.dat"));
}

// A first run killed at random moments while it fills the per-user folder: the folder is either
// not there (the next run makes it) or there with the whole delivered mira.dat, never there
// without it or with a short one; nothing half made piles up beside it.
TEST(KillDuringSave, AFirstFillIsThereWholeOrNotAtAll) {
  DataFolder folder;
  const fs::path& delivered = folder.Path();
  const std::string deliveredRanking = ReadFile(delivered / "mira.dat");
  const fs::path home = folder / "home";
  const fs::path user = home / ".local" / "share" / "mira";
  auto startFilling = [&] {
    const pid_t child = fork();
    if (child == 0) {
      execl(SAVE_FOREVER_EXE, SAVE_FOREVER_EXE, "--fill", home.c_str(), delivered.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    return child;
  };
  const auto started = std::chrono::steady_clock::now();
  fs::create_directory(home);
  EXPECT_EQ(Wait(startFilling()), 0);
  const long startAndFill = std::chrono::duration_cast<std::chrono::microseconds>(
                                std::chrono::steady_clock::now() - started)
                                .count();
  EXPECT_EQ(ReadFile(user / "mira.dat"), deliveredRanking);

  std::mt19937 random(20270105);
  std::uniform_int_distribution<long> delayMicros(0, 2 * startAndFill);
  constexpr int kills = 200;
  int made = 0, notMade = 0, broken = 0;
  for (int kill = 0; kill < kills; ++kill) {
    fs::remove_all(home);
    fs::create_directory(home);
    const pid_t child = startFilling();
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    ::kill(child, SIGKILL);
    Wait(child);
    if (!fs::exists(user)) {
      ++notMade;
    } else if (NamesIn(user) == std::set<std::string>{"mira.dat"} &&
               ReadFile(user / "mira.dat") == deliveredRanking) {
      ++made;
    } else {
      ++broken;
    }
  }
  std::cout << kills << " kills of a first fill: " << made << " made whole, " << notMade
            << " not made, " << broken << " made broken\n";
  EXPECT_EQ(broken, 0);
  EXPECT_EQ(Wait(startFilling()), 0);
  EXPECT_EQ(ReadFile(user / "mira.dat"), deliveredRanking);
}

}  // namespace
