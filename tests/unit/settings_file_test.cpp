// Our settings file: kept between runs, broken lines dropped, other keys kept, an unwritable folder
// said once.
#include "host/settings_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/real_faults.h"

namespace {

using host::SettingsFile;

class SettingsFileTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/mira-settings-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder = pattern;
    file = folder / "mira" / "settings";
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  void Write(const std::string& text) const {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  std::string Read() const {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::filesystem::path folder, file;
};

TEST_F(SettingsFileTest, WhatIsSetIsReadOnTheNextRunAndTheFolderIsMade) {
  {
    SettingsFile settings(file);
    EXPECT_FALSE(settings.Get("fullscreen"));
    settings.Set({{"fullscreen", "yes"}, {"window-x", "-40"}});
    settings.Set({{"sound", "off"}});
  }
  EXPECT_EQ(Read(), "fullscreen=yes\nsound=off\nwindow-x=-40\n");
  testing::internal::CaptureStderr();
  SettingsFile again(file);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(again.Get("fullscreen"), "yes");
  EXPECT_EQ(again.Get("sound"), "off");
  EXPECT_EQ(again.GetNumber("window-x"), -40);
  EXPECT_FALSE(again.GetNumber("sound"));
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".new"));
}

// A number is the whole value or nothing: a value that is not wholly a number in range is read
// as if the key were absent, never as the number it starts with.
TEST_F(SettingsFileTest, ANumberIsTheWholeValueOrAbsent) {
  const struct {
    const char* value;
    std::optional<int> number;
  } cases[] = {
      {"2", 2},
      {"-40", -40},
      {"0", 0},
      {"2147483647", 2147483647},
      {"2x", {}},
      {"x2", {}},
      {" 2", {}},
      {"2 ", {}},
      {"+2", {}},
      {"0x10", {}},
      {"2.5", {}},
      {"1e3", {}},
      {"", {}},
      {"-", {}},
      {"--2", {}},
      {"2147483648", {}},
      {"99999999999", {}},
      {"\xef\xbc\x92", {}},  // a full-width 2
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("window-x=") + c.value);
    Write(std::string("window-x=") + c.value + "\n");
    const SettingsFile settings(file, true);
    EXPECT_EQ(settings.Get("window-x"), c.value);
    EXPECT_EQ(settings.GetNumber("window-x"), c.number);
  }
}

TEST_F(SettingsFileTest, BrokenLinesAreIgnoredWithOneLineAndTheNextChangeRewritesTheFile) {
  Write(
      "language=en\nno equals sign\n=empty key\nFullscreen=yes\nsound=o\x01"
      "ff\nwindow-y=12\r\n\nwindow-x=7\n");
  testing::internal::CaptureStderr();
  SettingsFile settings(file);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "mira: the settings file " + file.string() +
                      " has 5 broken line(s), the first line 2; they are ignored\n");
  EXPECT_EQ(settings.Get("window-x"), "7");
  EXPECT_FALSE(settings.Get("sound"));
  EXPECT_FALSE(settings.Get("window-y"));
  EXPECT_FALSE(settings.Get("fullscreen"));
  settings.Set({{"sound", "off"}});
  // Another part's key is kept; the broken lines are gone.
  EXPECT_EQ(Read(), "language=en\nsound=off\nwindow-x=7\n");
}

TEST_F(SettingsFileTest, AFileThatCannotBeReadIsIgnoredWithOneLine) {
  const struct {
    const char* what;
    std::string content;  // empty: a folder where the file should be
  } cases[] = {{"a folder", ""}, {"a file too large to be settings", std::string(100 * 1024, 'x')}};
  for (const auto& c : cases) {
    std::filesystem::remove_all(file);
    if (c.content.empty())
      std::filesystem::create_directories(file);
    else
      Write(c.content);
    testing::internal::CaptureStderr();
    SettingsFile settings(file);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "mira: cannot read the settings file " +
                                                          file.string() +
                                                          "; starting with the usual settings\n")
        << c.what;
    EXPECT_FALSE(settings.Get("x")) << c.what;
  }
}

TEST_F(SettingsFileTest, AnUnwritableFolderIsSaidOnceAndTheValuesHoldForTheRun) {
  if (realfaults::RanInsideUserNamespace()) return;
  std::filesystem::create_directories(file.parent_path());
  realfaults::WriteProtection protection(file.parent_path());
  if (!protection.Done()) GTEST_SKIP() << protection.Why();
  SettingsFile settings(file);
  testing::internal::CaptureStderr();
  settings.Set({{"sound", "off"}});
  settings.Set({{"fullscreen", "yes"}});
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.rfind("mira: cannot keep the settings in " + file.string() + ": ", 0), 0u) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_EQ(settings.Get("sound"), "off");
  EXPECT_EQ(settings.Get("fullscreen"), "yes");
  protection.Release();
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
