// Running the real program on a session script, and reading what it leaves behind.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace scenario {

// A fresh data folder holding copies of the delivered files; removed afterwards.
class DataFolder {
 public:
  DataFolder();
  ~DataFolder();
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;
  const std::filesystem::path& Path() const { return path; }
  std::filesystem::path operator/(const std::string& name) const { return path / name; }

 private:
  std::filesystem::path path;
};

struct Result {
  int status;
  std::string out, err;
};

// Runs `mira --script <script> --data-dir <folder>` plus any extra arguments, in the folder.
Result RunMira(const std::string& script, const std::filesystem::path& folder, const std::vector<std::string>& extra = {});

// The program on a script fed through a pipe (`--script -`), so that the test can act between
// its lines: look at the files, put a file back, then go on.
class LiveSession {
 public:
  // Extra arguments go after `--script - --data-dir <folder>` (a later --data-dir wins).
  explicit LiveSession(const std::filesystem::path& folder, const std::vector<std::string>& extra = {});
  ~LiveSession();
  LiveSession(const LiveSession&) = delete;
  LiveSession& operator=(const LiveSession&) = delete;

  // Sends the lines and returns once the program has run them all (false if it never does).
  bool Run(const std::string& lines);
  // Runs the lines, then returns the text plane as it is afterwards.
  std::vector<std::string> TextAfter(const std::string& lines = "");
  // Sends the last lines, closes the script and returns the exit status.
  int End(const std::string& lines = "");

 private:
  std::filesystem::path folder;
  FILE* pipe = nullptr;
  int markers = 0;
};

// A 640x400 screenshot written by the `shot` command.
struct Shot {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;
  uint32_t At(int x, int y) const { return rgb[y * width + x]; }
};
Shot ReadShot(const std::filesystem::path& file);

// The text dump of the `text` command: rows 1-25 (index 0 unused).
std::vector<std::string> ReadTextRows(const std::filesystem::path& file);
// The text at (row, column) of a dump, `columns` columns wide (a two-byte character counts 2).
std::string TextAt(const std::vector<std::string>& rows, int row, int column, int columns);

std::string ReadFile(const std::filesystem::path& file);

// The RGB of a palette index of the program's palette.
uint32_t PaletteRgb(int index);

}  // namespace scenario
