// Which folder holds the data files: a given one, the working directory, or the player's own.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace host {

struct DataFolderSources {
  std::optional<std::filesystem::path> givenFolder;  // --data-dir
  std::filesystem::path workingDirectory;
  // Looks up an environment variable (XDG_DATA_HOME, HOME); nullopt when it is not set.
  std::function<std::optional<std::string>(const std::string&)> environment;
  std::filesystem::path deliveredFolder;  // the files that come with the program
  bool makeUserFolder = true;             // false: a missing per-user folder is only named
};

struct DataFolderChoice {
  std::filesystem::path folder;  // where "mira.dat" is read and written
  bool writable = true;          // false for the delivered folder, which is never written
  std::filesystem::path
      pictureFolder;  // where picture files the folder lacks are read; empty for nowhere
  std::string note;   // a line for the terminal about the choice, or empty
  bool made = false;  // the per-user folder was made now: the player's first run
};

// What is wrong with a --data-dir folder ("names no folder", "is not a folder", "does not
// exist"), or nullopt when it is a folder.
std::optional<std::string> GivenFolderProblem(const std::filesystem::path& folder);

// The given folder if any; else the working directory when it holds "mira.dat"; else the
// per-user folder ($XDG_DATA_HOME/mira, by default ~/.local/share/mira). The per-user folder is
// the player's: it is made, holding the delivered "mira.dat", only when it does not exist, and
// its picture files, when it has none of its own, are the delivered ones. Without a per-user
// folder the delivered folder is played from, not writable, and the note names what failed.
DataFolderChoice ChooseDataFolder(const DataFolderSources& sources);

// The files the program comes with: ../share/mira from the executable's folder, wherever the
// prefix is; for a program run from its build folder, the source tree's data/
// (host/delivered_folder.cpp). In the web page, /data (host/delivered_folder_page.cpp).
std::filesystem::path DeliveredDataFolder();

// ChooseDataFolder with this process's working directory and environment; without
// makeUserFolder a missing per-user folder is chosen but not made (what --help tells).
DataFolderChoice DataFolderForThisRun(const std::optional<std::filesystem::path>& givenFolder,
                                      bool makeUserFolder);

}  // namespace host
