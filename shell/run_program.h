// Running the program on the back end an entry point gives: the command line, the language, the
// data folder, the main line, the exit status. Every target's main() is this with its own parts.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "device/backend.h"
#include "host/data_folder.h"
#include "screen_kit/messages.h"
#include "shell/command_line.h"

// What a target brings to the run.
struct ProgramTarget {
  // The language of the run; nullopt for a --lang that names none. It writes nothing.
  std::optional<Language> (*language)(const Options&);
  // The folder whose pictures stand in for the ones the chosen data folder lacks; empty for none.
  std::filesystem::path (*pictureFallback)(const host::DataFolderChoice&);
  // The back end of the run; nullptr, after a line on stderr, when it cannot be made.
  std::unique_ptr<device::Backend> (*makeBackend)(const Options&);
  // Keeps the run's choices for the next runs, once the back end is made; nullptr for none.
  void (*keepChoices)(const Options&) = nullptr;
  // Prints --help's answer; nullptr for a target with no terminal to answer on (the page), which
  // takes no notice of --help and --version.
  void (*printHelp)(const std::optional<std::string>& dataDir) = nullptr;
  // Where a run that meets an error keeps its recording so far; nullptr for none. A script run
  // keeps none.
  std::filesystem::path (*lastRunFile)() = nullptr;
};

// The target of a program started from a terminal or a desktop entry, over the back end
// `makeBackend` makes: the language from --lang, else the remembered choice (not in a script run,
// which neither reads nor changes it), else the locale; a --lang value remembered for the next
// runs (not by a script run); the pictures of the folder the data folder's choice names; --help
// and --version answered on the terminal.
ProgramTarget CommandLineTarget(std::unique_ptr<device::Backend> (*makeBackend)(const Options&));

// Runs the program to its end: 0, or the status it ended with; 2 for a wrong command line.
int RunProgram(int argc, char** argv, const ProgramTarget& target);
