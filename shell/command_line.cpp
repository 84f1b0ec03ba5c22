// Program entry: the command line, the choice of back end and data folder, and the main line.
#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The page reads no script and no icon: C++ streams, whose library is large in a page, stay out of it.
#ifdef MIRA_WEB
#include "device/backends/web.h"
#else
#include <fstream>
#include <iostream>

#include "device/backends/headless.h"
#endif
#include "device/data_files.h"
#include "device/data_folder.h"
#include "device/failure.h"
#include "device/files.h"
#include "device/pictures.h"
#include "device/screen.h"
#include "screen_kit/palette.h"
#include "shell/language.h"
#include "shell/shell.h"
#ifdef MIRA_HAVE_DESKTOP
#include "device/backends/desktop.h"
#endif

namespace {

struct Options {
  bool help = false, version = false, noMouse = false, fullscreen = false, mute = false;
  std::optional<bool> integerScaling;
  std::optional<std::string> dataDir, script, lang;
};

// The one table of options; --help is printed from it and getopt_long's table made from it.
struct OptionSpec {
  const char* name;      // the long name, without "--"
  char shortName;        // 0 when there is none
  const char* argument;  // nullptr when the option takes none
  const char* help;
  void (*apply)(Options&, const char*);
};

const OptionSpec optionTable[] = {
    {"help", 'h', nullptr, "show this help and end", [](Options& o, const char*) { o.help = true; }},
    {"version", 0, nullptr, "show the program's name and version and end", [](Options& o, const char*) { o.version = true; }},
    {"data-dir", 0, "DIR", "keep mira.dat and the pictures in DIR", [](Options& o, const char* a) { o.dataDir = a; }},
    {"script", 0, "FILE", "run headless, driven by a session script (- for standard input)", [](Options& o, const char* a) { o.script = a; }},
    {"no-mouse", 0, nullptr, "run as if no mouse driver were installed", [](Options& o, const char*) { o.noMouse = true; }},
    {"fullscreen", 0, nullptr, "start in fullscreen (F11 or Alt+Enter toggles)", [](Options& o, const char*) { o.fullscreen = true; }},
    {"mute", 0, nullptr, "silence the beep", [](Options& o, const char*) { o.mute = true; }},
    {"integer-scaling", 0, nullptr, "show the screen at whole multiples of 640x400 only (remembered)",
     [](Options& o, const char*) { o.integerScaling = true; }},
    {"no-integer-scaling", 0, nullptr, "as large as fits again, sharp in between (remembered)",
     [](Options& o, const char*) { o.integerScaling = false; }},
    {"lang", 0, "ja|en", "the game in Japanese or English (remembered in the window)", [](Options& o, const char* a) { o.lang = a; }},
};
constexpr int optionCount = int(std::size(optionTable));

// What getopt_long returns for an option: its short name, else a code past every character.
int OptionCode(int index) { return optionTable[index].shortName != 0 ? optionTable[index].shortName : 256 + index; }

const OptionSpec* OptionOfCode(int code) {
  for (int i = 0; i < optionCount; ++i)
    if (OptionCode(i) == code) return &optionTable[i];
  return nullptr;
}

void PrintHelp(const std::optional<std::string>& dataDir) {
  std::printf("usage: mira [OPTION]...\nThe children's arithmetic game ミラのすうじばこ.\n\n");
  std::vector<std::string> lefts;
  int leftWidth = 0;  // the helps start in one column, after the longest option
  for (const OptionSpec& option : optionTable) {
    lefts.push_back((option.shortName != 0 ? std::string("-") + option.shortName + ", " : std::string("    ")) + "--" +
                    option.name + (option.argument != nullptr ? std::string(" ") + option.argument : ""));
    leftWidth = std::max(leftWidth, int(lefts.back().size()));
  }
  for (int i = 0; i < optionCount; ++i) std::printf("  %-*s %s\n", leftWidth, lefts[std::size_t(i)].c_str(), optionTable[i].help);
  std::printf("\nKeys: arrows move the block, Return drops it, Space holds it, Esc ends the game;\n"
              "the STOP key is Pause/Break or Ctrl+C. F11 toggles fullscreen, F10 saves a screenshot,\n"
              "F9 turns the beep off and on. A game controller: d-pad or stick the arrows, A Return,\n"
              "B Esc, X and Y Space, Start the STOP key. Fullscreen, the window, F9 and integer scaling\n"
              "are kept in $XDG_CONFIG_HOME/mira/settings; --fullscreen and --mute hold for one run.\n"
              "In fullscreen or a larger window the screen is as large as fits: a whole multiple of\n"
              "640x400 where one fills 3/4 of the height, else scaled sharply (nearest-neighbour to the\n"
              "next whole multiple, then smoothly down).\n");
  // Where this run would keep its files, found without making the per-user folder.
  const std::optional<std::filesystem::path> given = dataDir ? std::optional<std::filesystem::path>(*dataDir) : std::nullopt;
  const device::DataFolderChoice choice = device::DataFolderForThisRun(given, false);
  std::printf("\nThe rules and the rankings are kept in mira.dat in the data folder: --data-dir DIR if\n"
              "given; else the working folder when it holds mira.dat; else $XDG_DATA_HOME/mira\n"
              "(by default ~/.local/share/mira), made at the first start.\n"
              "  this run's data folder: %s\n  the delivered data:     %s\n",
              choice.folder.c_str(), device::DeliveredDataFolder().c_str());
}

std::optional<Options> ParseOptions(int argc, char** argv) {
  std::vector<option> longOptions;
  std::string shortOptions = ":";  // a missing argument returns ':', told apart from an unknown option
  for (int i = 0; i < optionCount; ++i) {
    const OptionSpec& option = optionTable[i];
    longOptions.push_back({option.name, option.argument != nullptr ? required_argument : no_argument, nullptr, OptionCode(i)});
    if (option.shortName != 0) shortOptions += std::string(1, option.shortName) + (option.argument != nullptr ? ":" : "");
  }
  longOptions.push_back({nullptr, 0, nullptr, 0});
  opterr = 0;  // the messages below name the option as the player wrote it
  Options options;
  for (int code; (code = getopt_long(argc, argv, shortOptions.c_str(), longOptions.data(), nullptr)) != -1;) {
    const char* written = argv[optind - 1];
    if (code == ':') {
      const OptionSpec* option = OptionOfCode(optopt);
      std::fprintf(stderr, "mira: %s needs %s (see mira --help)\n", written, option != nullptr ? option->argument : "a value");
      return std::nullopt;
    }
    if (code == '?') {
      if (optopt != 0 && OptionOfCode(optopt) != nullptr && std::strchr(written, '=') != nullptr)
        std::fprintf(stderr, "mira: --%s takes no value, as in %s (see mira --help)\n", OptionOfCode(optopt)->name, written);
      else if (optopt != 0 && optopt < 256)
        std::fprintf(stderr, "mira: unknown option -%c (see mira --help)\n", optopt);
      else
        std::fprintf(stderr, "mira: unknown option %s (see mira --help)\n", written);
      return std::nullopt;
    }
    OptionOfCode(code)->apply(options, optarg);
  }
  if (optind < argc) {
    std::fprintf(stderr, "mira: unexpected argument %s (see mira --help)\n", argv[optind]);
    return std::nullopt;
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
    PrintHelp(options->dataDir);
    return 0;
  }
  if (options->version) {
    std::printf("%s %s\n", programTitle.data(), programVersion.data());
    return 0;
  }

#ifndef MIRA_WEB
  // A script run is a test or a replay: it neither reads nor changes the remembered choice.
  const std::optional<Language> language = ChooseLanguage(options->lang, !options->script);
  if (!language) {
    std::fprintf(stderr, "mira: --lang takes ja or en, not '%s'\n", options->lang->c_str());
    return 2;
  }
  SetLanguage(*language);
#else
  SetLanguage(device::WebPageInEnglish() ? Language::english : Language::japanese);
#endif

  std::optional<std::filesystem::path> given;
  if (options->dataDir) {
    if (std::optional<std::string> problem = device::GivenFolderProblem(*options->dataDir)) {
      std::fprintf(stderr, "mira: --data-dir '%s' %s\n", options->dataDir->c_str(), problem->c_str());
      return 2;
    }
    given = *options->dataDir;
  }
  const device::DataFolderChoice dataFolder = device::DataFolderForThisRun(given, true);
  if (!dataFolder.note.empty()) std::fprintf(stderr, "mira: %s\n", dataFolder.note.c_str());
  device::SetDataDirectory(dataFolder.folder, dataFolder.writable);
#ifdef MIRA_WEB
  // The page's folder is the player's, kept in the browser's storage: as for the per-user folder,
  // the pictures it lacks are the delivered ones.
  device::SetRecordsFallbackDirectory(device::DeliveredDataFolder());
#else
  device::SetRecordsFallbackDirectory(dataFolder.pictureFolder);
#endif

  std::unique_ptr<device::Backend> backend;
#ifdef MIRA_WEB
  backend = device::MakeWebBackend();
#else
  std::ifstream scriptFile;
  if (options->script) {
    backend = MakeHeadless(*options, scriptFile);
  } else {
#ifdef MIRA_HAVE_DESKTOP
    device::DesktopOptions desktop{options->fullscreen, options->mute, !options->noMouse,
                                   std::string(programTitle) + " " + std::string(programVersion), {}, 0,
                                   options->integerScaling};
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
