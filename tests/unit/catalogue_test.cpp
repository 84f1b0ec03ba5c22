// The message catalogue: a .po file with missing or broken entries falls back to Japanese for
// them and fails the catalogue check with the file and line named; the lookup in a language.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "device/cp932.h"
#include "screen_kit/messages.h"
#include "tests/support/machine_test.h"
#include "tools/po_catalogue.h"

namespace {

namespace fs = std::filesystem;

// Line numbers matter: the problems name them.
constexpr const char* plantedPo =
    "msgid \"\"\n"                  // 1  the header
    "msgstr \"Language: en\\n\"\n"  // 2
    "\n"                            // 3
    "msgid \"てん\"\n"              // 4  good, filled to its four cells
    "msgstr \"pts\"\n"              // 5
    "\n"                            // 6
    "msgid \"とくてん\"\n"          // 7  missing: no translation yet
    "msgstr \"\"\n"                 // 8
    "\n"                            // 9
    "msgid \"きめたよ\"\n"          // 10 broken: the quote is not closed
    "msgstr \"Done!\n"              // 11
    "\n"                            // 12
    "msgid \"テスト\"\n"            // 13 wider than the six cells of テスト
    "msgstr \"Try it out\"\n"       // 14
    "\n"                            // 15
    "#, fuzzy\n"                    // 16
    "msgid \"やりなおし\"\n"        // 17 a guess, not a translation
    "msgstr \"Again\"\n"            // 18
    "\n"                            // 19
    "msgid \"あそびかた\"\n"        // 20 a character the game cannot show
    "msgstr \"Play 😀\"\n"           // 21
    "\n"                            // 22
    "msgid \"おちます。\"\n"        // 23 continued strings are one text
    "msgstr \"at \"\n"              // 24
    "\"once.\"\n"                   // 25
    "msgid \"てん\"\n"              // 26 given twice
    "msgstr \"pt\"\n";              // 27

std::vector<CatalogueEntry> EntriesOf(const po::Catalogue& catalogue) {
  std::vector<CatalogueEntry> entries;
  for (const po::Translation& t : catalogue.translations) entries.push_back({t.japanese, t.text});
  return entries;
}

TEST(Catalogue, MissingAndBrokenEntriesFallBackToJapaneseAndAreNamedByFileAndLine) {
  const po::Catalogue catalogue = po::ReadPo(plantedPo, "po/xx.po");
  const std::vector<std::string> expected = {
      "po/xx.po:7: not translated: \"とくてん\"",
      "po/xx.po:10: broken entry, a string that is not well quoted (line 11): \"きめたよ\"",
      "po/xx.po:13: too wide: 10 cells for the 6 of: \"テスト\"",
      "po/xx.po:17: marked fuzzy, not yet a translation: \"やりなおし\"",
      "po/xx.po:20: a character the game cannot show: \"あそびかた\"",
      "po/xx.po:26: given twice: \"てん\"",
  };
  EXPECT_EQ(catalogue.problems, expected);

  const std::vector<CatalogueEntry> entries = EntriesOf(catalogue);
  const struct {
    const char* japanese;
    std::string shown;
  } cases[] = {
      {"てん", "pts "},  // the first of the two
      {"おちます。", "at once.  "},
      {"とくてん", Sjis("とくてん")},
      {"きめたよ", Sjis("きめたよ")},
      {"テスト", Sjis("テスト")},
      {"やりなおし", Sjis("やりなおし")},
      {"あそびかた", Sjis("あそびかた")},
      {"ないテキスト", Sjis("ないテキスト")},
  };
  for (const auto& c : cases) EXPECT_EQ(TextIn(entries, c.japanese), c.shown) << c.japanese;
}

TEST(Catalogue, JapaneseTextsOfASourceLeaveOutCommentsAndOtherLiterals) {
  const std::string source =
      "// コメント \"とくてん\"\n"
      "PrintAt(1, 2, Text(\"てん\"));  /* \"きめたよ\"\n"
      " */ const char* ascii = \"Please Wait\", quote = '\"';\n"
      "constexpr const char* rows[] = {\"①\", \"あ\\\"い\"};\n";
  const std::vector<po::SourceText> texts = po::JapaneseTexts(source);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "てん");
  EXPECT_EQ(texts[0].line, 2);
  EXPECT_EQ(texts[1].text, "あ\"い");
  EXPECT_EQ(texts[1].line, 4);
}

// A folder of its own for the tool's files, removed afterwards.
struct ScratchFolder {
  fs::path path = fs::temp_directory_path() / ("mira_catalogue_test." + std::to_string(getpid()));
  ScratchFolder() { fs::create_directories(path); }
  ~ScratchFolder() { fs::remove_all(path); }
  const fs::path& Path() const { return path; }
};

struct ToolRun {
  int status;
  std::string err;
};

ToolRun RunTool(const std::string& arguments, const fs::path& folder) {
  const std::string command =
      std::string(MAKE_CATALOGUE) + " " + arguments + " 2>" + (folder / "err.txt").string();
  const int status = std::system(command.c_str());
  std::ifstream in(folder / "err.txt");
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
          std::string(std::istreambuf_iterator<char>(in), {})};
}

// The build step makes the table whatever the file holds (the game builds, showing Japanese for
// the bad entries); the check fails on them, and on the program's texts the file lacks.
TEST(Catalogue, TheBuildGoesOnAndTheCheckFailsNamingEveryFileAndLine) {
  ScratchFolder folder;
  const fs::path po = folder.Path() / "xx.po", source = folder.Path() / "screen.cpp",
                 table = folder.Path() / "table.cpp";
  std::ofstream(po) << plantedPo;
  std::ofstream(source)
      << "void Draw() {\n  PrintAt(1, 1, Text(\"てん\"));\n  PrintAt(2, 1, Text(\"おちます。\"));\n"
         "  PrintAt(3, 1, Text(\"ゲームオーバー\"));\n}\n";

  const ToolRun generated =
      RunTool("generate " + po.string() + " " + table.string() + " english", folder.Path());
  EXPECT_EQ(generated.status, 0) << generated.err;
  EXPECT_NE(generated.err.find(po.string() + ":7: not translated"), std::string::npos)
      << generated.err;
  std::ifstream in(table);
  const std::string written(std::istreambuf_iterator<char>(in), {});
  EXPECT_NE(written.find("englishCount = 2;"), std::string::npos) << written;

  const ToolRun checked = RunTool("check " + po.string() + " " + source.string(), folder.Path());
  EXPECT_EQ(checked.status, 1);
  for (const std::string& named :
       {po.string() + ":7:", po.string() + ":10:", po.string() + ":13:", po.string() + ":17:",
        po.string() + ":20:", po.string() + ":26:", source.string() + ":4: no entry"})
    EXPECT_NE(checked.err.find(named), std::string::npos) << named << " in:\n" << checked.err;

  std::ofstream(po)
      << "msgid \"てん\"\nmsgstr \"pts\"\n\nmsgid \"おちます。\"\nmsgstr \"at once.\"\n\n"
         "msgid \"ゲームオーバー\"\nmsgstr \"Game over\"\n";
  const ToolRun good = RunTool("check " + po.string() + " " + source.string(), folder.Path());
  EXPECT_EQ(good.status, 0) << good.err;
  std::ofstream(source) << "void Draw() { PrintAt(1, 1, Text(\"てん\")); }\n";
  const ToolRun stale = RunTool("check " + po.string() + " " + source.string(), folder.Path());
  EXPECT_EQ(stale.status, 1);
  EXPECT_NE(stale.err.find(po.string() + ":4: no program text is \"おちます。\""),
            std::string::npos)
      << stale.err;
}

// The fixture's ResetProgram gives the test Japanese and puts it back afterwards.
using CatalogueLanguage = MachineTest;

TEST_F(CatalogueLanguage, TheLanguageChosenPicksTheTable) {
  EXPECT_EQ(Text(" 　【メ　ニ　ュ　ー】　 "), Sjis(" 　【メ　ニ　ュ　ー】　 "));
  SetLanguage(Language::english);
  EXPECT_EQ(Text(" 　【メ　ニ　ュ　ー】　 "), "          MENU          ");
  EXPECT_EQ(Text("ないテキスト"), Sjis("ないテキスト"));
  SetLanguage(Language::japanese);
  EXPECT_EQ(Text(" 　【メ　ニ　ュ　ー】　 "), Sjis(" 　【メ　ニ　ュ　ー】　 "));
}

}  // namespace
