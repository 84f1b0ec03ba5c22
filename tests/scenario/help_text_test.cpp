// mira --help and --version in the language the run would have (--lang, the remembered choice, the
// locale); the help names every option and keeps every line within the terminal's 80 columns.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "device/cp932.h"
#include "tests/scenario/scenario.h"

using namespace scenario;

namespace {

struct Help {
  int status;
  std::string out;
};

// `mira` with the environment and the arguments given (no session script: a window's run would
// read the remembered choice).
Help Answer(const std::string& environment, const std::string& arguments) {
  const std::string command = "env -u LANGUAGE -u LC_ALL -u LC_MESSAGES " + environment + " '" +
                              std::string(MIRA_EXE) + "' " + arguments + " 2>&1";
  Help help{};
  FILE* pipe = popen(command.c_str(), "r");
  std::array<char, 4096> buffer;
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
    help.out.append(buffer.data(), n);
  const int status = pclose(pipe);
  help.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return help;
}

TEST(HelpText, InTheRunsLanguage) {
  DataFolder folder;
  const std::filesystem::path remembered = folder / "remembered";
  std::filesystem::create_directories(remembered / "mira");
  std::ofstream(remembered / "mira" / "settings") << "language=en\n";
  const std::string nothingRemembered = "XDG_CONFIG_HOME=" + (folder / "none").string();
  const std::string japanese = "使いかた: mira [オプション]...",
                    english = "usage: mira [OPTION]...";
  struct Case {
    std::string environment, arguments, firstLine;
  };
  const Case cases[] = {
      {"LANG=ja_JP.UTF-8 " + nothingRemembered, "", japanese},
      {"LANG=C " + nothingRemembered, "", japanese},
      {"LANG=en_US.UTF-8 " + nothingRemembered, "", english},
      {"LANG=ja_JP.UTF-8 " + nothingRemembered, "--lang en", english},
      {"LANG=en_US.UTF-8 " + nothingRemembered, "--lang ja", japanese},
      {"LANG=ja_JP.UTF-8 XDG_CONFIG_HOME=" + remembered.string(), "", english},
      // A --lang that names no language: the help of the run without it.
      {"LANG=en_US.UTF-8 " + nothingRemembered, "--lang xx", english},
  };
  for (const Case& c : cases) {
    const Help help = Answer(c.environment, "--help " + c.arguments);
    const std::string what = c.environment + " " + c.arguments;
    EXPECT_EQ(help.status, 0) << what;
    std::istringstream lines(help.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, c.firstLine) << what;
    for (const char* option :
         {"--help", "--version", "--data-dir DIR", "--script FILE", "--no-mouse", "--fullscreen",
          "--mute", "--integer-scaling", "--no-integer-scaling", "--lang"})
      EXPECT_NE(help.out.find(option), std::string::npos) << what << ": no " << option;
    while (std::getline(lines, line))
      EXPECT_LE(cp932::FromUtf8(line).size(), 80u) << what << ": " << line;
  }
}

TEST(HelpText, VersionInTheRunsLanguage) {
  DataFolder folder;
  const std::string japanese = "LANG=ja_JP.UTF-8 XDG_CONFIG_HOME=" + (folder / "none").string();
  EXPECT_EQ(Answer(japanese, "--version").out, "ミラのすうじばこ Ver.2.1\n");
  EXPECT_EQ(Answer(japanese, "--version --lang en").out, "Mira's Numberbox Ver.2.1\n");
}

}  // namespace
