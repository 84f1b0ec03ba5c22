// Choosing the language: the locale's variables in their order and their fallbacks, --lang
// remembered by the desktop in our settings file, and that file rewritten whole with its other
// settings kept.
#include "shell/language.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "host/settings_file.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* localeVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG",
                                           "XDG_CONFIG_HOME"};

// Sets the variables a case names and unsets the others; puts them all back afterwards.
class LanguageChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : localeVariables)
      if (const char* value = std::getenv(name)) saved[name] = value;
    fs::create_directories(config);
  }
  void TearDown() override {
    for (const char* name : localeVariables) {
      if (saved.contains(name))
        setenv(name, saved[name].c_str(), 1);
      else
        unsetenv(name);
    }
    fs::remove_all(config);
  }
  static void Use(const std::map<std::string, std::string>& variables) {
    for (const char* name : localeVariables) unsetenv(name);
    for (const auto& [name, value] : variables) setenv(name.c_str(), value.c_str(), 1);
  }
  std::map<std::string, std::string> saved;
  const fs::path config =
      fs::temp_directory_path() / ("mira_language_test." + std::to_string(getpid()));
};

// Against a list of its own, so that the cases hold whatever languages po/ has.
TEST_F(LanguageChoice, TheLocaleFindsItsLanguageOrItsFallback) {
  constexpr std::string_view codes[] = {"ja", "en", "de", "fr", "pt", "zh_CN"};
  const struct {
    std::map<std::string, std::string> variables;
    std::string_view expected;
  } cases[] = {
      {{}, "ja"},
      {{{"LANG", "C"}}, "ja"},
      {{{"LANG", "POSIX"}}, "ja"},
      {{{"LANG", "C.UTF-8"}}, "ja"},
      {{{"LANG", "ja_JP.UTF-8"}}, "ja"},
      {{{"LANG", "en_US.UTF-8"}}, "en"},
      {{{"LANG", "de_DE.UTF-8"}}, "de"},
      {{{"LANG", "fr_CA.UTF-8"}}, "fr"},
      {{{"LANG", "de_AT@euro"}}, "de"},
      {{{"LANG", "sv_SE.UTF-8"}}, "en"},
      {{{"LANG", "zh_CN.UTF-8"}}, "zh_CN"},
      {{{"LANG", "zh_SG.UTF-8"}}, "zh_CN"},
      {{{"LANG", "zh_TW.UTF-8"}}, "en"},
      {{{"LANGUAGE", "zh_Hans"}, {"LANG", "en_US.UTF-8"}}, "zh_CN"},
      {{{"LANGUAGE", "pt_BR:pt"}, {"LANG", "pt_BR.UTF-8"}}, "pt"},
      {{{"LANGUAGE", "sv:de:en"}, {"LANG", "sv_SE.UTF-8"}}, "de"},
      {{{"LANGUAGE", "sv"}, {"LANG", "ja_JP.UTF-8"}}, "ja"},
      {{{"LANG", "ja_JP.UTF-8"}, {"LC_MESSAGES", "en_GB.UTF-8"}}, "en"},
      {{{"LC_ALL", "ja_JP.UTF-8"}, {"LC_MESSAGES", "en_GB.UTF-8"}}, "ja"},
      {{{"LANGUAGE", "en:ja"}, {"LC_ALL", "ja_JP.UTF-8"}}, "en"},
      {{{"LANGUAGE", "ja:en"}, {"LANG", "en_US.UTF-8"}}, "ja"},
      {{{"LANGUAGE", ""}, {"LC_ALL", ""}, {"LANG", "fr_FR"}}, "fr"},
  };
  for (const auto& c : cases) {
    Use(c.variables);
    std::string shown;
    for (const auto& [name, value] : c.variables) shown += name + "=" + value + " ";
    EXPECT_EQ(LanguageOfLocale(codes), c.expected) << shown;
  }
}

TEST_F(LanguageChoice, LangIsRememberedOnTheDesktopAndBeatsTheLocaleThere) {
  Use({{"XDG_CONFIG_HOME", config.string()}, {"LANG", "ja_JP.UTF-8"}});
  const fs::path settings = config / "mira" / "settings";
  EXPECT_EQ(host::SettingsFilePath(), settings);

  EXPECT_EQ(ChooseLanguage(std::nullopt, true), japanese);  // nothing remembered yet
  EXPECT_FALSE(fs::exists(settings));
  EXPECT_EQ(ChooseLanguage("en", true), LanguageNamed("en"));
  EXPECT_FALSE(fs::exists(settings));  // kept only once the run is on
  RememberLanguage("en");
  EXPECT_EQ(host::SettingsFile(settings).Get("language"), "en");
  EXPECT_EQ(ChooseLanguage(std::nullopt, true), LanguageNamed("en"));
  // A script run neither reads the remembered choice nor changes it.
  EXPECT_EQ(ChooseLanguage(std::nullopt, false), japanese);
  EXPECT_EQ(ChooseLanguage("ja", false), japanese);
  EXPECT_EQ(host::SettingsFile(settings).Get("language"), "en");
  // A name that is no language is refused and leaves the choice.
  EXPECT_EQ(ChooseLanguage("tlh", true), std::nullopt);
  RememberLanguage("tlh");
  EXPECT_EQ(host::SettingsFile(settings).Get("language"), "en");
  // A remembered value that is no language counts for nothing.
  host::SettingsFile(settings).Set({{"language", "xx"}});
  EXPECT_EQ(ChooseLanguage(std::nullopt, true), japanese);
}

TEST_F(LanguageChoice, TheLanguageIsWrittenKeepingTheWindowsSettings) {
  Use({{"XDG_CONFIG_HOME", config.string()}});
  const fs::path settings = config / "mira" / "settings";
  fs::create_directories(settings.parent_path());
  std::ofstream(settings) << "window-width=1280\nlanguage=ja\nfullscreen=1\n";
  RememberLanguage("en");
  std::ifstream in(settings);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
            "fullscreen=1\nlanguage=en\nwindow-width=1280\n");
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(settings.parent_path()))
    files += entry.is_regular_file();
  EXPECT_EQ(files, 1u) << "no temporary file is left";
}

}  // namespace
