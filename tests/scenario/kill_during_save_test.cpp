// A save killed with SIGKILL at random moments leaves mira.dat whole: the old or the new content.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <set>
#include <string>
#include <thread>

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

std::string SavedOnce(const fs::path& folder, const char* which) {
  EXPECT_EQ(Wait(StartSaving(folder, which)), 0);
  return ReadFile(folder / "mira.dat");
}

TEST(KillDuringSave, TheFileIsAlwaysTheWholeOldOrTheWholeNewContent) {
  DataFolder folder;
  const auto started = std::chrono::steady_clock::now();
  const std::string first = SavedOnce(folder.Path(), "1"), second = SavedOnce(folder.Path(), "2");
  ASSERT_NE(first, second);
  // Kills from the start of the program to a few saves into it, however slow this machine is.
  const auto startAndSave = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started) / 2;

  std::mt19937 random(20260101);
  std::uniform_int_distribution<long> delayMicros(0, std::max<long>(20000, 4 * static_cast<long>(startAndSave.count())));
  std::set<std::string> seen;
  constexpr int kills = 250;
  for (int kill = 0; kill < kills; ++kill) {
    const pid_t child = StartSaving(folder.Path());
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    ::kill(child, SIGKILL);
    const int status = Wait(child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving program ended by itself, status " << status;
    const std::string content = ReadFile(folder / "mira.dat");
    ASSERT_TRUE(content == first || content == second) << "after kill " << kill << " mira.dat holds:\n" << content;
    seen.insert(content);
  }
  EXPECT_EQ(seen.size(), 2u);  // the kills fell between saves of both rankings, not all at one place

  // The next save that runs to its end leaves the file alone in the folder: no temporary file
  // of a killed save piles up.
  EXPECT_EQ(SavedOnce(folder.Path(), "1"), first);
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder.Path())) names.insert(entry.path().filename());
  EXPECT_EQ(names, (std::set<std::string>{"NUM1TO9.PAT", "NYAN.PAT", "mira.dat"}));
}

}  // namespace
