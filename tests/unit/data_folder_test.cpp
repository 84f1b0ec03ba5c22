// Tests of the choice of the data folder, the making of a new per-user folder, and the delivered
// folder that is played from without ever being written.
#include "host/data_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

#include "host/settings_file.h"
#include "temporary_data_folder.h"

namespace {

namespace fs = std::filesystem;

class DataFolderTest : public TemporaryDataFolder {
 protected:
  void SetUp() override {
    TemporaryDataFolder::SetUp();
    for (const char* name : {"work", "delivered", "home"}) fs::create_directory(PathOf(name));
    WriteBytes("delivered/mira.dat", "delivered mira");
    WriteBytes("delivered/NUM1TO9.PAT", "delivered digits");
    WriteBytes("delivered/NYAN.PAT", "delivered cat");
    environment["HOME"] = PathOf("home");
  }

  host::DataFolderChoice Choose(std::optional<fs::path> given = std::nullopt,
                                bool makeUserFolder = true) {
    return host::ChooseDataFolder({
        .givenFolder = std::move(given),
        .workingDirectory = PathOf("work"),
        .environment = [this](const std::string& name) -> std::optional<std::string> {
          auto found = environment.find(name);
          if (found == environment.end()) return std::nullopt;
          return found->second;
        },
        .deliveredFolder = PathOf("delivered"),
        .makeUserFolder = makeUserFolder,
    });
  }

  std::size_t Entries(const std::string& name) const {
    return std::distance(fs::directory_iterator(PathOf(name)), fs::directory_iterator());
  }

  std::map<std::string, std::string> environment;
};

TEST_F(DataFolderTest, GivenFolderWinsOverEverything) {
  WriteBytes("work/mira.dat", "here");
  const host::DataFolderChoice choice = Choose(PathOf("elsewhere"));
  EXPECT_EQ(choice.folder, PathOf("elsewhere"));
  EXPECT_TRUE(choice.writable);
  EXPECT_TRUE(choice.pictureFolder.empty());        // a given folder is a whole data folder
  EXPECT_FALSE(fs::exists(PathOf("home/.local")));  // nothing was created or copied
}

TEST_F(DataFolderTest, WorkingDirectoryWhenItHoldsMiraDat) {
  WriteBytes("work/mira.dat", "here");
  EXPECT_EQ(Choose().folder, PathOf("work"));
  EXPECT_TRUE(Choose().note.empty());
  fs::remove(PathOf("work/mira.dat"));
  fs::create_directory(PathOf("work/mira.dat"));  // a folder of that name does not count
  EXPECT_NE(Choose().folder, PathOf("work"));
}

// What --help tells: the per-user folder a start would make, named but not made.
// The delivered folder, under any name, is never the player's: as working folder it is passed
// over for the per-user folder; given with --data-dir it is played from but not written.
TEST_F(DataFolderTest, TheDeliveredFolderIsNeverThePlayers) {
  fs::create_directory_symlink(PathOf("delivered"), PathOf("work/linked"));
  for (const char* working : {"delivered", "delivered/.", "work/linked", "work/linked/"}) {
    SCOPED_TRACE(working);
    host::DataFolderChoice choice = host::ChooseDataFolder({
        .givenFolder = std::nullopt,
        .workingDirectory = PathOf(working),
        .environment = [this](const std::string& name) -> std::optional<std::string> {
          if (name != "HOME") return std::nullopt;
          return PathOf("home").string();
        },
        .deliveredFolder = PathOf("delivered"),
    });
    EXPECT_EQ(choice.folder, PathOf("home/.local/share/mira"));
    EXPECT_TRUE(choice.writable);
    EXPECT_NE(choice.note.find("delivered data"), std::string::npos) << choice.note;
  }
  EXPECT_EQ(ReadBytes("home/.local/share/mira/mira.dat"), "delivered mira");
  for (const char* given : {"delivered", "work/linked"}) {
    SCOPED_TRACE(given);
    const host::DataFolderChoice choice = Choose(PathOf(given));
    EXPECT_EQ(choice.folder, PathOf(given));
    EXPECT_FALSE(choice.writable);
    EXPECT_NE(choice.note.find("never written"), std::string::npos) << choice.note;
  }
  EXPECT_TRUE(Choose(PathOf("work")).writable);  // another folder is the player's
}

TEST_F(DataFolderTest, AFolderOnlyAskedAboutIsNamedButNotMade) {
  const host::DataFolderChoice choice = Choose(std::nullopt, false);
  EXPECT_EQ(choice.folder, PathOf("home/.local/share/mira"));
  EXPECT_TRUE(choice.writable);
  EXPECT_FALSE(choice.made);
  EXPECT_FALSE(fs::exists(PathOf("home/.local")));
  EXPECT_EQ(Choose().folder, PathOf("home/.local/share/mira"));  // a start makes it
  EXPECT_TRUE(fs::exists(PathOf("home/.local/share/mira/mira.dat")));
}

// A working folder with the pictures but without its "mira.dat" is not used, and the terminal
// is told which folder is used instead and how to keep the working one.
TEST_F(DataFolderTest, AWorkingFolderThatLostItsMiraDatIsNamedOnTheTerminal) {
  EXPECT_TRUE(Choose().note.empty());  // a folder without data files is not worth a word
  WriteBytes("work/NYAN.PAT", "cat");
  const host::DataFolderChoice choice = Choose();
  EXPECT_EQ(choice.folder, PathOf("home/.local/share/mira"));
  EXPECT_NE(choice.note.find("holds no mira.dat"), std::string::npos) << choice.note;
  EXPECT_NE(choice.note.find(PathOf("home/.local/share/mira").string()), std::string::npos)
      << choice.note;
  EXPECT_NE(choice.note.find("--data-dir ."), std::string::npos) << choice.note;
}

// A new per-user folder is made holding only the delivered "mira.dat", its pictures read from
// the delivered folder; made once, so that afterwards it is the player's and never refilled.
TEST_F(DataFolderTest, UserFolderIsMadeOnceWithTheDeliveredRankingThenLeftAlone) {
  struct Case {
    std::optional<std::string> xdgDataHome;
    std::string expected;  // below the test folder
  };
  const Case cases[] = {
      {std::nullopt, "home/.local/share/mira"},
      {PathOf("xdg"), "xdg/mira"},
      {"relative/xdg", "home/.local/share/mira"},  // a relative XDG_DATA_HOME is ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    if (c.xdgDataHome) environment["XDG_DATA_HOME"] = *c.xdgDataHome;
    host::DataFolderChoice choice = Choose();
    EXPECT_EQ(choice.folder, PathOf(c.expected));
    EXPECT_TRUE(choice.writable);
    EXPECT_EQ(choice.pictureFolder, PathOf("delivered"));
    EXPECT_TRUE(choice.made);  // the first run, which the terminal is told of
    EXPECT_EQ(ReadBytes(c.expected + "/mira.dat"), "delivered mira");
    EXPECT_EQ(Entries(c.expected), 1u);
    EXPECT_EQ(Entries(fs::path(c.expected).parent_path()), 1u);  // no half-made folder beside it

    fs::remove(
        PathOf(c.expected + "/mira.dat"));  // the player's folder: a missing file stays missing
    choice = Choose();
    EXPECT_EQ(choice.folder, PathOf(c.expected));
    EXPECT_FALSE(choice.made);
    EXPECT_FALSE(fs::exists(PathOf(c.expected + "/mira.dat")));
    WriteBytes(c.expected + "/mira.dat", "the player's own");
    WriteBytes(c.expected + "/NYAN.PAT", "the player's cat");
    EXPECT_EQ(Choose().folder, PathOf(c.expected));
    EXPECT_EQ(ReadBytes(c.expected + "/mira.dat"), "the player's own");
    EXPECT_EQ(ReadBytes(c.expected + "/NYAN.PAT"), "the player's cat");
    EXPECT_EQ(Entries(c.expected), 2u);
    fs::remove_all(PathOf(c.expected));  // removing the folder resets the ranking
    environment.erase("XDG_DATA_HOME");
  }
}

// Without a usable per-user folder the game plays from the delivered folder, which refuses
// every save with code 70, also to root; the terminal names the folder that could not be used.
TEST_F(DataFolderTest, WithoutAUserFolderTheDeliveredFolderIsPlayedButNeverWritten) {
  WriteBytes("not-a-folder", "x");
  struct Case {
    const char* what;
    std::optional<std::string> home, xdgDataHome;
    std::string named;  // in the note
  };
  const Case cases[] = {
      {"HOME unset", std::nullopt, std::nullopt, "HOME is not set"},
      {"HOME empty", "", std::nullopt, "HOME is not set"},
      {"HOME a file", PathOf("not-a-folder"), std::nullopt,
       PathOf("not-a-folder/.local/share/mira")},
      {"XDG_DATA_HOME unusable", PathOf("home"), PathOf("not-a-folder/xdg"),
       PathOf("not-a-folder/xdg/mira")},
      {"per-user folder a file", PathOf("home"), PathOf("."), PathOf("./mira")},
  };
  WriteBytes("mira", "a file where the folder would be");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    environment.erase("HOME");
    environment.erase("XDG_DATA_HOME");
    if (c.home) environment["HOME"] = *c.home;
    if (c.xdgDataHome) environment["XDG_DATA_HOME"] = *c.xdgDataHome;
    const host::DataFolderChoice choice = Choose();
    EXPECT_EQ(choice.folder, PathOf("delivered"));
    EXPECT_FALSE(choice.writable);
    EXPECT_NE(choice.note.find(c.named), std::string::npos) << choice.note;
    EXPECT_NE(choice.note.find(PathOf("delivered").string()), std::string::npos) << choice.note;
    EXPECT_FALSE(fs::exists(PathOf("home/.local")));

    device::SetDataDirectory(choice.folder, choice.writable);
    EXPECT_THROW(OpenFile("mira.dat", FileMode::writeText), FailureStopped);
    EXPECT_EQ(reported, (std::vector<int16_t>{failure::writeProtected}));
    reported.clear();
    EXPECT_EQ(ReadBytes("delivered/mira.dat"), "delivered mira");
    EXPECT_EQ(Entries("delivered"), 3u);       // no temporary file either
    OpenFile("mira.dat", FileMode::readText);  // reading it is fine
    EXPECT_EQ(ReadField(), "delivered mira");
    CloseFile();
  }
}

// A delivered "mira.dat" that cannot be copied makes no per-user folder at all, so a later
// start, with the data found, still makes it whole.
TEST_F(DataFolderTest, AUserFolderThatCannotBeFilledIsNotMade) {
  fs::remove(PathOf("delivered/mira.dat"));
  host::DataFolderChoice choice = Choose();
  EXPECT_FALSE(choice.writable);
  EXPECT_NE(choice.note.find("cannot make the per-user folder"), std::string::npos) << choice.note;
  EXPECT_EQ(Entries("home/.local/share"), 0u);
  WriteBytes("delivered/mira.dat", "delivered mira");
  EXPECT_TRUE(Choose().writable);
  EXPECT_EQ(ReadBytes("home/.local/share/mira/mira.dat"), "delivered mira");
}

// A mira.dat that a crash left empty (0 bytes) would stop every start at the error dialog with
// nothing said: the terminal names the file and how to mend it. A file with content is no news.
TEST_F(DataFolderTest, AnEmptyRankingFileInThePlayersFolderIsNamedWithItsRemedy) {
  const fs::path user = PathOf("home/.local/share/mira");
  fs::create_directories(user);
  const struct {
    const char* content;
    bool named;
  } cases[] = {{"", true}, {" 1000 \r\n", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named ? "empty" : "whole");
    WriteBytes("home/.local/share/mira/mira.dat", c.content);
    WriteBytes("work/NYAN.PAT", "cat");  // the working folder's own note must not hide it
    const host::DataFolderChoice choice = Choose();
    EXPECT_EQ(choice.folder, user);
    if (!c.named) {
      EXPECT_EQ(choice.note.find("empty"), std::string::npos) << choice.note;
      continue;
    }
    EXPECT_EQ(choice.note, "the ranking file " + (user / "mira.dat").string() +
                               " is empty (a save cut off by a crash or a power cut); put a " +
                               "backup of it in its place, or start afresh with a copy of the " +
                               "delivered one: cp " + PathOf("delivered/mira.dat").string() + " " +
                               (user / "mira.dat").string());
    EXPECT_EQ(ReadBytes("home/.local/share/mira/mira.dat"), "");  // named, never changed
  }
}

// Run as root with a player's HOME (sudo -E), a first start makes the per-user folder and the
// settings folder the player's, down to each file, so that the player's own later runs save.
TEST_F(DataFolderTest, AFirstRunAsRootWithAPlayersHomeLeavesEverythingThePlayers) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may make files for another user";
  constexpr uid_t player = 65534;
  constexpr gid_t playersGroup = 65533;
  ::chmod(folder.c_str(), 0755);
  ASSERT_EQ(::chown(PathOf("home").c_str(), player, playersGroup), 0);
  const host::DataFolderChoice choice = Choose();
  host::SettingsFile(PathOf("home/.config/mira/settings")).Set({{"sound", "off"}});
  for (const char* made : {"home/.local", "home/.local/share", "home/.local/share/mira",
                           "home/.local/share/mira/mira.dat", "home/.config", "home/.config/mira",
                           "home/.config/mira/settings"}) {
    struct stat status;
    ASSERT_EQ(::stat(PathOf(made).c_str(), &status), 0) << made;
    EXPECT_EQ(status.st_uid, player) << made;
    EXPECT_EQ(status.st_gid, playersGroup) << made;
  }
  // The player's next run saves both files.
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(playersGroup) != 0 || ::setuid(player) != 0) ::_exit(99);
    InstallFailureHandler([](int16_t code) { ::_exit(code); });
    device::SetDataDirectory(choice.folder);
    OpenFile("mira.dat", FileMode::writeText);
    WriteTextLine("the player's");
    CloseFile();
    host::SettingsFile settings(PathOf("home/.config/mira/settings"), true);
    testing::internal::CaptureStderr();
    settings.Set({{"sound", "on"}});
    ::_exit(testing::internal::GetCapturedStderr().empty() ? 0 : 98);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadBytes("home/.local/share/mira/mira.dat"), "the player's\r\n");
  EXPECT_EQ(ReadBytes("home/.config/mira/settings"), "sound=on\n");
}

TEST(GivenFolder, WhatIsWrongWithItIsSaid) {
  char pattern[] = "/tmp/mira-given-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const fs::path folder = pattern;
  std::ofstream(folder / "file") << "x";
  EXPECT_EQ(host::GivenFolderProblem(""), "names no folder");
  EXPECT_EQ(host::GivenFolderProblem(folder / "missing"), "does not exist");
  EXPECT_EQ(host::GivenFolderProblem(folder / "file"), "is not a folder");
  EXPECT_EQ(host::GivenFolderProblem(folder), std::nullopt);
  fs::remove_all(folder);
}

}  // namespace
