// The headless back end over the session script named by --script: the script's kind, its check.
#include "entry/script_backend.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "device/backends/headless.h"
#include "device/backends/replay.h"
#include "device/data_files.h"
#include "device/file_saving.h"
#include "screen_kit/messages.h"
#include "shell/shell.h"

namespace {

// What the script is, found without reading it (opening a FIFO by name waits for its writer).
enum class ScriptKind { regular, pipe, refused };

ScriptKind KindOfScript(const std::string& name) {
  const bool standardInput = name == "-";
  const std::string shown = standardInput ? "on standard input" : name;
  struct stat status {};
  if ((standardInput ? ::fstat(STDIN_FILENO, &status) : ::stat(name.c_str(), &status)) != 0) {
    std::fprintf(stderr, "mira: cannot read the script %s: %s\n", shown.c_str(),
                 std::strerror(errno));
    return ScriptKind::refused;
  }
  if (S_ISREG(status.st_mode)) return ScriptKind::regular;
  // A terminal on standard input is someone typing the script.
  if (S_ISFIFO(status.st_mode) || (standardInput && ::isatty(STDIN_FILENO) != 0))
    return ScriptKind::pipe;
  // A folder reads as nothing and a device such as /dev/zero as one endless line.
  std::fprintf(stderr, "mira: the script %s is %s, not a file or a pipe\n", shown.c_str(),
               S_ISDIR(status.st_mode) ? "a folder" : "a device or socket");
  return ScriptKind::refused;
}

// The script file a run reads, open for as long as the back end over it lives: the whole run.
std::ifstream file;

// Whether the regular file open in `file` is a recording; the file is read from its start after.
bool IsRecording() {
  std::string first;
  std::getline(file, first);
  file.clear();
  file.seekg(0);
  return device::recording::IsRecordingStart(first);
}

}  // namespace

std::unique_ptr<device::ReplayBackend> MakeReplayBackend(std::istream& in, const Options& options) {
  device::recording::Recording recording;
  try {
    recording = device::recording::ReadRecording(
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  } catch (const device::recording::BadRecordingLine& bad) {
    std::fprintf(stderr, "mira: %s\n", bad.what());
    return nullptr;
  }
  const device::recording::Opening& opening = recording.opening;
  const std::optional<Language> language = LanguageNamed(opening.language);
  if (!language || (options.lang && *options.lang != opening.language)) {
    std::fprintf(stderr,
                 "mira: the recording was made in the language '%s'; replay it in that one\n",
                 opening.language.c_str());
    return nullptr;
  }
  if (!options.dataDir) {
    std::fprintf(stderr,
                 "mira: a recording replays into a data folder of its own: give --data-dir DIR "
                 "(its %s becomes the recorded one)\n",
                 std::string(dataFileName).c_str());
    return nullptr;
  }
  const std::filesystem::path dataFile = std::filesystem::path(*options.dataDir) / dataFileName;
  std::error_code ignored;
  const int error = opening.dataFile ? device::SaveWholeFile(dataFile, *opening.dataFile,
                                                             opening.dataFile->size())
                                     : (std::filesystem::remove(dataFile, ignored), 0);
  if (error != 0) {
    std::fprintf(stderr, "mira: cannot put the recorded %s in %s: %s\n",
                 std::string(dataFileName).c_str(), options.dataDir->c_str(), std::strerror(error));
    return nullptr;
  }
  SetLanguage(*language);
  return std::make_unique<device::ReplayBackend>(std::move(recording), TitleAndVersion());
}

std::unique_ptr<device::Backend> MakeScriptBackend(const Options& options) {
  const ScriptKind kind = KindOfScript(*options.script);
  if (kind == ScriptKind::refused) return nullptr;
  if (*options.script == "-")
    return std::make_unique<device::HeadlessBackend>(std::cin, !options.noMouse);
  file.open(*options.script, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "mira: cannot read the script %s\n", options.script->c_str());
    return nullptr;
  }
  if (kind == ScriptKind::regular) {
    if (IsRecording()) return MakeReplayBackend(file, options);
    try {
      device::CheckScript(file);
    } catch (const device::BadScriptLine& bad) {
      std::fprintf(stderr, "mira: %s\n", bad.what());
      return nullptr;
    }
    file.clear();
    file.seekg(0);
  }
  return std::make_unique<device::HeadlessBackend>(file, !options.noMouse);
}
