// Program entry: the command line, the choice of back end and data folder, and the main line.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#ifdef MIRA_WEB
#include "device/backends/web.h"
#else
#include "device/backends/headless.h"
#endif
#include "device/data_files.h"
#include "device/data_folder.h"
#include "device/failure.h"
#include "device/files.h"
#include "device/pictures.h"
#include "device/screen.h"
#include "screen_kit/palette.h"
#include "shell/shell.h"
#ifdef MIRA_HAVE_DESKTOP
#include "device/backends/desktop.h"
#endif

namespace {

struct Options {
  bool help = false, version = false, noMouse = false, fullscreen = false, mute = false;
  std::optional<std::string> dataDir, script;
};

// The one table of options; --help is printed from it.
struct OptionSpec {
  const char* name;
  const char* argument;  // nullptr when the option takes none
  const char* help;
  void (*apply)(Options&, const char*);
};

const OptionSpec optionTable[] = {
    {"--help", nullptr, "show this help and end", [](Options& o, const char*) { o.help = true; }},
    {"--version", nullptr, "show the program's name and version and end", [](Options& o, const char*) { o.version = true; }},
    {"--data-dir", "DIR", "keep mira.dat and the pictures in DIR", [](Options& o, const char* a) { o.dataDir = a; }},
    {"--script", "FILE", "run headless, driven by a session script (- for standard input)", [](Options& o, const char* a) { o.script = a; }},
    {"--no-mouse", nullptr, "run as if no mouse driver were installed", [](Options& o, const char*) { o.noMouse = true; }},
    {"--fullscreen", nullptr, "start in fullscreen (F11 or Alt+Enter toggles)", [](Options& o, const char*) { o.fullscreen = true; }},
    {"--mute", nullptr, "silence the beep", [](Options& o, const char*) { o.mute = true; }},
};

void PrintHelp() {
  std::printf("usage: mira [OPTION]...\nThe children's arithmetic game ミラのすうじばこ.\n\n");
  for (const OptionSpec& option : optionTable) {
    std::string left = std::string(option.name) + (option.argument != nullptr ? std::string(" ") + option.argument : "");
    std::printf("  %-18s %s\n", left.c_str(), option.help);
  }
  std::printf("\nKeys: arrows move the block, Return drops it, Space holds it, Esc ends the game;\n"
              "the STOP key is Pause/Break or Ctrl+C. F11 toggles fullscreen, F10 saves a screenshot,\n"
              "F9 turns the beep off and on. A game controller: d-pad or stick the arrows, A Return,\n"
              "B Esc, X and Y Space, Start the STOP key. Fullscreen, the window and F9 are kept in\n"
              "$XDG_CONFIG_HOME/mira/settings; --fullscreen and --mute hold for one run.\n");
}

std::optional<Options> ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const OptionSpec* match = nullptr;
    for (const OptionSpec& option : optionTable)
      if (std::strcmp(argv[i], option.name) == 0) match = &option;
    if (match == nullptr) {
      std::fprintf(stderr, "mira: unknown option %s (see mira --help)\n", argv[i]);
      return std::nullopt;
    }
    const char* argument = nullptr;
    if (match->argument != nullptr) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "mira: %s needs %s\n", match->name, match->argument);
        return std::nullopt;
      }
      argument = argv[++i];
    }
    match->apply(options, argument);
  }
  return options;
}

#ifndef MIRA_WEB
// What the script is, found without reading it (opening a FIFO by name waits for its writer).
enum class ScriptKind { regular, pipe, refused };

ScriptKind KindOfScript(const std::string& name) {
  const bool standardInput = name == "-";
  const std::string shown = standardInput ? "on standard input" : name;
  struct stat status {};
  if ((standardInput ? ::fstat(STDIN_FILENO, &status) : ::stat(name.c_str(), &status)) != 0) {
    std::fprintf(stderr, "mira: cannot read the script %s: %s\n", shown.c_str(), std::strerror(errno));
    return ScriptKind::refused;
  }
  if (S_ISREG(status.st_mode)) return ScriptKind::regular;
  // A terminal on standard input is someone typing the script.
  if (S_ISFIFO(status.st_mode) || (standardInput && ::isatty(STDIN_FILENO) != 0)) return ScriptKind::pipe;
  // A folder reads as nothing and a device such as /dev/zero as one endless line.
  std::fprintf(stderr, "mira: the script %s is %s, not a file or a pipe\n", shown.c_str(),
               S_ISDIR(status.st_mode) ? "a folder" : "a device or socket");
  return ScriptKind::refused;
}

// A headless back end over the script. A regular script file is checked whole before the
// start; standard input and pipes are read line by line as the program runs.
std::unique_ptr<device::Backend> MakeHeadless(const Options& options, std::ifstream& file) {
  const ScriptKind kind = KindOfScript(*options.script);
  if (kind == ScriptKind::refused) return nullptr;
  if (*options.script == "-") return std::make_unique<device::HeadlessBackend>(std::cin, !options.noMouse);
  file.open(*options.script, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "mira: cannot read the script %s\n", options.script->c_str());
    return nullptr;
  }
  if (kind == ScriptKind::regular) {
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
#endif

#ifdef MIRA_HAVE_DESKTOP
// The window icon: the cat looking back, from the picture file of the data folder.
void WindowIcon(device::DesktopOptions& desktop) {
  std::ifstream file(device::RecordsFilePath(catPictureFileName), std::ios::binary);
  std::vector<uint8_t> bytes(catSlotBytes * 3);
  file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
  int width = 0, height = 0;
  std::vector<uint8_t> indices;
  if (!DecodeImageBlock(std::span<const uint8_t>(bytes).subspan(catSlotBytes * 2), width, height, indices) || width != height)
    return;
  desktop.iconSize = width;
  for (uint8_t index : indices) desktop.icon.push_back(0xFF000000u | device::RgbOfPaletteCode(programPalette[index]));
}
#endif

}  // namespace

int main(int argc, char** argv) {
  std::optional<Options> options = ParseOptions(argc, argv);
  if (!options) return 2;
  if (options->help) {
    PrintHelp();
    return 0;
  }
  if (options->version) {
    std::printf("%s %s\n", programTitle.data(), programVersion.data());
    return 0;
  }

  std::optional<std::filesystem::path> given;
  if (options->dataDir) {
    if (std::optional<std::string> problem = device::GivenFolderProblem(*options->dataDir)) {
      std::fprintf(stderr, "mira: --data-dir '%s' %s\n", options->dataDir->c_str(), problem->c_str());
      return 2;
    }
    given = *options->dataDir;
  }
  const device::DataFolderChoice dataFolder = device::DataFolderForThisRun(given);
  if (!dataFolder.note.empty()) std::fprintf(stderr, "mira: %s\n", dataFolder.note.c_str());
  device::SetDataDirectory(dataFolder.folder, dataFolder.writable);
  device::SetRecordsFallbackDirectory(dataFolder.pictureFolder);

  std::ifstream scriptFile;
  std::unique_ptr<device::Backend> backend;
#ifdef MIRA_WEB
  backend = device::MakeWebBackend();
#else
  if (options->script) {
    backend = MakeHeadless(*options, scriptFile);
  } else {
#ifdef MIRA_HAVE_DESKTOP
    device::DesktopOptions desktop{options->fullscreen, options->mute, !options->noMouse,
                                   std::string(programTitle) + " " + std::string(programVersion), {}, 0};
    WindowIcon(desktop);
    backend = device::MakeDesktopBackend(desktop);
#else
    std::fprintf(stderr, "mira: this build has no window; run it with --script FILE\n");
#endif
  }
#endif
  if (!backend) return 2;

  device::InstallBackend(backend.get());
  int status = 0;
  try {
    MainLine();
  } catch (const ProgramExit& exit) {
    status = exit.status;
  }
  device::InstallBackend(nullptr);
  return status;
}
