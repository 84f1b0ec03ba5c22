// Our own settings (the window, the sound, the language), kept between runs in a small key=value
// file of their own, never in mira.dat.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// $XDG_CONFIG_HOME when it names an absolute folder, else ~/.config.
std::filesystem::path ConfigHome();
// The settings file: ConfigHome()/mira/settings.
std::filesystem::path SettingsFilePath();

// One key=value a line; keys of lowercase letters, digits, '-', '_' and '.'. Keys this file does
// not know (another part of the game may keep its own) are written back as they were read.
class SettingsFile {
 public:
  // Reads the file; a missing one is empty. Broken lines, or a file that cannot be read, are
  // ignored with one line on stderr (unless `quiet`: another reader says it), and the next change
  // writes the file afresh.
  explicit SettingsFile(std::filesystem::path file, bool quiet = false);

  std::optional<std::string> Get(std::string_view key) const;
  std::optional<int> GetNumber(std::string_view key) const;
  // Sets the values and writes the whole file (device/file_saving.h: a temporary file, synced,
  // renamed over it; its links, owner and mode kept); a file that cannot be written, or one too
  // large to be settings, is said once on stderr, and the values are kept for this run.
  void Set(const std::map<std::string, std::string>& changes);

 private:
  std::filesystem::path file;
  std::map<std::string, std::string, std::less<>> values;
  bool writeFailureSaid = false;
};

}  // namespace host
