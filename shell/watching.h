// A run that shows a recording in the window (--replay, --replay-rank): its own data folder.
#pragma once

#include <filesystem>
#include <optional>

#include "shell/command_line.h"

// A folder of its own for a watched run, removed with everything in it when this goes.
class WatchFolder {
 public:
  explicit WatchFolder(std::filesystem::path folder) : folder(std::move(folder)) {}
  WatchFolder(const WatchFolder&) = delete;
  WatchFolder& operator=(const WatchFolder&) = delete;
  ~WatchFolder();

 private:
  std::filesystem::path folder;
};

// Before the start of a run that watches a recording: --replay-rank N becomes --replay of that
// slot's recording in the player's data folder (--data-dir, or the one the run would use), shown
// from its game's start; then the run's data folder becomes a new temporary one (the watched
// run's saves go there, never to the player's files), which `folder` removes at the end. False,
// after a line on stderr, when the run cannot go on: the options do not go together, N names no
// slot or the slot has no recording, no folder can be made. Other runs: nothing done, true.
bool PrepareWatching(Options& options, std::optional<WatchFolder>& folder);
