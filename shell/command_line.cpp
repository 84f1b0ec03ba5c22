// The command line every target shares: its options, the --help text, and reading them.
#include "shell/command_line.h"

#include <getopt.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "device/extra_glyphs.h"
#include "host/data_folder.h"
#include "screen_kit/messages.h"
#include "shell/wrapped_text.h"

namespace {

// The one table of options; --help is printed from it and getopt_long's table made from it.
struct OptionSpec {
  const char* name;      // the long name, without "--"
  char shortName;        // 0 when there is none
  const char* argument;  // nullptr when the option takes none
  const char* help;      // in Japanese; --help shows it in the run's language
  void (*apply)(Options&, const char*);
};

const OptionSpec optionTable[] = {
    {"help", 'h', nullptr, "このヘルプを出して終わる",
     [](Options& o, const char*) { o.help = true; }},
    {"version", 0, nullptr, "このゲームの名前とバージョンを出して終わる",
     [](Options& o, const char*) { o.version = true; }},
    {"data-dir", 0, "DIR", "mira.dat と絵のファイルをフォルダ DIR におく",
     [](Options& o, const char* a) { o.dataDir = a; }},
    {"script", 0, "FILE",
     "ウィンドウを開かず、セッションスクリプトのとおりに動かす（- は標準入力）",
     [](Options& o, const char* a) { o.script = a; }},
    {"record", 0, "FILE", "遊んだとおりを FILE に書きとめる（--script で見なおせる）",
     [](Options& o, const char* a) { o.record = a; }},
    {"replay", 0, "FILE",
     "FILE に書きとめたゲームを、ウィンドウで見なおす（遊ぶ人のファイルはそのまま）",
     [](Options& o, const char* a) { o.replay = a; }},
    {"replay-rank", 0, "N", "ランキングの N 位のゲームを、そのはじめからウィンドウで見なおす",
     [](Options& o, const char* a) { o.replayRank = a; }},
    {"no-mouse", 0, nullptr, "マウスドライバが組み込まれていないものとして動かす",
     [](Options& o, const char*) { o.noMouse = true; }},
    {"fullscreen", 0, nullptr, "全画面ではじめる（F11 か Alt+Enter で切りかえ）",
     [](Options& o, const char*) { o.fullscreen = true; }},
    {"mute", 0, nullptr, "ビープ音を鳴らさない", [](Options& o, const char*) { o.mute = true; }},
    {"integer-scaling", 0, nullptr,
     "画面を 640x400 の整数倍の大きさでだけ映す（次回からもそうする）",
     [](Options& o, const char*) { o.integerScaling = true; }},
    {"no-integer-scaling", 0, nullptr,
     "ふたたび入るかぎり大きく、あいだはくっきり拡大して映す（次からもそうする）",
     [](Options& o, const char*) { o.integerScaling = false; }},
    {"lang", 0, "CODE", "ことば CODE で遊ぶ（ウィンドウで遊ぶときは次からもそうする）",
     [](Options& o, const char* a) { o.lang = a; }},
};
constexpr int optionCount = int(std::size(optionTable));
constexpr int terminalColumns = 80;

// What getopt_long returns for an option: its short name, else a code past every character.
int OptionCode(int index) {
  return optionTable[index].shortName != 0 ? optionTable[index].shortName : 256 + index;
}

const OptionSpec* OptionOfCode(int code) {
  for (int i = 0; i < optionCount; ++i)
    if (OptionCode(i) == code) return &optionTable[i];
  return nullptr;
}

// Prints the sentences in the run's language after `left` (single-byte), wrapped to the terminal's
// 80 columns, their later lines under their first.
void PrintWrapped(std::initializer_list<const char*> japanese, const std::string& left = "") {
  std::vector<std::string> sentences;
  for (const char* sentence : japanese) sentences.push_back(Text(sentence));
  const int width = std::max(terminalColumns - int(left.size()), terminalColumns / 4);
  std::string start = left;
  // Japanese and Chinese are written without blanks between words.
  const std::string_view code = LanguageCode(CurrentLanguage());
  const LineBreaks breaks =
      code == "ja" || code.starts_with("zh") ? LineBreaks::betweenCharacters : LineBreaks::atBlanks;
  for (const std::string& line : WrappedLines(sentences, width, breaks)) {
    std::printf("%s%s\n", start.c_str(), extra_glyphs::ToUtf8(line).c_str());
    start.assign(left.size(), ' ');
  }
}

}  // namespace

void PrintHelp(const std::optional<std::string>& dataDir) {
  std::printf("%s\n%s\n\n", Utf8Text("使いかた: mira [オプション]...").c_str(),
              Utf8Text("子どものための算数ゲーム「ミラのすうじばこ」です。").c_str());
  std::vector<std::string> lefts;
  std::size_t leftWidth = 0;  // the helps start in one column, after the longest option
  for (const OptionSpec& option : optionTable) {
    lefts.push_back(
        (option.shortName != 0 ? std::string("-") + option.shortName + ", " : std::string("    ")) +
        "--" + option.name +
        (option.argument != nullptr ? std::string(" ") + option.argument : ""));
    leftWidth = std::max(leftWidth, lefts.back().size());
  }
  for (int i = 0; i < optionCount; ++i) {
    std::string& left = lefts[std::size_t(i)];
    left.resize(leftWidth, ' ');
    PrintWrapped({optionTable[i].help}, "  " + left + " ");
  }
  std::printf("\n");
  PrintWrapped(
      {"キー: 矢印でブロックを動かし、Return で落とし、Space で止め、Esc でゲームを終わる。",
       "STOP キーのかわりは Pause/Break か Ctrl+C。",
       "F11 で全画面にしたりもどしたり、F10 で画面を保存、F9 でビープ音を消したり鳴らしたりする。",
       "この三つのキーは、どれも、したことを画面に 2 秒のあいだ出して知らせる。",
       "ゲームコントローラーでは十字キーかスティックが矢印、A が Return、B が Esc、X と Y と Start が Space（とめる）になる。"});
  PrintWrapped(
      {"全画面かどうか、ウィンドウの大きさと位置、F9 と整数倍の設定は $XDG_CONFIG_HOME/mira/settings におぼえておく。",
       "--fullscreen と --mute は、その回のあいだだけ。"});
  PrintWrapped(
      {"全画面のときや、ウィンドウを大きくしたときは、画面を入るかぎり大きく映す。",
       "高さの 3/4 以上になる 640x400 の整数倍があればその大きさで、なければくっきりと拡大して映す（次の整数倍まで最近傍法で拡大してから、なめらかに縮小して合わせる）。"});
  PrintWrapped(
      {"--replay と --replay-rank で見ているあいだは、Space でとめたりつづけたり、→ で 4 倍速にしたりもどしたりでき、Esc で終わる。",
       "ランキングに入ったゲームは、データフォルダの ranking-N.script に書きとめておく（N は順位）。"});
  std::printf("\n");
  PrintWrapped(
      {"ことばは --lang で決まり、それがなければウィンドウで最後に --lang で決めたことばになる。",
       "それもなければロケール（LANGUAGE、LC_ALL、LC_MESSAGES、LANG の順）で決まる。",
       "日本語のロケールや C ロケールでは日本語、ゲームにないことばのロケールでは英語になる。"});
  std::string codes;
  for (Language language = 0; language < LanguageCount(); ++language)
    codes += " " + std::string(LanguageCode(language));
  std::printf("  %s%s\n", Utf8Text("CODE に使えることば:").c_str(), codes.c_str());
  std::printf("\n");
  PrintWrapped(
      {"ゲームのルールとランキングは、データフォルダのファイル mira.dat におぼえておく。",
       "データフォルダは --data-dir DIR があればそれ、なければ mira.dat のある作業フォルダ、",
       "それもなければ $XDG_DATA_HOME/mira（ふつうは ~/.local/share/mira）で、最初に起動したときに作る。"});
  // Where this run would keep its files, found without making the per-user folder.
  const std::optional<std::filesystem::path> given =
      dataDir ? std::optional<std::filesystem::path>(*dataDir) : std::nullopt;
  const host::DataFolderChoice choice = host::DataFolderForThisRun(given, false);
  // The two labels are of one Japanese width, filled to it in every language: the folders line up.
  std::printf("  %s %s\n  %s %s\n", extra_glyphs::ToUtf8(Text("この回のデータフォルダ:")).c_str(),
              choice.folder.c_str(), extra_glyphs::ToUtf8(Text("配布されたデータ:      ")).c_str(),
              host::DeliveredDataFolder().c_str());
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
