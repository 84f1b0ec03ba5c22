// Tests of the choice of the data folder and the filling of a new per-user folder.
#include "device/data_folder.h"

#include <map>

#include <gtest/gtest.h>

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

  fs::path Choose(std::optional<fs::path> given = std::nullopt) {
    return device::ChooseDataFolder({
        .givenFolder = std::move(given),
        .workingDirectory = PathOf("work"),
        .environment = [this](const std::string& name) -> std::optional<std::string> {
          auto found = environment.find(name);
          if (found == environment.end()) return std::nullopt;
          return found->second;
        },
        .deliveredFolder = PathOf("delivered"),
    });
  }

  std::map<std::string, std::string> environment;
};

TEST_F(DataFolderTest, GivenFolderWinsOverEverything) {
  WriteBytes("work/mira.dat", "here");
  EXPECT_EQ(Choose(PathOf("elsewhere")), PathOf("elsewhere"));
  EXPECT_FALSE(fs::exists(PathOf("home/.local")));  // nothing was created or copied
}

TEST_F(DataFolderTest, WorkingDirectoryWhenItHoldsMiraDat) {
  WriteBytes("work/mira.dat", "here");
  EXPECT_EQ(Choose(), PathOf("work"));
  fs::remove(PathOf("work/mira.dat"));
  fs::create_directory(PathOf("work/mira.dat"));  // a folder of that name does not count
  EXPECT_NE(Choose(), PathOf("work"));
}

TEST_F(DataFolderTest, UserFolderIsCreatedAndGetsOnlyTheMissingFiles) {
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
    fs::create_directories(PathOf(c.expected));
    WriteBytes(c.expected + "/mira.dat", "the player's own");
    EXPECT_EQ(Choose(), PathOf(c.expected));
    EXPECT_EQ(ReadBytes(c.expected + "/mira.dat"), "the player's own");
    EXPECT_EQ(ReadBytes(c.expected + "/NYAN.PAT"), "delivered cat");
    fs::remove_all(PathOf(c.expected));
    EXPECT_EQ(Choose(), PathOf(c.expected));  // created anew, all three delivered files
    EXPECT_EQ(ReadBytes(c.expected + "/mira.dat"), "delivered mira");
    EXPECT_EQ(ReadBytes(c.expected + "/NUM1TO9.PAT"), "delivered digits");
    EXPECT_EQ(std::distance(fs::directory_iterator(PathOf(c.expected)), fs::directory_iterator()), 3);  // no partial copies
    environment.erase("XDG_DATA_HOME");
  }
}

TEST_F(DataFolderTest, DeliveredFolderWhenNoUserFolderCanBeMade) {
  WriteBytes("not-a-folder", "x");
  environment["HOME"] = PathOf("not-a-folder");
  EXPECT_EQ(Choose(), PathOf("delivered"));
  environment.erase("HOME");
  EXPECT_EQ(Choose(), PathOf("delivered"));
}

}  // namespace
