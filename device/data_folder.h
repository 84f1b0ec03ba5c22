// Which folder holds the data files: a given one, the working directory, or the user's own.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace device {

struct DataFolderSources {
  std::optional<std::filesystem::path> givenFolder;  // --data-dir
  std::filesystem::path workingDirectory;
  // Looks up an environment variable (XDG_DATA_HOME, HOME); nullopt when it is not set.
  std::function<std::optional<std::string>(const std::string&)> environment;
  std::filesystem::path deliveredFolder;  // the files that come with the program
};

// The given folder if any; else the working directory when it holds "mira.dat"; else the
// per-user folder ($XDG_DATA_HOME/mira, by default ~/.local/share/mira), created when missing
// and given the delivered files it lacks. A per-user folder that cannot be made gives the
// delivered folder itself, so the game still starts (saving then fails with its code).
std::filesystem::path ChooseDataFolder(const DataFolderSources& sources);

// The installed data folder when it holds "mira.dat", else the source tree's data/ folder
// (a program run from its build folder).
std::filesystem::path DeliveredDataFolder();

// ChooseDataFolder with this process's working directory and environment.
std::filesystem::path DataFolderForThisRun(const std::optional<std::filesystem::path>& givenFolder);

}  // namespace device
