// The command line every target shares: its options, the --help text, and reading them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct Options {
  bool help = false, version = false, noMouse = false, fullscreen = false, mute = false;
  std::optional<bool> integerScaling;
  std::optional<std::string> dataDir, script, lang, record, replay, replayRank;
  // Not an option: where the run a watched recording holds is first shown (--replay-rank starts
  // at its game).
  int64_t replayShownFromMicros = 0;
};

// The usage, the keys, and where this run (with --data-dir dataDir, if given) keeps its files.
void PrintHelp(const std::optional<std::string>& dataDir);

// The options of the command line; nullopt, with a line on stderr, for a wrong one.
std::optional<Options> ParseOptions(int argc, char** argv);
