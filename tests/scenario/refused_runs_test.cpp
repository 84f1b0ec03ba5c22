// Starts the program refuses (the command line, the script, no display) leave the player's
// folders as they were, and a picture file that is no file does not hold the start up.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/scenario/scenario.h"

using namespace scenario;

namespace {

namespace fs = std::filesystem;

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

struct Start {
  int status;  // 124 or more: it was still running after 20 s and was stopped
  std::string err;
};

// The program started as a player starts it: in `working`, with HOME at `home`, no XDG folders
// and no display; stopped if it is still running after 20 s.
Start StartAsAPlayer(const fs::path& working, const fs::path& home,
                     const std::vector<std::string>& arguments) {
  const fs::path err = working / "stderr.txt";
  std::string command = "cd " + Quote(working.string()) +
                        " && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u DISPLAY -u WAYLAND_DISPLAY"
                        " HOME=" +
                        Quote(home.string()) + " timeout -k 5 20 " + Quote(MIRA_EXE);
  for (const std::string& argument : arguments) command += " " + Quote(argument);
  command += " </dev/null >/dev/null 2>" + Quote(err.string());
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128, ReadFile(err)};
}

std::vector<std::string> EverythingIn(const fs::path& folder) {
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    found.push_back(entry.path().string());
  return found;
}

// Status 2 and nothing written: no settings file, no per-user folder, no mira.dat.
TEST(RefusedRuns, WriteNeitherSettingsNorTheDataFolder) {
  DataFolder working;  // without data files: the per-user folder would be the data folder
  for (const char* name : {"mira.dat", "NUM1TO9.PAT", "NYAN.PAT"}) fs::remove(working / name);
  std::ofstream(working / "junk.bin", std::ios::binary) << "\x7f"
                                                           "ELF\x01\x02\x1b[2J";
  fs::create_directory(working / "a-folder");
  const struct {
    const char* what;
    std::vector<std::string> arguments;
  } cases[] = {
      {"a --data-dir that does not exist", {"--lang", "en", "--data-dir", "/nonexistent"}},
      {"a script that is no script", {"--lang", "en", "--script", "junk.bin"}},
      {"a folder as the script", {"--script", "a-folder"}},
      {"a missing script", {"--lang", "en", "--script", "missing.txt"}},
      {"no display", {"--lang", "en"}},
      {"no display, integer scaling asked for", {"--integer-scaling"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path home = working / "home";
    fs::remove_all(home);
    fs::create_directory(home);
    const Start start = StartAsAPlayer(working.Path(), home, c.arguments);
    EXPECT_EQ(start.status, 2) << start.err;
    EXPECT_EQ(EverythingIn(home), std::vector<std::string>{}) << start.err;
  }
}

// The window's icon is read from NYAN.PAT before the window opens: a FIFO there is refused at
// once, and the start goes on (here to say that there is no display).
TEST(RefusedRuns, AFifoNamedNyanPatDoesNotHoldUpTheStart) {
  DataFolder working;
  fs::remove(working / "NYAN.PAT");
  ASSERT_EQ(::mkfifo((working / "NYAN.PAT").c_str(), 0600), 0);
  fs::create_directory(working / "home");
  const Start start = StartAsAPlayer(working.Path(), working / "home", {"--data-dir", "."});
  EXPECT_EQ(start.status, 2) << start.err;
  EXPECT_NE(start.err.find("display"), std::string::npos) << start.err;
}

}  // namespace
