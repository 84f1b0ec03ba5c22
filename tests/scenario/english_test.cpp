// Every screen in English against the same screen in Japanese: no Japanese character left, every
// text inside the cells its Japanese text has, no word cut; and --lang ja changes nothing at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "device/cp932.h"
#include "game/name_composer.h"
#include "tests/scenario/scenario.h"
#include "tools/po_catalogue.h"

using namespace scenario;
namespace fs = std::filesystem;

namespace {

// A ranking of Latin names (they are the player's, in no language) whose last three a game of no
// points beats, so the walk meets the name keyboard.
void WriteDataFile(const DataFolder& folder) {
  std::ofstream(folder / "mira.dat", std::ios::binary)
      << " 100 \r\n 5 \r\n 3 \r\n 0 \r\nMira\r\n 30\r\nTaro\r\n 20\r\nKen\r\n-1\r\nYuki\r\n-2\r\nSora\r\n-3\r\n";
}

// Typed on the keyboard: rōmaji あん in Japanese, the letters in English; then a click on the
// key right of the top left one and on the key at the bottom left (わ and ★: ゎ; B and Aa: b).
constexpr const char* typedName = "ann";
constexpr const char* enteredName = "annb";

// The walk through every screen: each one's text dump and shot, under the screen's name.
std::string Dump(const std::string& name) {
  return "text " + name + ".txt\nshot " + name + ".png\n";
}

std::string WalkScript() {
  std::string name;
  for (const char* letter = typedName; *letter != '\0'; ++letter)
    name += Key(std::string(1, *letter));
  return Wait(300) + Dump("credits") + Key("space") + Wait(500) + Dump("menu") +  //
         ClickMenu(MenuItem::rules) + Wait(300) + Dump("rules") + LeaveRules() + Wait(300) +
         ClickMenu(MenuItem::howToPlay) + Wait(300) + Dump("help1") + Click(236, 364) + Wait(100) +
         Dump("help2") + Click(236, 364) + Wait(100) + Dump("help3") + Click(84, 364) +
         Wait(300) +  //
         ClickMenu(MenuItem::play) + Wait(300) + Dump("play") + Key("esc") + Wait(200) +
         Dump("game_over") + ClickBox(BoxButton::second) + Wait(300) + Dump("keyboard") + name +
         Wait(100) + Click(176, 120) + Click(144, 248) + Wait(100) + Dump("name") + Key("return") +
         Wait(300) + ClickMenu(MenuItem::play) + Wait(300) + Dump("ranking") + Key("stop") +
         Wait(300) + Dump("stop") + "end\n";
}
const char* const walkedScreens[] = {"credits",  "menu",  "rules",   "help1",
                                     "help2",    "help3", "play",    "game_over",
                                     "keyboard", "name",  "ranking", "stop"};

// Each heading of the error box, from a failed open of the first file the program reads.
const int errorCodes[] = {52, 53, 58, 61, 64, 70, 71, 72, 75};

std::string ErrorScript(int code) {
  return "fail open " + std::to_string(code) + "\n" + Wait(300) + "text error.txt\nend\n";
}

// One row of a dump as 80 cells; a character two cells wide fills its second cell with 0.
std::vector<char32_t> Cells(const std::string& row) {
  std::vector<char32_t> cells;
  for (char32_t c : po::Utf8Characters(row)) {
    cells.push_back(c);
    const bool narrow = c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F);
    if (!narrow) cells.push_back(0);
  }
  cells.resize(80, U' ');
  return cells;
}

bool IsLetter(char32_t c) { return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'); }

// A field: columns first..last (from 0) of one row.
struct Field {
  int row, first, last;
};

// The fields of a Japanese screen: on each row, the runs from a non-blank cell to a non-blank cell
// with no more than two blank cells in between (one text, its own blanks inside it). A text of
// another language must keep to them.
std::vector<Field> FieldsOf(const std::vector<std::string>& rows) {
  std::vector<Field> fields;
  for (int r = 1; r < static_cast<int>(rows.size()); ++r) {
    const std::vector<char32_t> cells = Cells(rows[r]);
    int first = -1, last = -1;
    for (int c = 0; c <= 80; ++c) {
      const bool blank = c == 80 || cells[c] == U' ';
      if (!blank) {
        if (first < 0) first = c;
        last = c;
      } else if (first >= 0 && c - last > 2) {
        fields.push_back({r, first, last});
        first = -1;
      }
    }
    if (first >= 0) fields.push_back({r, first, last});
  }
  return fields;
}

// The keys of the keyboard are frames of two cells (row 8 + 2 r, column 18 + 4 c) whether the kana
// grid labels them or not, and the name field is sixteen cells at row 5, column 30.
std::vector<Field> KeyboardFields() {
  std::vector<Field> fields{{5, 29, 44}};
  for (int r = 0; r < kanaKeyRows; ++r)
    for (int c = 0; c < kanaKeyColumns; ++c) fields.push_back({8 + 2 * r, 17 + 4 * c, 18 + 4 * c});
  return fields;
}

// Every whole word the English screens may show: the catalogue's, the texts the program writes in
// Latin letters in every language, the keys' labels and the names of the ranking.
std::set<std::u32string> Vocabulary() {
  std::string texts =
      "Remade in C++20 on GNU/Linux in 2026 (C) 2026 Mira Team Ver.2.1 Mira Taro Ken Yuki Sora ";
  texts += enteredName;
  std::ifstream in(fs::path(MIRA_SOURCE_DIR) / "po" / "en.po", std::ios::binary);
  const std::string po(std::istreambuf_iterator<char>(in), {});
  po::Repertoire repertoire({});  // English has no character of its own: no font needed
  for (const po::Translation& t : po::ReadPo(po, "en.po", repertoire).translations)
    texts += " " + cp932::ToUtf8(t.text);
  for (const auto& row : LatinKeys())
    for (const std::string& key : row) texts += " " + key;
  std::set<std::u32string> words;
  std::u32string word;
  for (char32_t c : po::Utf8Characters(texts + " ")) {
    if (IsLetter(c)) {
      word += c;
    } else if (!word.empty()) {
      words.insert(word);
      word.clear();
    }
  }
  return words;
}

// What is wrong with an English screen, measured against the Japanese one: a Japanese character, a
// cell outside every field, a word cut. A word is a run of letters; it is cut when it is no whole
// word of the English texts (cut short by its field), or when it reaches the row's end (it would
// go on in the next row).
std::vector<std::string> EnglishProblems(const std::vector<std::string>& english,
                                         const std::vector<std::string>& japanese,
                                         const std::vector<Field>& extraFields) {
  static const std::set<std::u32string> vocabulary = Vocabulary();
  std::vector<Field> fields = FieldsOf(japanese);
  fields.insert(fields.end(), extraFields.begin(), extraFields.end());
  std::vector<std::string> problems;
  for (int r = 1; r < static_cast<int>(english.size()); ++r) {
    const std::vector<char32_t> cells = Cells(english[r]);
    const std::string where = "row " + std::to_string(r) + " \"" + english[r] + "\"";
    std::u32string word;
    for (int c = 0; c <= 80; ++c) {
      const char32_t cell = c < 80 ? cells[c] : U' ';
      if (c < 80 && po::IsJapaneseCharacter(cell))
        problems.push_back(where + ": a Japanese character at column " + std::to_string(c + 1));
      const bool inField = std::ranges::any_of(
          fields, [&](const Field& f) { return f.row == r && f.first <= c && c <= f.last; });
      if (c < 80 && cell != U' ' && !inField)
        problems.push_back(where + ": column " + std::to_string(c + 1) +
                           " lies outside the Japanese text's cells");
      if (IsLetter(cell)) {
        word += cell;
        if (c == 79) problems.push_back(where + ": a word reaches the row's end");
      } else if (!word.empty()) {
        if (!vocabulary.contains(word))
          problems.push_back(where + ": a cut word ending at column " + std::to_string(c));
        word.clear();
      }
    }
  }
  return problems;
}

TEST(English, EveryScreenIsEnglishInsideTheJapaneseTextsCellsWithNoWordCut) {
  DataFolder english, japanese;
  WriteDataFile(english);
  WriteDataFile(japanese);
  const std::string script = WalkScript();
  auto ran = RunMira(script, english.Path(), {"--lang", "en"});
  ASSERT_EQ(ran.status, 0) << ran.err;
  ran = RunMira(script, japanese.Path(), {"--lang", "ja"});
  ASSERT_EQ(ran.status, 0) << ran.err;

  for (const char* screen : walkedScreens) {
    const std::string dump = std::string(screen) + ".txt";
    const std::vector<std::string> englishRows = ReadTextRows(english / dump),
                                   japaneseRows = ReadTextRows(japanese / dump);
    ASSERT_EQ(englishRows.size(), 26u) << screen;
    const bool keyboard = std::string(screen) == "keyboard" || std::string(screen) == "name";
    for (const std::string& problem : EnglishProblems(
             englishRows, japaneseRows, keyboard ? KeyboardFields() : std::vector<Field>{}))
      ADD_FAILURE() << screen << ": " << problem;
  }
  // The walk met the screens it names, in English.
  EXPECT_EQ(MenuHeading(ReadTextRows(english / "menu.txt")), "          MENU          ");
  EXPECT_EQ(TextAt(ReadTextRows(english / "name.txt"), 5, 30, 16), "annb            ");
  EXPECT_EQ(TextAt(ReadTextRows(english / "ranking.txt"), 13, 59, 16), "annb            ");
  EXPECT_EQ(TextAt(ReadTextRows(japanese / "ranking.txt"), 13, 59, 16), "あんゎ          ");
  EXPECT_EQ(DialogHeading(ReadTextRows(english / "stop.txt")), " ==     STOP!      ==   ");
  EXPECT_EQ(DialogHeading(ReadTextRows(japanese / "stop.txt")), stopHeading);
}

TEST(English, EveryErrorHeadingIsEnglishInsideTheJapaneseHeadingsCells) {
  std::set<std::string> headings;
  for (int code : errorCodes) {
    DataFolder english, japanese;
    ASSERT_EQ(RunMira(ErrorScript(code), english.Path(), {"--lang", "en"}).status, 0) << code;
    ASSERT_EQ(RunMira(ErrorScript(code), japanese.Path(), {"--lang", "ja"}).status, 0) << code;
    const std::vector<std::string> englishRows = ReadTextRows(english / "error.txt");
    for (const std::string& problem :
         EnglishProblems(englishRows, ReadTextRows(japanese / "error.txt"), {}))
      ADD_FAILURE() << "code " << code << ": " << problem;
    headings.insert(DialogHeading(englishRows));
  }
  EXPECT_EQ(headings.size(), 8u) << "codes 52 and 64 share a heading, every other code has its own";
}

// A Japanese player sees what they always saw: with --lang ja every shot and dump of the walk is
// the very file the program writes without the option.
TEST(English, LangJaShowsEveryScreenExactlyAsWithoutTheOption) {
  DataFolder given, plain;
  WriteDataFile(given);
  WriteDataFile(plain);
  const std::string script = WalkScript();
  ASSERT_EQ(RunMira(script, given.Path(), {"--lang", "ja"}).status, 0);
  ASSERT_EQ(RunMira(script, plain.Path()).status, 0);
  for (const char* screen : walkedScreens) {
    for (const std::string& file : {std::string(screen) + ".png", std::string(screen) + ".txt"}) {
      const std::string shown = ReadFile(plain / file);
      EXPECT_FALSE(shown.empty()) << file;
      EXPECT_EQ(ReadFile(given / file), shown) << file;
    }
  }
}

TEST(English, ABadLanguageIsABadCommandLine) {
  DataFolder folder;
  const Result result = RunMira("end\n", folder.Path(), {"--lang", "tlh"});
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("--lang takes one of ja, en"), std::string::npos) << result.err;
}

}  // namespace
