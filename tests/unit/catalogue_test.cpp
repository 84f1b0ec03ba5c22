// The message catalogue: a .po file with missing or broken entries falls back to Japanese for
// them and fails the catalogue check with the file and line named; the lookup in a language.
#include "screen_kit/catalogue.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "device/cp932.h"
#include "device/extra_glyphs.h"
#include "screen_kit/messages.h"
#include "tests/support/machine_test.h"
#include "tools/font_files.h"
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

// unifont.hex, read once: the translated texts' own characters take its glyphs.
const std::map<char32_t, font_files::Bitmap>& Unifont() {
  static const std::map<char32_t, font_files::Bitmap> font = [] {
    std::map<char32_t, font_files::Bitmap> read;
    EXPECT_TRUE(font_files::ReadHexFont(std::string(MIRA_UNIFONT_DIR) + "/unifont.hex", read));
    return read;
  }();
  return font;
}

std::vector<CatalogueEntry> EntriesOf(const po::Catalogue& catalogue) {
  std::vector<CatalogueEntry> entries;
  for (const po::Translation& t : catalogue.translations) entries.push_back({t.japanese, t.text});
  return entries;
}

TEST(Catalogue, MissingAndBrokenEntriesFallBackToJapaneseAndAreNamedByFileAndLine) {
  po::Repertoire repertoire(Unifont());
  const po::Catalogue catalogue = po::ReadPo(plantedPo, "po/xx.po", repertoire);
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

// Accented Latin, Greek and Cyrillic take one cell and a code of the language's page, from A1h
// on; Han characters (unifont.hex's Chinese forms, even those CP932 has) and Hangul two cells and
// a user-defined code every language shares; CP932's own symbols stay CP932.
TEST(Catalogue, TranslatedCharactersTakeUnifontsGlyphsAndCodesOfTheirOwn) {
  po::Repertoire repertoire(Unifont());
  const struct {
    const char* text;
    int cells;
  } measured[] = {{"é", 1},  {"ñ", 1},  {"ß", 1}, {"Ж", 1},  {"Ω", 1},
                  {"中", 2}, {"한", 2}, {"●", 2}, {"。", 2}, {"Año 骨", 6}};
  for (const auto& m : measured) {
    const po::Measure measure = repertoire.Cells(m.text);
    EXPECT_FALSE(measure.unshown) << m.text;
    EXPECT_EQ(measure.cells, m.cells) << m.text;
  }
  // No glyph: a private-use character, one beyond the Basic Multilingual Plane; and half-width
  // katakana, whose codes the language's letters take.
  for (const char* unshown : {"a\uE000", "😀", "ｱ"})
    EXPECT_TRUE(repertoire.Cells(unshown).unshown) << unshown;

  repertoire.NewLanguage();
  EXPECT_EQ(repertoire.Encode("éñ中 é●한"), "\xA1\xA2\xF0\x40 \xA1\x81\x9C\xF0\x41");
  repertoire.NewLanguage();
  EXPECT_EQ(repertoire.Encode("Жé骨中"), "\xA1\xA2\xF0\x42\xF0\x40");
  ASSERT_EQ(repertoire.Pages().size(), 2u);
  EXPECT_EQ(repertoire.Pages()[1][1].character, U'é');
  EXPECT_EQ(repertoire.Pages()[1][1].glyph, Unifont().at(U'é'));
  ASSERT_EQ(repertoire.WideCharacters().size(), 3u);
  EXPECT_EQ(repertoire.WideCharacters()[2].code, 0xF042);
  EXPECT_EQ(repertoire.WideCharacters()[2].glyph, Unifont().at(U'骨'));  // not the Japanese form

  // A page holds 68 codes: A1h to DFh, then 80h, A0h, FDh to FFh; a letter more finds none.
  repertoire.NewLanguage();
  std::string letters;
  for (char32_t c = U'А'; c < U'А' + 64; ++c) cp932::AppendUtf8(letters, c);
  cp932::AppendUtf8(letters, U'ё');
  cp932::AppendUtf8(letters, U'Ё');
  ASSERT_TRUE(repertoire.Encode(letters));
  EXPECT_EQ(repertoire.Encode(letters)->substr(62), "\xDF\x80\xA0\xFD");
  EXPECT_EQ(repertoire.Encode("éñ"), "\xFE\xFF");
  EXPECT_FALSE(repertoire.Encode("ü"));
}

// A build that never shows a text leaves its translation out, and the characters only it holds
// take no codes; the problems are still named.
TEST(Catalogue, TextsABuildNeverShowsAreLeftOutWithTheirCharacters) {
  constexpr const char* po =
      "msgid \"てん\"\n"
      "msgstr \"ñ\"\n"
      "msgid \"とくてん\"\n"
      "msgstr \"Ωé骨\"\n"
      "msgid \"テスト\"\n"
      "msgstr \"Try it out\"\n";
  po::Repertoire repertoire(Unifont());
  const std::set<std::string> shown = {"てん"};
  const po::Catalogue catalogue = po::ReadPo(po, "po/xx.po", repertoire, &shown);
  EXPECT_EQ(catalogue.problems,
            std::vector<std::string>{"po/xx.po:5: too wide: 10 cells for the 6 of: \"テスト\""});
  const std::vector<CatalogueEntry> entries = EntriesOf(catalogue);
  EXPECT_EQ(TextIn(entries, "てん"), "\xA1   ");
  EXPECT_EQ(TextIn(entries, "とくてん"), Sjis("とくてん"));
  ASSERT_EQ(repertoire.Pages().size(), 1u);
  ASSERT_EQ(repertoire.Pages()[0].size(), 1u);
  EXPECT_EQ(repertoire.Pages()[0][0].character, U'ñ');
  EXPECT_TRUE(repertoire.WideCharacters().empty());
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

const std::string unifontHex = std::string(MIRA_UNIFONT_DIR) + "/unifont.hex";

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

  const fs::path glyphs = folder.Path() / "glyphs.cpp";
  const ToolRun generated = RunTool(
      "generate " + unifontHex + " " + table.string() + " " + glyphs.string() + " " + po.string(),
      folder.Path());
  EXPECT_EQ(generated.status, 0) << generated.err;
  EXPECT_NE(generated.err.find(po.string() + ":7: not translated"), std::string::npos)
      << generated.err;
  std::ifstream in(table);
  const std::string written(std::istreambuf_iterator<char>(in), {});
  EXPECT_NE(written.find("{\"xx\", \"\\170\\170\", \"\\170\\170\", {texts0, 2}, \"\", \"\"}"),
            std::string::npos)
      << written;

  const ToolRun checked =
      RunTool("check " + unifontHex + " " + po.string() + " " + source.string(), folder.Path());
  EXPECT_EQ(checked.status, 1);
  for (const std::string& named :
       {po.string() + ":7:", po.string() + ":10:", po.string() + ":13:", po.string() + ":17:",
        po.string() + ":20:", po.string() + ":26:", source.string() + ":4: no entry",
        po.string() + ":1: the header has no X-Language-Name"})
    EXPECT_NE(checked.err.find(named), std::string::npos) << named << " in:\n" << checked.err;

  std::ofstream(po)
      << "msgid \"\"\nmsgstr \"X-Language-Name: Xx\\nX-Play-In-Language: Play Xx\\n\"\n\n"
         "msgid \"てん\"\nmsgstr \"pts\"\n\nmsgid \"おちます。\"\nmsgstr \"at once.\"\n\n"
         "msgid \"ゲームオーバー\"\nmsgstr \"Game over\"\n";
  const ToolRun good =
      RunTool("check " + unifontHex + " " + po.string() + " " + source.string(), folder.Path());
  EXPECT_EQ(good.status, 0) << good.err;
  std::ofstream(source) << "void Draw() { PrintAt(1, 1, Text(\"てん\")); }\n";
  const ToolRun stale =
      RunTool("check " + unifontHex + " " + po.string() + " " + source.string(), folder.Path());
  EXPECT_EQ(stale.status, 1);
  EXPECT_NE(stale.err.find(po.string() + ":7: no program text is \"おちます。\""),
            std::string::npos)
      << stale.err;
}

// The name keyboard's letters take the language's codes, a big letter and its small one to a
// key; a letter that cannot have one byte fails the check and is left off.
TEST(Catalogue, NameKeyboardLettersTakeTheLanguagesCodes) {
  ScratchFolder folder;
  const fs::path po = folder.Path() / "xx.po", source = folder.Path() / "screen.cpp",
                 table = folder.Path() / "table.cpp", glyphs = folder.Path() / "glyphs.cpp";
  std::ofstream(po) << "msgid \"\"\nmsgstr \"X-Language-Name: Xx\\nX-Play-In-Language: Play "
                       "Xx\\nX-Name-Letters: Ññ 木 ß\\n\"\n\nmsgid \"てん\"\nmsgstr \"pts\"\n";
  std::ofstream(source) << "void Draw() { PrintAt(1, 1, Text(\"てん\")); }\n";
  const ToolRun generated = RunTool(
      "generate " + unifontHex + " " + table.string() + " " + glyphs.string() + " " + po.string(),
      folder.Path());
  EXPECT_EQ(generated.status, 0) << generated.err;
  std::ifstream in(table);
  const std::string written(std::istreambuf_iterator<char>(in), {});
  EXPECT_NE(written.find("{texts0, 1}, \"\", \"\\241\\242\\040\\040\\243\"}"), std::string::npos)
      << written;
  const ToolRun checked =
      RunTool("check " + unifontHex + " " + po.string() + " " + source.string(), folder.Path());
  EXPECT_EQ(checked.status, 1);
  EXPECT_NE(checked.err.find(po.string() + ":1: the name keyboard cannot have 木"),
            std::string::npos)
      << checked.err;
}

// The fixture's ResetProgram gives the test Japanese and puts it back afterwards.
using CatalogueLanguage = MachineTest;

TEST_F(CatalogueLanguage, TheLanguageChosenPicksTheTable) {
  EXPECT_EQ(Text(" 　【メ　ニ　ュ　ー】　 "), Sjis(" 　【メ　ニ　ュ　ー】　 "));
  SetLanguage(LanguageNamed("en").value());
  EXPECT_EQ(Text(" 　【メ　ニ　ュ　ー】　 "), "          MENU          ");
  EXPECT_EQ(Text("ないテキスト"), Sjis("ないテキスト"));
  SetLanguage(japanese);
  EXPECT_EQ(Text(" 　【メ　ニ　ュ　ー】　 "), Sjis(" 　【メ　ニ　ュ　ー】　 "));
}

// The built glyph tables against po/ read again in the list's order: every code of a language's
// own draws unifont.hex's glyph of its character in that language, the letters languages share
// and the wide characters they all do alike.
TEST_F(CatalogueLanguage, EachLanguagesOwnCodesDrawTheirCharactersGlyphs) {
  po::Repertoire repertoire(Unifont());
  for (std::size_t language = 1; language < catalogue::languageCount; ++language) {
    const std::string code(catalogue::languages[language].code);
    std::ifstream in(std::string(MIRA_SOURCE_DIR) + "/po/" + code + ".po");
    po::ReadPo(std::string(std::istreambuf_iterator<char>(in), {}), code, repertoire);
  }
  ASSERT_EQ(repertoire.Pages().size() + 1, catalogue::languageCount);
  ASSERT_FALSE(repertoire.WideCharacters().empty());
  for (std::size_t language = 1; language < catalogue::languageCount; ++language) {
    SetLanguage(Language(language));
    std::vector<po::ExtraCharacter> own = repertoire.Pages()[language - 1];
    own.insert(own.end(), repertoire.WideCharacters().begin(), repertoire.WideCharacters().end());
    for (const po::ExtraCharacter& c : own) {
      EXPECT_EQ(extra_glyphs::Unicode(c.code), c.character)
          << catalogue::languages[language].code << " " << c.code;
      const uint8_t* glyph =
          c.code > 0xFF ? extra_glyphs::Wide(c.code) : extra_glyphs::Narrow(uint8_t(c.code));
      ASSERT_NE(glyph, nullptr) << c.code;
      EXPECT_EQ(font_files::Bitmap(glyph, glyph + c.glyph.size()), c.glyph) << c.code;
    }
  }
}

}  // namespace
