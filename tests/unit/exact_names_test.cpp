// Names with letters CP932 lacks: the stand-in mira.dat keeps, the name each language shows, the
// file of exact names beside mira.dat (kept, merged, and ignored when it does not fit).
#include "game/exact_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "device/cp932.h"
#include "device/extra_glyphs.h"
#include "game/datafile.h"
#include "game/plain_letters.h"
#include "game/settings.h"
#include "game/table_changes.h"
#include "screen_kit/messages.h"
#include "temporary_data_folder.h"

namespace {

const std::string file = std::string(exactNamesFileName);

// A name typed in a language, as the name keyboard gives it: that language's codes.
std::string Typed(const char* language, const std::string& utf8) {
  SetLanguage(LanguageNamed(language).value());
  return extra_glyphs::TypedLetters(utf8);
}

// What the ranking shows of an entry in a language, in UTF-8.
std::string ShownIn(const char* language, const RankingEntry& entry) {
  SetLanguage(LanguageNamed(language).value());
  return extra_glyphs::ToUtf8(ShownName(entry));
}

using ExactNamesTest = TemporaryDataFolder;

TEST(PlainLetters, AccentsDroppedAndCyrillicRomanised) {
  const struct {
    const char* utf8;
    const char* plain;
  } cases[] = {
      {"Niño", "Nino"},    {"ÀÉÎÕÜÇàéîõüç", "AEIOUCaeiouc"}, {"Straße", "Strasse"},
      {"Œuvre", "OEuvre"}, {"Жёлтый", "Zhyoltyy"},           {"Щука", "Shchuka"},
      {"объём", "ob'yom"}, {"Mira 7!", "Mira 7!"},           {"ÿ Ÿ", "y Y"},
      {"Ωμέγα", "?????"},
  };
  for (const auto& c : cases) EXPECT_EQ(PlainLetters(c.utf8), c.plain) << c.utf8;
}

// A name keeps its CP932 bytes when it has no letters of the language's own, and is a stand-in
// with an exact name else; each language shows the exact name where it draws every letter in 16
// cells. Every language draws Cyrillic (CP932's own, full-width), but only eight letters of it.
TEST_F(ExactNamesTest, TheNameTypedAndTheNameShownInEachLanguage) {
  const struct {
    const char* language;
    const char* typed;
    const char* stored;  // mira.dat's bytes, in UTF-8
    const char* exact;
    std::vector<std::pair<const char*, const char*>> shown;
  } cases[] = {
      {"es", "Niño", "Nino", "Niño", {{"es", "Niño"}, {"ja", "Nino"}, {"en", "Nino"}}},
      {"en", "Mira", "Mira", "", {{"es", "Mira"}, {"ja", "Mira"}, {"ru", "Mira"}}},
      {"fr", "Hélène", "Helene", "Hélène", {{"fr", "Hélène"}, {"de", "Helene"}}},
      {"ru", "Иван", "Ivan", "Иван", {{"ru", "Иван"}, {"ja", "Иван"}, {"en", "Иван"}}},
      {"ru",
       "Александра",
       "Aleksandra",
       "Александра",
       {{"ru", "Александра"}, {"ja", "Aleksandra"}, {"es", "Aleksandra"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const RankingEntry entry = NamedEntry(Typed(c.language, c.typed));
    EXPECT_EQ(entry.name, Sjis(c.stored));
    EXPECT_EQ(entry.exactName, c.exact);
    for (const auto& [language, shown] : c.shown)
      EXPECT_EQ(ShownIn(language, entry), shown) << language;
  }
  // The original's names are bytes of CP932, kept as they are.
  SetLanguage(japanese);
  const RankingEntry kana = NamedEntry(Sjis("みら"));
  EXPECT_EQ(kana.name, Sjis("みら"));
  EXPECT_EQ(kana.exactName, "");
}

// Saved and loaded again in a language that lacks the letters, then in the one that has them.
TEST_F(ExactNamesTest, TheExactNameOutlastsARestartInEveryLanguage) {
  WriteBytes("mira.dat",
             " 1000 \r\n 5 \r\n 1 \r\n 0 \r\nA\r\n 50\r\nB\r\n 40\r\nC\r\n 30\r\n"
             "D\r\n 20\r\nE\r\n 10\r\n");
  LoadDataFile();
  gameState.RankingTable[2] = NamedEntry(Typed("es", "Niño"));
  gameState.RankingTable[2].score = 45;
  SaveDataFile();
  EXPECT_EQ(ReadBytes("mira.dat"),
            " 1000 \r\n 5 \r\n 1 \r\n 0 \r\nA\r\n 50\r\nNino\r\n 45\r\n"
            "C\r\n 30\r\nD\r\n 20\r\nE\r\n 10\r\n");
  EXPECT_EQ(ReadBytes(file), "2 4e696e6f Niño\r\n");
  gameState.RankingTable = {};
  SetLanguage(japanese);
  LoadDataFile();
  EXPECT_EQ(ShownIn("ja", gameState.RankingTable[2]), "Nino");
  EXPECT_EQ(ShownIn("es", gameState.RankingTable[2]), "Niño");
}

TEST_F(ExactNamesTest, AFileThatDoesNotFitLeavesTheStandIns) {
  const std::string dataFile =
      " 1000 \r\n 5 \r\n 1 \r\n 0 \r\nNino\r\n 50\r\nB\r\n 40\r\n"
      "C\r\n 30\r\nD\r\n 20\r\nE\r\n 10\r\n";
  const struct {
    const char* what;
    std::string text;
    const char* exact;  // of slot 1
  } cases[] = {
      {"a line for the slot", "1 4e696e6f Niño\r\n", "Niño"},
      {"LF alone ends a line too", "1 4e696e6f Niño\n", "Niño"},
      {"the file cut inside the name", "1 4e696e6f Niñ", ""},
      {"the file cut before the line's end", "1 4e696e6f Niño", ""},
      {"another slot", "2 4e696e6f Niño\r\n", ""},
      {"another name's bytes", "1 4e696e6e Niño\r\n", ""},
      {"a name that is not the stand-in's", "1 4e696e6f Nana\r\n", ""},
      {"not UTF-8", "1 4e696e6f Ni\xF1o\r\n", ""},
      {"seventeen letters", "1 4e696e6f Niñoooooooooooooo\r\n", ""},
      {"a control character", "1 4e696e6f Ni\tño\r\n", ""},
      {"no blanks", "14e696e6fNiño\r\n", ""},
      {"garbage, then the line", std::string("\xFF\x00zz\r\n", 6) + "1 4e696e6f Niño\r\n", "Niño"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes("mira.dat", dataFile);
    WriteBytes(file, c.text);
    LoadDataFile();
    EXPECT_EQ(gameState.RankingTable[1].name, "Nino");
    EXPECT_EQ(gameState.RankingTable[1].exactName, c.exact);
  }
  std::filesystem::remove(PathOf(file));
  LoadDataFile();
  EXPECT_EQ(gameState.RankingTable[1].exactName, "");
  std::filesystem::create_directory(PathOf(file));
  LoadDataFile();
  EXPECT_EQ(gameState.RankingTable[1].exactName, "");
}

// A save keeps the exact names of an entry another run saved meanwhile, and a table with none
// leaves no file, or rewrites one that is there so that its lines end with their names.
TEST_F(ExactNamesTest, ASaveKeepsAnotherRunsExactNamesAndMakesNoFileWithoutThem) {
  const std::string settings = " 1000 \r\n 5 \r\n 1 \r\n 0 \r\n";
  WriteBytes("mira.dat", settings + "A\r\n 50\r\nB\r\n 40\r\nC\r\n 30\r\nD\r\n 20\r\nE\r\n 10\r\n");
  LoadDataFile();
  EXPECT_EQ(Names(), std::set<std::string>{"mira.dat"});
  SaveDataFile();
  EXPECT_EQ(Names(), std::set<std::string>{"mira.dat"});
  // Another run put Иван in slot 1 meanwhile; this run's Niño of 35 goes in below it.
  WriteBytes("mira.dat",
             settings + "Ivan\r\n 60\r\nA\r\n 50\r\nB\r\n 40\r\nC\r\n 30\r\nD\r\n 20\r\n");
  WriteBytes(file, "1 4976616e Иван\r\n");
  RankingEntry nino = NamedEntry(Typed("es", "Niño"));
  EnterRanking(gameState.RankingTable, 35, [&] { return nino; });
  nino.score = 35;
  NoteRankingEntry(nino);
  SaveDataFile();
  EXPECT_EQ(ReadBytes(file), "1 4976616e Иван\r\n4 4e696e6f Niño\r\n");
  EXPECT_EQ(gameState.RankingTable[1].exactName, "Иван");
  EXPECT_EQ(gameState.RankingTable[4].exactName, "Niño");
  // Both pushed out by plain names: the file stays, with no line left.
  for (const int16_t score : {int16_t{100}, int16_t{90}, int16_t{80}, int16_t{70}, int16_t{65}}) {
    EnterRanking(gameState.RankingTable, score, [] { return RankingEntry{"Z"}; });
    NoteRankingEntry({"Z", score});
  }
  SaveDataFile();
  EXPECT_EQ(ReadBytes(file), "");
}

}  // namespace
