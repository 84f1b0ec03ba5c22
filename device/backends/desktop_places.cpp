// The pictures folder, from the XDG variables and the desktop's user-dirs.dirs.
#include "device/backends/desktop_places.h"

#include <cstdlib>
#include <string>

#include "device/file_access.h"
#include "host/settings_file.h"

namespace device {
namespace {

// The file xdg-user-dirs writes is a few hundred bytes.
constexpr std::size_t largestUserDirs = 64 * 1024;

std::filesystem::path Home() {
  const char* home = std::getenv("HOME");
  return home != nullptr && *home != '\0' ? home : ".";
}

// An XDG folder variable counts only when it names an absolute path.
std::optional<std::filesystem::path> FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value != '/') return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::filesystem::path> PicturesFolderIn(std::string_view userDirs,
                                                      const std::filesystem::path& home) {
  constexpr std::string_view prefix = "XDG_PICTURES_DIR=\"";
  std::optional<std::filesystem::path> found;
  while (!userDirs.empty()) {
    const std::size_t end = userDirs.find('\n');
    std::string_view line = userDirs.substr(0, end);
    userDirs = end == std::string_view::npos ? std::string_view{} : userDirs.substr(end + 1);
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) continue;
    line.remove_prefix(start);
    if (!line.starts_with(prefix)) continue;
    line.remove_prefix(prefix.size());
    const std::size_t close = line.find('"');
    if (close == std::string_view::npos) continue;
    std::string_view value = line.substr(0, close);
    // The later of two lines wins, as when the shell reads the file.
    if (value == "$HOME") {
      found = home;
    } else if (value.starts_with("$HOME/")) {
      found = home / std::string(value.substr(6));
    } else if (value.starts_with("/")) {
      found = std::filesystem::path(std::string(value));
    }
  }
  return found;
}

std::filesystem::path PicturesFolder() {
  if (std::optional<std::filesystem::path> folder = FromEnvironment("XDG_PICTURES_DIR"))
    return *folder;
  std::string text;  // none when it cannot be read, or is no file
  if (ReadRegularFile(host::ConfigHome() / "user-dirs.dirs", largestUserDirs, text) != 0)
    text.clear();
  return PicturesFolderIn(text, Home()).value_or(Home() / "Pictures");
}

}  // namespace device
