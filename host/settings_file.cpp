// Reading our own settings file, and rewriting it whole.
#include "host/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "device/file_access.h"
#include "device/file_saving.h"
#include "device/file_system.h"

namespace host {

namespace file_system = device::file_system;

namespace {

constexpr std::size_t largestFile = 64 * 1024;  // far more than any real settings file

bool IsKey(std::string_view key) {
  if (key.empty()) return false;
  for (char c : key)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.'))
      return false;
  return true;
}

bool IsValue(std::string_view value) {
  for (char c : value)
    if (static_cast<unsigned char>(c) < ' ' || c == '\x7f') return false;
  return true;
}

// The whole file, if it is a regular file no larger than largestFile; none when it cannot be read.
std::optional<std::string> ReadSmallFile(const std::filesystem::path& file) {
  std::string text;
  if (device::ReadRegularFile(file, largestFile, text) != 0) return std::nullopt;
  return text;
}

// The text into the file through the writer of every saved file (its links and owner kept, each
// step on the disk before the next); the reason when it fails. A file too large to be read is
// left as it is, not replaced by the few keys this run knows.
std::optional<std::string> WriteWhole(const std::filesystem::path& file, std::string_view text) {
  struct stat existing;
  if (::stat(file.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) &&
      std::size_t(existing.st_size) > largestFile)
    return "it is larger than " + std::to_string(largestFile / 1024) +
           " KiB, too large to be settings, and is left as it is";
  if (const int error = file_system::MakeFolders(file.parent_path()); error != 0)
    return std::strerror(error);
  if (const int error = device::SaveWholeFile(file, text, largestFile); error != 0)
    return std::strerror(error);
  return std::nullopt;
}

}  // namespace

std::filesystem::path ConfigHome() {
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config == '/')
    return config;
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home != nullptr && *home != '\0' ? home : ".") / ".config";
}

std::filesystem::path SettingsFilePath() { return ConfigHome() / "mira" / "settings"; }

SettingsFile::SettingsFile(std::filesystem::path path, bool quiet) : file(std::move(path)) {
  if (file_system::Examine(file).type == file_system::FileType::missing) return;
  const std::optional<std::string> text = ReadSmallFile(file);
  if (!text) {
    if (!quiet)
      std::fprintf(stderr,
                   "mira: cannot read the settings file %s; starting with the usual settings\n",
                   file.c_str());
    return;
  }
  int line = 0, firstBroken = 0, broken = 0;
  for (std::string_view rest = *text; !rest.empty();) {
    ++line;
    const std::size_t end = rest.find('\n');
    const std::string_view row = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    if (row.empty()) continue;
    const std::size_t equals = row.find('=');
    if (equals == std::string_view::npos || !IsKey(row.substr(0, equals)) ||
        !IsValue(row.substr(equals + 1))) {
      if (broken++ == 0) firstBroken = line;
      continue;
    }
    values.insert_or_assign(std::string(row.substr(0, equals)),
                            std::string(row.substr(equals + 1)));
  }
  if (broken > 0 && !quiet)
    std::fprintf(
        stderr,
        "mira: the settings file %s has %d broken line(s), the first line %d; they are ignored\n",
        file.c_str(), broken, firstBroken);
}

std::optional<std::string> SettingsFile::Get(std::string_view key) const {
  const auto value = values.find(key);
  if (value == values.end()) return std::nullopt;
  return value->second;
}

std::optional<int> SettingsFile::GetNumber(std::string_view key) const {
  const std::optional<std::string> text = Get(key);
  if (!text) return std::nullopt;
  int number = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), number);
  if (error != std::errc{} || end != text->data() + text->size()) return std::nullopt;
  return number;
}

void SettingsFile::Set(const std::map<std::string, std::string>& changes) {
  bool changed = false;
  for (const auto& [key, value] : changes) {
    auto& kept = values[key];
    changed = changed || kept != value;
    kept = value;
  }
  if (!changed) return;
  std::string text;
  for (const auto& [key, value] : values) text.append(key).append("=").append(value).append("\n");
  if (std::optional<std::string> problem = WriteWhole(file, text); problem && !writeFailureSaid) {
    std::fprintf(stderr, "mira: cannot keep the settings in %s: %s\n", file.c_str(),
                 problem->c_str());
    writeFailureSaid = true;
  }
}

}  // namespace host
