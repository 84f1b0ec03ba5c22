// Helpers for scenario tests: data folders, running the program, reading shots and dumps.
#include "tests/scenario/scenario.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "device/screen.h"
#include "host/png_file.h"
#include "screen_kit/palette.h"

namespace scenario {
namespace fs = std::filesystem;

// The programs the scenarios start speak the original's Japanese, whatever the machine's locale:
// the game follows LANGUAGE, LC_ALL, LC_MESSAGES and LANG, which they inherit from here. A test
// that means another language says so on the program's command line.
[[maybe_unused]] const bool originalLocale = [] {
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) ::unsetenv(name);
  return ::setenv("LANG", "C.UTF-8", 1) == 0;
}();

DataFolder::DataFolder() {
  std::random_device random;
  path = fs::temp_directory_path() /
         ("mira-scenario-" + std::to_string(getpid()) + "-" + std::to_string(random()));
  fs::create_directories(path);
  for (const char* name : {"mira.dat", "NUM1TO9.PAT", "NYAN.PAT"}) {
    fs::path delivered = fs::path(MIRA_SOURCE_DIR) / "data" / name;
    if (fs::exists(delivered)) fs::copy_file(delivered, path / name);
  }
}

DataFolder::~DataFolder() {
  std::error_code ignored;
  fs::remove_all(path, ignored);
}

namespace {

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

Result RunMira(const std::string& script, const fs::path& folder,
               const std::vector<std::string>& extra) {
  fs::path scriptFile = folder / "session.script";
  std::ofstream(scriptFile) << script;
  std::string command = "cd " + Quote(folder.string()) + " && " + Quote(MIRA_EXE) + " --script " +
                        Quote(scriptFile.string()) + " --data-dir " + Quote(folder.string());
  for (const auto& argument : extra) command += " " + Quote(argument);
  command += " 2>" + Quote((folder / "stderr.txt").string());
  Result result{};
  FILE* pipe = popen(command.c_str(), "r");
  std::array<char, 4096> buffer;
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
    result.out.append(buffer.data(), n);
  int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.err = ReadFile(folder / "stderr.txt");
  return result;
}

LiveSession::LiveSession(const fs::path& folder, const std::vector<std::string>& extra)
    : folder(folder) {
  std::string command = Quote(MIRA_EXE) + " --script - --data-dir " + Quote(folder.string());
  for (const auto& argument : extra) command += " " + Quote(argument);
  Start(command);
}

LiveSession::LiveSession(const fs::path& folder, const WithHome& withHome) : folder(folder) {
  Start("env -u XDG_DATA_HOME HOME=" + Quote(withHome.home.string()) + " " + Quote(MIRA_EXE) +
        " --script -");
}

void LiveSession::Start(const std::string& program) {
  std::signal(SIGPIPE, SIG_IGN);
  const std::string command = "cd " + Quote(folder.string()) + " && " + program + " >" +
                              Quote((folder / "stdout.txt").string()) + " 2>" +
                              Quote((folder / "stderr.txt").string());
  pipe = popen(command.c_str(), "w");
}

LiveSession::~LiveSession() {
  if (pipe != nullptr) pclose(pipe);
}

bool LiveSession::Run(const std::string& lines) {
  const fs::path marker = folder / ("marker" + std::to_string(++markers) + ".txt");
  fs::remove(marker);  // left by an earlier session in the same folder
  std::fputs((lines + "beeps " + marker.filename().string() + "\n").c_str(), pipe);
  std::fflush(pipe);
  for (int tries = 0; tries < 6000; ++tries) {
    if (fs::exists(marker)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

std::vector<std::string> LiveSession::TextAfter(const std::string& lines) {
  const std::string name = "live" + std::to_string(markers + 1) + ".txt";
  if (!Run(lines + "text " + name + "\n")) return {};
  return ReadTextRows(folder / name);
}

int LiveSession::End(const std::string& lines) {
  std::fputs((lines + "end\n").c_str(), pipe);
  int status = pclose(pipe);
  pipe = nullptr;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Shot ReadShot(const fs::path& file) {
  Shot shot;
  if (!png::Read(file, shot.width, shot.height, shot.rgb)) shot = Shot{};
  return shot;
}

std::vector<std::string> ReadTextRows(const fs::path& file) {
  std::vector<std::string> rows{""};
  std::istringstream in(ReadFile(file));
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  return rows;
}

// Byte offset of a column in a dump row: ASCII and half-width katakana are one column, other
// characters (three-byte UTF-8 below U+FF61..U+FF9F) two.
std::size_t OffsetOfColumn(const std::string& row, int column) {
  std::size_t pos = 0;
  for (int col = 1; col < column && pos < row.size();) {
    auto byte = static_cast<unsigned char>(row[pos]);
    std::size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
    bool halfWidth = length == 3 && byte == 0xEF &&
                     ((static_cast<unsigned char>(row[pos + 1]) == 0xBD &&
                       static_cast<unsigned char>(row[pos + 2]) >= 0xA1) ||
                      static_cast<unsigned char>(row[pos + 1]) == 0xBE);
    col += (length == 1 || halfWidth) ? 1 : 2;
    pos += length;
  }
  return pos;
}

std::string TextAt(const std::vector<std::string>& rows, int row, int column, int columns) {
  if (row < 1 || row >= int(rows.size())) return {};
  const std::string& text = rows[row];
  std::size_t start = OffsetOfColumn(text, column);
  std::size_t end = start + OffsetOfColumn(text.substr(start), columns + 1);
  return text.substr(start, end - start);
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

fs::path GoldenFile(const std::string& name) {
  return fs::path(MIRA_SOURCE_DIR) / "tests" / "scenario" / "golden" / name;
}

bool UpdatingGoldens() { return std::getenv("MIRA_UPDATE_GOLDENS") != nullptr; }

uint32_t PaletteRgb(int index) { return device::RgbOfPaletteCode(programPalette[index]); }

std::string Wait(int millis) { return "wait " + std::to_string(millis) + "\n"; }

std::string Key(std::string_view name) { return "key " + std::string(name) + "\n"; }

std::string Click(int x, int y) {
  return "click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

std::string PassCredits(std::string_view key) { return Wait(300) + Key(key) + Wait(500); }

std::string ClickMenu(MenuItem item) { return Click(300, 130 + 32 * (static_cast<int>(item) - 1)); }

std::string ClickBox(BoxButton button) {
  return Click(300, 184 + 32 * (static_cast<int>(button) - 1));
}

std::string Keys(std::string_view name, int times) {
  std::string keys;
  for (int i = 0; i < times; ++i) keys += Key(name) + Wait(20);
  return keys;
}

std::string KeyMenu(MenuItem item) { return Keys("down", static_cast<int>(item)) + Keys("return"); }

std::string KeyBox(BoxButton button, BoxButton start) {
  const int steps = static_cast<int>(button) - static_cast<int>(start);
  return Keys("down") + Keys(steps < 0 ? "up" : "down", std::abs(steps)) + Keys("return");
}

std::string LeaveRules() { return Click(472, 360) + Wait(100); }

std::string TitleText(const std::vector<std::string>& rows) { return TextAt(rows, 1, 28, 24); }
std::string MenuHeading(const std::vector<std::string>& rows) { return TextAt(rows, 7, 29, 24); }
std::string DialogHeading(const std::vector<std::string>& rows) { return TextAt(rows, 10, 30, 24); }
std::string CreditsPrompt(const std::vector<std::string>& rows) { return TextAt(rows, 19, 30, 26); }

}  // namespace scenario
