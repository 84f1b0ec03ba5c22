// Choosing the data folder, and making a new per-user folder from the delivered "mira.dat".
#include "host/data_folder.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

#include "device/data_files.h"
#include "device/file_saving.h"
#include "device/file_system.h"

namespace host {

namespace file_system = device::file_system;

namespace {

namespace fs = std::filesystem;
using file_system::Examine;
using file_system::FileType;

// The per-user folder, or why there is none.
struct UserFolderPlace {
  std::optional<fs::path> folder;
  std::string whyNone;
};

UserFolderPlace UserFolder(const DataFolderSources& sources) {
  // A relative XDG_DATA_HOME is invalid and ignored, as the XDG base directory rules say.
  if (auto xdg = sources.environment("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute()) {
    return {fs::path(*xdg) / "mira", {}};
  }
  if (auto home = sources.environment("HOME"); home && !home->empty()) {
    return {fs::path(*home) / ".local" / "share" / "mira", {}};
  }
  return {std::nullopt, "no per-user folder, since HOME is not set"};
}

// Makes the per-user folder holding the delivered "mira.dat", all at once: it is filled under a
// hidden name beside it, its file and itself synced, then renamed into place and the folder
// above synced, so that neither an interrupted first run nor a power cut after it leaves a folder
// without its ranking, and a folder that exists is never filled again. Returns what went wrong,
// or empty.
std::string MakeUserFolder(const fs::path& user, const fs::path& delivered) {
  if (int error = file_system::MakeFolders(user.parent_path()); error != 0)
    return std::strerror(error);
  fs::path partial;
  if (int error = file_system::MakeTemporaryFolderBeside(user, partial); error != 0)
    return std::strerror(error);
  std::string problem;
  // The delivered file is copied with the new file's usual mode (the delivered one may be
  // read-only).
  if (file_system::CopyFileContent(delivered / dataFileName, partial / dataFileName) != 0) {
    problem = "the delivered " + std::string(dataFileName) + " in " + delivered.string() +
              " cannot be copied";
  } else if (int error = device::RenameDurably(partial, user); error != 0) {
    if (Examine(user).type != FileType::folder) problem = std::strerror(error);
  }
  file_system::RemoveTree(partial);  // gone after the rename, or left by a run that was faster
  return problem;
}

// Whether two paths name one folder (the same device and inode), whatever their names.
bool SameFolder(const fs::path& one, const fs::path& other) {
  struct stat first {};
  struct stat second {};
  return ::stat(one.c_str(), &first) == 0 && ::stat(other.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// A ranking file that a crash left empty (0 bytes) holds every start at the error dialog; the
// terminal names it and says how to mend it. Empty when the file is not empty.
std::string EmptyRankingNote(const fs::path& user, const fs::path& delivered) {
  const fs::path file = user / dataFileName;
  struct stat status;
  if (::stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size != 0)
    return {};
  return "the ranking file " + file.string() +
         " is empty (a save cut off by a crash or a power cut); put a backup of it in its " +
         "place, or start afresh with a copy of the delivered one: cp " +
         (delivered / dataFileName).string() + " " + file.string();
}

}  // namespace

std::optional<std::string> GivenFolderProblem(const fs::path& folder) {
  if (folder.empty()) return "names no folder";
  const file_system::Examined examined = Examine(folder);
  if (examined.type == FileType::missing) return "does not exist";
  if (examined.type == FileType::unknown) return std::strerror(examined.error);
  if (examined.type != FileType::folder) return "is not a folder";
  return std::nullopt;
}

DataFolderChoice ChooseDataFolder(const DataFolderSources& sources) {
  // The delivered data is played from when asked for, but never written.
  if (sources.givenFolder) {
    if (!SameFolder(*sources.givenFolder, sources.deliveredFolder))
      return {*sources.givenFolder, true, {}, {}};
    return {*sources.givenFolder,
            false,
            {},
            "--data-dir " + sources.givenFolder->string() +
                " is the delivered data, which is never written: nothing is saved"};
  }
  const bool inDelivered = SameFolder(sources.workingDirectory, sources.deliveredFolder);
  if (!inDelivered && Examine(sources.workingDirectory / dataFileName).type == FileType::regular)
    return {sources.workingDirectory, true, {}, {}};
  auto fromDelivered = [&](const std::string& why) {
    return DataFolderChoice{sources.deliveredFolder,
                            false,
                            {},
                            why + "; playing from the delivered data in " +
                                sources.deliveredFolder.string() + ", where nothing is saved"};
  };
  UserFolderPlace place = UserFolder(sources);
  if (!place.folder) return fromDelivered(place.whyNone);
  const fs::path& user = *place.folder;
  const file_system::Examined examined = Examine(user);
  if (examined.type == FileType::missing) {
    const std::string problem =
        sources.makeUserFolder ? MakeUserFolder(user, sources.deliveredFolder) : "";
    if (!problem.empty()) {
      return fromDelivered("cannot make the per-user folder " + user.string() + " (" + problem +
                           ")");
    }
  } else if (examined.type != FileType::folder) {
    return fromDelivered("cannot use the per-user folder " + user.string() + " (" +
                         (examined.error != 0 ? std::strerror(examined.error) : "not a folder") +
                         ")");
  }
  DataFolderChoice choice{user, true, sources.deliveredFolder,
                          EmptyRankingNote(user, sources.deliveredFolder)};
  choice.made = examined.type == FileType::missing && sources.makeUserFolder;
  if (inDelivered) {
    if (choice.note.empty())
      choice.note =
          "the working folder is the delivered data, which is never written; using the "
          "per-user folder " +
          user.string();
    return choice;
  }
  // A working folder that looks like a data folder but lost its "mira.dat" is not used; say so,
  // unless the player's own mira.dat needs the line.
  for (std::string_view name : deliveredDataFiles) {
    if (!choice.note.empty()) break;
    if (name != dataFileName && file_system::Exists(sources.workingDirectory / name)) {
      choice.note = "the working folder holds no " + std::string(dataFileName) +
                    "; using the per-user folder " + user.string() +
                    " (--data-dir . uses the working folder)";
      break;
    }
  }
  return choice;
}

DataFolderChoice DataFolderForThisRun(const std::optional<fs::path>& givenFolder,
                                      bool makeUserFolder) {
  DataFolderSources sources{
      .givenFolder = givenFolder,
      .workingDirectory = ".",
      .environment = [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        if (value == nullptr) return std::nullopt;
        return std::string(value);
      },
      .deliveredFolder = DeliveredDataFolder(),
      .makeUserFolder = makeUserFolder,
  };
  return ChooseDataFolder(sources);
}

}  // namespace host
