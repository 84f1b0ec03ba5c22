// The desktop's own settings (window, fullscreen, sound), kept between runs in a small key=value file.
#pragma once

// Only a back end, main() and the tests and tools that drive a back end may see this header.
#if !defined(MIRA_BACKEND_SIDE)
#error "a back-end header: only the back ends and main() include it; the program and the device layer never do"
#endif

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace device {

// One key=value a line; keys of lowercase letters, digits, '-', '_' and '.'. Keys this file does
// not know (another part of the game may keep its own) are written back as they were read.
class SettingsFile {
 public:
  // Reads the file; a missing one is empty. Broken lines, or a file that cannot be read, are
  // ignored with one line on stderr, and the next change writes the file afresh.
  explicit SettingsFile(std::filesystem::path file);

  std::optional<std::string> Get(std::string_view key) const;
  std::optional<int> GetNumber(std::string_view key) const;
  // Sets the values and writes the whole file (a temporary file, synced, renamed over it); a
  // file that cannot be written is said once on stderr, and the values are kept for this run.
  void Set(const std::map<std::string, std::string>& changes);

 private:
  std::filesystem::path file;
  std::map<std::string, std::string, std::less<>> values;
  bool writeFailureSaid = false;
};

}  // namespace device
