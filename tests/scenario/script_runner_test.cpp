// The session-script runner's exit statuses: outputs it cannot write, scripts it refuses, waits too
// long.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/scenario/scenario.h"

using namespace scenario;
namespace fs = std::filesystem;

namespace {

// The full device is reached through a link, so that a writer that removes a file it could not
// write takes the link and never /dev/full itself.
TEST(ScriptRunner, AnOutputNotWrittenWholeEndsTheRunAtOnceWithStatus3NamingLineAndFile) {
  DataFolder folder;
  fs::create_symlink("/dev/full", folder / "full");
  const struct {
    const char* command;
    const char* file;
  } cases[] = {
      {"shot", "full"}, {"text", "full"}, {"beeps", "full"}, {"text", "no/such/folder.txt"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.file);
    auto result =
        RunMira(Wait(300) + c.command + " " + c.file + "\nbeeps after.txt\nend\n", folder.Path());
    EXPECT_EQ(result.status, 3) << result.err;
    EXPECT_NE(result.err.find(std::string("script line 2: cannot write ") + c.file + ": "),
              std::string::npos)
        << result.err;
    EXPECT_FALSE(fs::exists(folder / "after.txt")) << "the run went on";
  }
  EXPECT_TRUE(fs::is_symlink(folder / "full"));
}

// What the terminal is shown of a script, a bad line or a file name, has its control bytes
// escaped: a script cannot clear the screen or retitle the window through the error.
TEST(ScriptRunner, ControlBytesOfTheScriptReachTheTerminalEscaped) {
  DataFolder folder;
  const struct {
    std::string line, said;
    int status;
  } cases[] = {
      {"\x1b[2J\x1b]0;owned\x07", "script line 2: unknown command: \\x1b[2J\\x1b]0;owned\\x07", 2},
      {"shot no/\x1b[31m.png", "script line 2: cannot write no/\\x1b[31m.png: ", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    auto result = RunMira(Wait(300) + c.line + "\nend\n", folder.Path());
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find_first_of("\x1b\x07"), std::string::npos) << result.err;
  }
}

// A pipe given by name is still read: Startup.AScriptFromAPipeIsReadAsTheProgramRuns.
TEST(ScriptRunner, AFolderOrADeviceIsRefusedAsAScriptWithStatus2) {
  DataFolder folder;
  for (const std::string script : {".", "/dev/zero", "/dev/null"}) {
    auto result = RunMira("", folder.Path(), {"--script", script});  // the later --script wins
    EXPECT_EQ(result.status, 2) << script;
    EXPECT_NE(result.err.find("the script " + script + " is a"), std::string::npos) << result.err;
  }
  const std::string cd = "cd '" + folder.Path().string() + "' && ",
                    run = "'" MIRA_EXE "' --data-dir . --script - 2>err.txt";
  EXPECT_EQ(WEXITSTATUS(std::system((cd + run + " </dev/zero").c_str())), 2);
  EXPECT_NE(ReadFile(folder / "err.txt").find("the script on standard input is a device"),
            std::string::npos);
  // Through a pipe a device's endless line is a bad line, found without reading it all.
  EXPECT_EQ(WEXITSTATUS(std::system((cd + "head -c 2000000 /dev/zero | " + run).c_str())), 2);
  EXPECT_NE(ReadFile(folder / "err.txt").find("script line 1: longer than 1000 bytes"),
            std::string::npos);

  auto missing = RunMira("", folder.Path(), {"--script", "missing.script"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("cannot read the script missing.script"), std::string::npos)
      << missing.err;
}

TEST(ScriptRunner, AWaitLongerThanADayIsABadLineAndNothingRuns) {
  DataFolder folder;
  auto result = RunMira("wait 300\nbeeps before.txt\nwait 86400001\nend\n", folder.Path());
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("script line 3: a wait is at most a day"), std::string::npos)
      << result.err;
  EXPECT_FALSE(fs::exists(folder / "before.txt"))
      << "a script file is checked whole before the start";
}

}  // namespace
