// Reading and atomically rewriting our own settings file.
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

// Writes all of text to the descriptor; false with errno set when it cannot.
bool WriteAll(int descriptor, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(descriptor, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The whole file, if it is a regular file no larger than largestFile; none when it cannot be read.
std::optional<std::string> ReadSmallFile(const std::filesystem::path& file) {
  std::string text;
  if (device::ReadRegularFile(file, largestFile, text) != 0) return std::nullopt;
  return text;
}

// The text into the file through a temporary file beside it; the reason when it fails.
std::optional<std::string> WriteAtomically(const std::filesystem::path& file,
                                           std::string_view text) {
  file_system::MakeFolders(file.parent_path());
  const std::filesystem::path temporary = file.string() + ".new";
  const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (descriptor < 0) return std::strerror(errno);
  const bool written = WriteAll(descriptor, text) && ::fsync(descriptor) == 0;
  const int writeError = errno;
  if (::close(descriptor) != 0 || !written) {
    ::unlink(temporary.c_str());
    return std::strerror(written ? errno : writeError);
  }
  if (::rename(temporary.c_str(), file.c_str()) != 0) {
    const int renameError = errno;
    ::unlink(temporary.c_str());
    return std::strerror(renameError);
  }
  // The rename itself reaches the disk with the folder.
  if (const int folder = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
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
  if (std::optional<std::string> problem = WriteAtomically(file, text);
      problem && !writeFailureSaid) {
    std::fprintf(stderr, "mira: cannot keep the settings in %s: %s\n", file.c_str(),
                 problem->c_str());
    writeFailureSaid = true;
  }
}

}  // namespace host
