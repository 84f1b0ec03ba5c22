// Choosing the data folder and filling a new per-user folder from the delivered files.
#include "device/data_folder.h"

#include <cstdlib>
#include <system_error>

#include "device/data_files.h"

namespace device {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> UserFolder(const DataFolderSources& sources) {
  // A relative XDG_DATA_HOME is invalid and ignored, as the XDG base directory rules say.
  if (auto xdg = sources.environment("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute()) {
    return fs::path(*xdg) / "mira";
  }
  if (auto home = sources.environment("HOME"); home && !home->empty()) {
    return fs::path(*home) / ".local" / "share" / "mira";
  }
  return std::nullopt;
}

// Copies by way of a temporary file, so an interrupted first run never leaves a short file.
void CopyIfMissing(const fs::path& from, const fs::path& to) {
  std::error_code error;
  if (fs::exists(to, error) || !fs::exists(from, error)) return;
  fs::path partial = to.parent_path() / ("." + to.filename().string() + ".copy");
  if (fs::copy_file(from, partial, fs::copy_options::overwrite_existing, error)) fs::rename(partial, to, error);
  if (error) fs::remove(partial, error);
}

}  // namespace

fs::path ChooseDataFolder(const DataFolderSources& sources) {
  if (sources.givenFolder) return *sources.givenFolder;
  std::error_code error;
  if (fs::is_regular_file(sources.workingDirectory / dataFileName, error)) return sources.workingDirectory;
  std::optional<fs::path> user = UserFolder(sources);
  if (!user) return sources.deliveredFolder;
  fs::create_directories(*user, error);
  if (!fs::is_directory(*user, error)) return sources.deliveredFolder;
  for (std::string_view name : deliveredDataFiles) CopyIfMissing(sources.deliveredFolder / name, *user / name);
  return *user;
}

fs::path DeliveredDataFolder() {
  std::error_code error;
  if (fs::is_regular_file(fs::path(MIRA_INSTALLED_DATA_DIR) / dataFileName, error)) return MIRA_INSTALLED_DATA_DIR;
  return MIRA_SOURCE_DATA_DIR;
}

fs::path DataFolderForThisRun(const std::optional<fs::path>& givenFolder) {
  DataFolderSources sources{
      .givenFolder = givenFolder,
      .workingDirectory = ".",
      .environment = [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        if (value == nullptr) return std::nullopt;
        return std::string(value);
      },
      .deliveredFolder = DeliveredDataFolder(),
  };
  return ChooseDataFolder(sources);
}

}  // namespace device
