// Getting a watched run ready: the ranking slot's recording found, a data folder of its own.
#include "shell/watching.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "device/data_files.h"
#include "device/file_access.h"
#include "device/file_system.h"
#include "game/ranking_recordings.h"
#include "host/data_folder.h"

namespace {

// 64 * 1,048,576 = 67,108,864 bytes, the size limit handed to ReadRegularFile.
constexpr std::size_t largestRecording = 64u << 20;

// --replay-rank N as the ranking shows it: 1 to 5.
std::optional<int> SlotOf(std::string_view written) {
  // The size test comes first, so an empty value never reaches written[0]. Exactly one character
  // is taken: "3" gives 3, while "03", "+3" and "10" give nullopt.
  if (written.size() != 1 || written[0] < '1' || written[0] > char('0' + rankedSlots))
    return std::nullopt;
  return written[0] - '0';
}

// Needs options.replayRank set, since it is dereferenced unchecked. Options change only on
// success, when the slot has become a file path and a start time.
bool FindRankingRecording(Options& options) {
  const std::optional<int> slot = SlotOf(*options.replayRank);
  if (!slot) {
    std::fprintf(stderr, "mira: --replay-rank takes a place of the ranking, 1 to %d, not '%s'\n",
                 rankedSlots, options.replayRank->c_str());
    return false;
  }
  const std::optional<std::filesystem::path> given =
      options.dataDir ? std::optional<std::filesystem::path>(*options.dataDir) : std::nullopt;
  const std::filesystem::path file =
      host::DataFolderForThisRun(given, false).folder / RankingRecordingName(*slot);
  std::string recording;
  if (device::ReadRegularFile(file, largestRecording, recording) != 0) {
    std::fprintf(stderr, "mira: place %d of the ranking has no recording (%s: %s)\n", *slot,
                 file.c_str(), device::file_system::Exists(file) ? "unreadable" : "none");
    return false;
  }
  options.replay = file.string();
  options.replayShownFromMicros = GameStartInRecording(recording);
  return true;
}

// The picture files the player's run would read, copied into the watched run's folder: the
// recording holds only mira.dat.
void CopyPictures(const std::optional<std::string>& dataDir, const std::filesystem::path& to) {
  const std::optional<std::filesystem::path> given =
      dataDir ? std::optional<std::filesystem::path>(*dataDir) : std::nullopt;
  const host::DataFolderChoice player = host::DataFolderForThisRun(given, false);
  for (const std::string_view name : {digitPictureFileName, catPictureFileName}) {
    const std::filesystem::path own = player.folder / name;
    // The player's own picture wins; the fallback folder serves only when that file is absent and
    // a fallback is named.
    const std::filesystem::path from =
        device::file_system::Exists(own) || player.pictureFolder.empty()
            ? own
            : player.pictureFolder / name;
    device::file_system::CopyFileContent(from, to / name);
  }
}

}  // namespace

// Runs on RunProgram's early returns too. There the optional is declared before the back end, so
// the folder goes after it.
WatchFolder::~WatchFolder() { device::file_system::RemoveTree(folder); }

bool PrepareWatching(Options& options, std::optional<WatchFolder>& folder) {
  if (!options.replay && !options.replayRank) return true;
  if ((options.replay && options.replayRank) || options.script || options.record) {
    std::fprintf(stderr,
                 "mira: --replay and --replay-rank go with no --script, no --record and not "
                 "with each other\n");
    return false;
  }
  // Must come before options.dataDir is replaced below: the slot's recording is looked up in the
  // player's folder, not the temporary one.
  if (options.replayRank && !FindRankingRecording(options)) return false;
  const char* tmp = std::getenv("TMPDIR");
  // A TMPDIR that is unset, empty or relative gives way to /tmp. mkdtemp overwrites the six X's in
  // place, so afterwards pattern holds the real folder name.
  std::string pattern =
      std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/mira-replay-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::fprintf(stderr, "mira: cannot make a folder for the replay (%s): %s\n", pattern.c_str(),
                 std::strerror(errno));
    return false;
  }
  // Owned before the copying starts, so an exception there still removes the folder.
  folder.emplace(pattern);
  CopyPictures(options.dataDir, pattern);
  // Set only after CopyPictures has read the player's value; RunProgram then takes this folder as
  // if --data-dir had named it.
  options.dataDir = pattern;
  return true;
}
