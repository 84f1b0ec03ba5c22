// The command line every target shares: its options, the --help text, and reading them.
#include "shell/command_line.h"

#include <getopt.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "host/data_folder.h"

namespace {

// The one table of options; --help is printed from it and getopt_long's table made from it.
struct OptionSpec {
  const char* name;      // the long name, without "--"
  char shortName;        // 0 when there is none
  const char* argument;  // nullptr when the option takes none
  const char* help;
  void (*apply)(Options&, const char*);
};

const OptionSpec optionTable[] = {
    {"help", 'h', nullptr, "show this help and end",
     [](Options& o, const char*) { o.help = true; }},
    {"version", 0, nullptr, "show the program's name and version and end",
     [](Options& o, const char*) { o.version = true; }},
    {"data-dir", 0, "DIR", "keep mira.dat and the pictures in DIR",
     [](Options& o, const char* a) { o.dataDir = a; }},
    {"script", 0, "FILE", "run headless, driven by a session script (- for standard input)",
     [](Options& o, const char* a) { o.script = a; }},
    {"no-mouse", 0, nullptr, "run as if no mouse driver were installed",
     [](Options& o, const char*) { o.noMouse = true; }},
    {"fullscreen", 0, nullptr, "start in fullscreen (F11 or Alt+Enter toggles)",
     [](Options& o, const char*) { o.fullscreen = true; }},
    {"mute", 0, nullptr, "silence the beep", [](Options& o, const char*) { o.mute = true; }},
    {"integer-scaling", 0, nullptr,
     "show the screen at whole multiples of 640x400 only (remembered)",
     [](Options& o, const char*) { o.integerScaling = true; }},
    {"no-integer-scaling", 0, nullptr, "as large as fits again, sharp in between (remembered)",
     [](Options& o, const char*) { o.integerScaling = false; }},
    {"lang", 0, "ja|en", "the game in Japanese or English (remembered in the window)",
     [](Options& o, const char* a) { o.lang = a; }},
};
constexpr int optionCount = int(std::size(optionTable));

// What getopt_long returns for an option: its short name, else a code past every character.
int OptionCode(int index) {
  return optionTable[index].shortName != 0 ? optionTable[index].shortName : 256 + index;
}

const OptionSpec* OptionOfCode(int code) {
  for (int i = 0; i < optionCount; ++i)
    if (OptionCode(i) == code) return &optionTable[i];
  return nullptr;
}

}  // namespace

void PrintHelp(const std::optional<std::string>& dataDir) {
  std::printf("usage: mira [OPTION]...\nThe children's arithmetic game ミラのすうじばこ.\n\n");
  std::vector<std::string> lefts;
  int leftWidth = 0;  // the helps start in one column, after the longest option
  for (const OptionSpec& option : optionTable) {
    lefts.push_back(
        (option.shortName != 0 ? std::string("-") + option.shortName + ", " : std::string("    ")) +
        "--" + option.name +
        (option.argument != nullptr ? std::string(" ") + option.argument : ""));
    leftWidth = std::max(leftWidth, int(lefts.back().size()));
  }
  for (int i = 0; i < optionCount; ++i)
    std::printf("  %-*s %s\n", leftWidth, lefts[std::size_t(i)].c_str(), optionTable[i].help);
  std::printf(
      "\nKeys: arrows move the block, Return drops it, Space holds it, Esc ends the game;\n"
      "the STOP key is Pause/Break or Ctrl+C. F11 toggles fullscreen, F10 saves a screenshot,\n"
      "F9 turns the beep off and on; each says so on the screen for two seconds. A game\n"
      "controller: d-pad or stick the arrows, A Return, B Esc, X and Y Space, Start the STOP\n"
      "key. Fullscreen, the window, F9 and integer scaling are kept in\n"
      "$XDG_CONFIG_HOME/mira/settings; --fullscreen and --mute hold for one run.\n"
      "In fullscreen or a larger window the screen is as large as fits: a whole multiple of\n"
      "640x400 where one fills 3/4 of the height, else scaled sharply (nearest-neighbour to the\n"
      "next whole multiple, then smoothly down).\n");
  // Where this run would keep its files, found without making the per-user folder.
  const std::optional<std::filesystem::path> given =
      dataDir ? std::optional<std::filesystem::path>(*dataDir) : std::nullopt;
  const host::DataFolderChoice choice = host::DataFolderForThisRun(given, false);
  std::printf(
      "\nThe rules and the rankings are kept in mira.dat in the data folder: --data-dir DIR if\n"
      "given; else the working folder when it holds mira.dat; else $XDG_DATA_HOME/mira\n"
      "(by default ~/.local/share/mira), made at the first start.\n"
      "  this run's data folder: %s\n  the delivered data:     %s\n",
      choice.folder.c_str(), host::DeliveredDataFolder().c_str());
}

std::optional<Options> ParseOptions(int argc, char** argv) {
  std::vector<option> longOptions;
  std::string shortOptions =
      ":";  // a missing argument returns ':', told apart from an unknown option
  for (int i = 0; i < optionCount; ++i) {
    const OptionSpec& option = optionTable[i];
    longOptions.push_back({option.name,
                           option.argument != nullptr ? required_argument : no_argument, nullptr,
                           OptionCode(i)});
    if (option.shortName != 0)
      shortOptions += std::string(1, option.shortName) + (option.argument != nullptr ? ":" : "");
  }
  longOptions.push_back({nullptr, 0, nullptr, 0});
  opterr = 0;  // the messages below name the option as the player wrote it
  Options options;
  for (int code;
       (code = getopt_long(argc, argv, shortOptions.c_str(), longOptions.data(), nullptr)) != -1;) {
    const char* written = argv[optind - 1];
    if (code == ':') {
      const OptionSpec* option = OptionOfCode(optopt);
      std::fprintf(stderr, "mira: %s needs %s (see mira --help)\n", written,
                   option != nullptr ? option->argument : "a value");
      return std::nullopt;
    }
    if (code == '?') {
      if (optopt != 0 && OptionOfCode(optopt) != nullptr && std::strchr(written, '=') != nullptr)
        std::fprintf(stderr, "mira: --%s takes no value, as in %s (see mira --help)\n",
                     OptionOfCode(optopt)->name, written);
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
