// Start-up through the real program: the title bar, the work area, the console message, options,
// the data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/scenario/scenario.h"

using namespace scenario;

namespace {

TEST(Startup, TitleBarAndWorkArea) {
  DataFolder folder;
  auto result = RunMira(PassCredits() + "shot menu.png\ntext menu.txt\nend\n", folder.Path());
  ASSERT_EQ(result.status, 0) << result.err;
  Shot shot = ReadShot(folder / "menu.png");
  ASSERT_EQ(shot.width, 640);
  EXPECT_EQ(shot.At(5, 3), PaletteRgb(1));  // the bar in palette colour 1 (&H910)
  EXPECT_EQ(shot.At(639, 15), PaletteRgb(1));
  EXPECT_EQ(shot.At(5, 16), PaletteRgb(11));  // the work area below it in colour 11
  EXPECT_EQ(shot.At(630, 390), PaletteRgb(11));
  auto rows = ReadTextRows(folder / "menu.txt");
  ASSERT_EQ(rows.size(), 26u);
  EXPECT_EQ(TitleText(rows), titleText);
  EXPECT_EQ(TextAt(rows, 1, 60, 18), "(C) 2026 Mira Team");
  for (std::size_t row = 1; row < rows.size(); ++row)
    EXPECT_EQ(TextAt(rows, int(row), 1, 80), rows[row]) << row;
}

TEST(Startup, WithoutAMouseOnlyTheMessageAndAFailingStatus) {
  DataFolder folder;
  auto result = RunMira("wait 100\nshot never.png\nend\n", folder.Path(), {"--no-mouse"});
  EXPECT_NE(result.status, 0);
  EXPECT_EQ(result.out, "マウスドライバを組み込んで下さい。\n");
  EXPECT_FALSE(std::filesystem::exists(folder / "never.png"));  // the display was never touched
}

TEST(Startup, ABadScriptLineEndsWithStatus2NamingTheLine) {
  DataFolder folder;
  auto result = RunMira("wait 10\nkey return\njump 3\nend\n", folder.Path());
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("line 3"), std::string::npos) << result.err;
  auto bad = RunMira("wait ten\n", folder.Path());
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("line 1"), std::string::npos) << bad.err;
}

TEST(Startup, AScriptFromAPipeIsReadAsTheProgramRuns) {
  DataFolder folder;
  const std::string command = "bash -c \"cd '" + folder.Path().string() +
                              "' && '" MIRA_EXE
                              "' --data-dir . --script "
                              "<(printf 'wait 300\\nshot piped.png\\nend\\n')\"";
  EXPECT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(ReadShot(folder / "piped.png").width, 640);
}

TEST(Startup, OptionsVersionAndUnknown) {
  DataFolder folder;
  auto version = RunMira("end\n", folder.Path(), {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, titleText + "\n");
  auto unknown = RunMira("end\n", folder.Path(), {"--colour"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("--colour"), std::string::npos);
  auto help = RunMira("end\n", folder.Path(), {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--data-dir"), std::string::npos);
}

// -h is --help, and the help names the data folder this run would use, here the given one.
TEST(Startup, ShortHelpNamesThisRunsDataFolder) {
  DataFolder folder;
  auto help = RunMira("end\n", folder.Path(), {"-h", "--lang", "en"});
  EXPECT_EQ(help.status, 0) << help.err;
  EXPECT_NE(help.out.find("this run's data folder: " + folder.Path().string() + "\n"),
            std::string::npos)
      << help.out;
  EXPECT_NE(help.out.find("the delivered data:     " MIRA_SOURCE_DIR "/data\n"), std::string::npos)
      << help.out;
}

// A value joined with '=' is the option's value as much as a separate one; every refused command
// line names what it refused and ends with status 2 before the program starts.
TEST(Startup, OptionValuesAndRefusedCommandLines) {
  DataFolder folder;
  auto joined = RunMira("wait 300\ntext never.txt\nend\n", folder.Path(),
                        {"--data-dir=" + (folder / "missing").string()});
  EXPECT_EQ(joined.status, 2);
  EXPECT_NE(joined.err.find("--data-dir '" + (folder / "missing").string() + "' does not exist"),
            std::string::npos)
      << joined.err;
  struct Case {
    std::vector<std::string> arguments;
    std::string said;
  };
  const Case cases[] = {
      {{"--colour"}, "unknown option --colour"}, {{"-x"}, "unknown option -x"},
      {{"--mute=yes"}, "--mute takes no value"}, {{"--script"}, "--script needs FILE"},
      {{"stray"}, "unexpected argument stray"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    auto result = RunMira("wait 300\ntext never.txt\nend\n", folder.Path(), c.arguments);
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("mira: " + c.said), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "never.txt"));
  }
}

// --data-dir naming nothing, a file or a missing folder ends at once, saying what is wrong, and
// leaves nothing behind in the working folder.
TEST(Startup, AnUnusableDataDirIsSaidOnTheTerminal) {
  DataFolder folder;
  std::filesystem::remove(folder / "NYAN.PAT");
  struct Case {
    std::string given, problem;
  };
  const Case cases[] = {
      {"", "--data-dir '' names no folder"},
      {(folder / "mira.dat").string(), "is not a folder"},
      {(folder / "missing").string(), "does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    auto result =
        RunMira("wait 300\ntext never.txt\nend\n", folder.Path(), {"--data-dir", c.given});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find(c.problem), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "never.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder / "NYAN.PAT"));
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
  }
}

// Without --data-dir: the first start makes the per-user folder with the delivered ranking only
// (the pictures come from the delivered data). Later, a "mira.dat" deleted there is not copied
// back: the start stops at the not-found dialog, and a retry reads a file put back.
TEST(Startup, ThePlayersFolderIsMadeOnceAndAMissingMiraDatThereStopsAtTheDialog) {
  namespace fs = std::filesystem;
  DataFolder folder;  // the working folder, without data files
  for (const char* name : {"mira.dat", "NUM1TO9.PAT", "NYAN.PAT"}) fs::remove(folder / name);
  const fs::path home = folder / "home", user = home / ".local/share/mira";
  fs::create_directory(home);
  const std::string delivered = ReadFile(fs::path(MIRA_SOURCE_DIR) / "data/mira.dat");
  // The first start's line on the terminal names both folders the player's things are kept in.
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  const std::string givenConfigHome = configHome != nullptr ? configHome : "";
  setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
  const std::string firstStart = "made the per-user folder " + user.string() +
                                 " for the rankings and the rules (mira.dat); the window, the "
                                 "beep and the language are kept in " +
                                 (folder / "config/mira/settings").string() + "\n";
  {
    LiveSession mira(folder.Path(), LiveSession::WithHome{home});
    EXPECT_EQ(MenuHeading(mira.TextAfter(PassCredits())), menuHeading);
    EXPECT_EQ(mira.End(), 0);
  }
  EXPECT_NE(ReadFile(folder / "stderr.txt").find(firstStart), std::string::npos)
      << ReadFile(folder / "stderr.txt");
  EXPECT_EQ(ReadFile(user / "mira.dat"), delivered);
  EXPECT_EQ(std::distance(fs::directory_iterator(user), {}), 1);

  fs::remove(user / "mira.dat");
  LiveSession mira(folder.Path(), LiveSession::WithHome{home});
  EXPECT_EQ(DialogHeading(mira.TextAfter("wait 300\nkey space\nwait 300\n")), notFoundHeading);
  EXPECT_EQ(DialogHeading(mira.TextAfter(ClickBox(BoxButton::first) + "wait 300\n")),
            notFoundHeading);
  std::ofstream(user / "mira.dat", std::ios::binary) << delivered;
  EXPECT_EQ(MenuHeading(mira.TextAfter(ClickBox(BoxButton::first) + "wait 500\n")), menuHeading);
  EXPECT_EQ(mira.End(), 0);
  EXPECT_EQ(ReadFile(folder / "stderr.txt").find("made the per-user folder"), std::string::npos);
  if (configHome != nullptr)
    setenv("XDG_CONFIG_HOME", givenConfigHome.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(std::distance(fs::directory_iterator(user), {}), 1);  // no picture file appeared
  for (const char* name : {"mira.dat", "NUM1TO9.PAT", "NYAN.PAT"})
    EXPECT_FALSE(fs::exists(folder / name)) << name;
}

// Started from inside the source tree's data/, the delivered data of this build, the game takes
// the per-user folder as its data folder: the rules screen saves there, and the delivered
// mira.dat stays whole. The script and everything the run writes on purpose live elsewhere.
TEST(Startup, TheDeliveredFolderAsWorkingFolderIsNeverWritten) {
  namespace fs = std::filesystem;
  const fs::path delivered = fs::path(MIRA_SOURCE_DIR) / "data";
  const std::string before = ReadFile(delivered / "mira.dat");
  DataFolder scratch;
  const fs::path home = scratch / "home", script = scratch / "rules.script";
  fs::create_directory(home);
  std::ofstream(script) << PassCredits() << ClickMenu(MenuItem::rules) << Wait(100)
                        << Click(480, 120) << LeaveRules() << "text "
                        << (scratch / "menu.txt").string() << "\nend\n";
  const std::string command = "cd '" + delivered.string() + "' && env -u XDG_DATA_HOME HOME='" +
                              home.string() + "' timeout -k 5 60 '" MIRA_EXE "' --script '" +
                              script.string() + "' 2>'" + (scratch / "stderr.txt").string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << ReadFile(scratch / "stderr.txt");
  EXPECT_EQ(MenuHeading(ReadTextRows(scratch / "menu.txt")), menuHeading);
  const std::string after = ReadFile(delivered / "mira.dat");
  if (after != before) std::ofstream(delivered / "mira.dat", std::ios::binary) << before;
  EXPECT_EQ(after, before);
  const std::string saved = ReadFile(home / ".local/share/mira/mira.dat");
  EXPECT_FALSE(saved.empty());
  EXPECT_NE(saved, before);  // the change of the rules screen was saved here
}

}  // namespace
