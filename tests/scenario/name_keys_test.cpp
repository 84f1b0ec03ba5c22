// The name keyboard with the keyboard alone, after a real game: rōmaji typed into kana, the grid
// worked by arrows and Return, and the name in the ranking and in the saved mira.dat.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "device/cp932.h"
#include "tests/scenario/scenario.h"

using namespace scenario;

namespace {

// Settings (cat delay 100, digits to 5, Esc ends the game) and a ranking whose last three a game
// of no points beats: it enters third.
void WriteDataFile(const DataFolder& folder) {
  std::ofstream(folder / "mira.dat", std::ios::binary)
      << " 100 \r\n 5 \r\n 3 \r\n 0 \r\n" + Sjis("たろう") + "\r\n 30\r\n" + Sjis("はなこ") +
             "\r\n 20\r\n" + Sjis("けん") + "\r\n-1\r\n" + Sjis("ゆき") + "\r\n-2\r\n" +
             Sjis("そら") + "\r\n-3\r\n";
}

// From the start to the name keyboard: a game ended at once with Esc, then the game-over box's
// メニューにもどる.
const std::string toNameKeyboard = PassCredits("up") + ClickMenu(MenuItem::play) + Wait(300) +
                                   Key("esc") + Wait(200) + ClickBox(BoxButton::second) + Wait(300);

std::string Keys(std::string_view letters) {
  std::string lines;
  for (char letter : letters) lines += Key(std::string(1, letter));
  return lines;
}

// After the name, a new game shows the ranking panel: slot i's name at row 3i + 4, column 59.
const std::string thenRankingPanel = Wait(300) + "text menu.txt\n" + ClickMenu(MenuItem::play) +
                                     Wait(300) + "text ranking.txt\nend\n";

// The saved file: the names the game's panel showed are filled to 16 bytes, the new one is not.
std::string SavedFile(const std::string& newName) {
  return " 100 \r\n 5 \r\n 3 \r\n 0 \r\n" + Sjis("たろう") + std::string(10, ' ') + "\r\n 30\r\n" +
         Sjis("はなこ") + std::string(10, ' ') + "\r\n 20\r\n" + Sjis(newName) + "\r\n 0\r\n" +
         Sjis("けん") + std::string(12, ' ') + "\r\n-1\r\n" + Sjis("ゆき") + std::string(12, ' ') +
         "\r\n-2\r\n";
}

TEST(NameKeys, RomajiTypedBecomesTheRankingName) {
  DataFolder folder;
  WriteDataFile(folder);
  const std::string script = toNameKeyboard + "text keyboard.txt\n" + Keys("mira") + Wait(100) +
                             "text mira.txt\n" + Keys("Kyatto") + Wait(100) + "text kyatto.txt\n" +
                             Keys("nnx") + Wait(100) + "text pending.txt\n" + Key("backspace") +
                             Key("backspace") + Wait(100) + "text deleted.txt\n" + Keys("nn") +
                             Key("return") + thenRankingPanel;
  auto result = RunMira(script, folder.Path());
  ASSERT_EQ(result.status, 0) << result.err;

  EXPECT_EQ(TextAt(ReadTextRows(folder / "keyboard.txt"), 3, 20, 32),
            "８もじまでで、なまえをきめます。");
  auto nameField = [&](const char* dump) { return TextAt(ReadTextRows(folder / dump), 5, 30, 16); };
  EXPECT_EQ(nameField("mira.txt"), "みら            ");
  EXPECT_EQ(nameField("kyatto.txt"), "みらきゃっと    ");
  EXPECT_EQ(nameField("pending.txt"), "みらきゃっとんx ");
  EXPECT_EQ(nameField("deleted.txt"), "みらきゃっと    ");  // the pending x, then ん
  EXPECT_EQ(MenuHeading(ReadTextRows(folder / "menu.txt")), menuHeading);
  auto ranking = ReadTextRows(folder / "ranking.txt");
  EXPECT_EQ(TextAt(ranking, 13, 59, 16), "みらきゃっとん  ");
  EXPECT_EQ(TextAt(ranking, 10, 59, 16), "はなこ          ");
  EXPECT_EQ(ReadFile(folder / "mira.dat"), SavedFile("みらきゃっとん"));
  EXPECT_FALSE(std::filesystem::exists(folder / "mira-exact-names.txt"));
}

// Esc works as できたよ: with no name it only presses the button and the keyboard waits on; with
// one, the name the field shows is entered, a pending n as ん, whatever the highlight stands on.
TEST(NameKeys, EscFinishesTheNameAsTheFinishButtonDoes) {
  const struct {
    const char* what;
    std::string keys;
    const char* name;
  } cases[] = {
      {"typed", Keys("mira"), "みら"},
      {"with an n pending", Keys("min"), "みん"},
      {"with the highlight on あ", Keys("ka") + Key("left"), "か"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DataFolder folder;
    WriteDataFile(folder);
    const std::string script = toNameKeyboard + Key("esc") + Wait(100) + "text empty.txt\n" +
                               c.keys + Key("esc") + thenRankingPanel;
    auto result = RunMira(script, folder.Path());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(TextAt(ReadTextRows(folder / "empty.txt"), 3, 20, 32),
              "８もじまでで、なまえをきめます。");
    EXPECT_EQ(MenuHeading(ReadTextRows(folder / "menu.txt")), menuHeading);
    EXPECT_EQ(ReadFile(folder / "mira.dat"), SavedFile(c.name));
  }
}

TEST(NameKeys, TheGridWorkedByArrowsAndReturnAlone) {
  DataFolder folder;
  std::string script = toNameKeyboard + Key("left");  // the first arrow shows the highlight on あ
  for (int i = 0; i < 6; ++i) script += Key("left");  // ま
  script += Key("down") + Key("return") + Key("up") + Key("left") + Key("left") + Wait(100) +
            "shot grid.png\n" + Key("return");
  for (int i = 0; i < 9; ++i) script += Key("right");  // past あ onto できたよ
  script += Key("return");
  WriteDataFile(folder);
  auto result = RunMira(script + thenRankingPanel, folder.Path());
  ASSERT_EQ(result.status, 0) << result.err;

  // The highlight on ら with み typed: a purple outline around a light face, the label on it.
  const Shot grid = ReadShot(folder / "grid.png");
  EXPECT_EQ(grid.At(192, 104), PaletteRgb(5));
  EXPECT_EQ(grid.At(223, 135), PaletteRgb(5));
  EXPECT_EQ(grid.At(198, 110), PaletteRgb(4));
  EXPECT_EQ(grid.At(230, 110), PaletteRgb(12));  // や beside it as ever
  EXPECT_EQ(TextAt(ReadTextRows(folder / "ranking.txt"), 13, 59, 16), "みら            ");
  EXPECT_EQ(ReadFile(folder / "mira.dat"), SavedFile("みら"));
}

// A name of a language's own letters, clicked on its keyboard (each letter but the first made
// small with Aa): mira.dat keeps plain letters in the original's format, the file beside it the
// name, and a new start shows the name in every language that draws its letters, else the plain
// ones. Japanese and English draw Cyrillic as CP932 has it, full-width.
TEST(NameKeys, ALanguagesOwnLettersAreSavedAndShownAfterARestart) {
  const std::string aa = Click(144, 248);
  const struct {
    const char* language;
    std::string clicks;
    const char* name;
    const char* stored;
    const char* exactLine;
    std::vector<std::pair<const char*, const char*>> shown;
  } cases[] = {
      {"es",
       Click(208, 152) + Click(400, 120) + aa + Click(464, 216) + aa + Click(240, 152) + aa,
       "Niño",
       "Nino",
       "3 4e696e6f Niño\r\n",
       {{"es", "Niño"},
        {"ja", "Nino"},
        {"en", "Nino"},
        {"fr", "Nino"},
        {"de", "Nino"},
        {"it", "Nino"},
        {"pt", "Nino"},
        {"ru", "Nino"},
        {"ko", "Nino"},
        {"zh_CN", "Nino"}}},
      {"ru",
       Click(432, 120) + Click(208, 120) + aa + Click(144, 120) + aa + Click(240, 152) + aa,
       "Иван",
       "Ivan",
       "3 4976616e Иван\r\n",
       {{"ru", "Иван"},
        {"ja", "Иван"},
        {"en", "Иван"},
        {"es", "Иван"},
        {"fr", "Иван"},
        {"de", "Иван"},
        {"it", "Иван"},
        {"pt", "Иван"},
        {"ko", "Иван"},
        {"zh_CN", "Иван"}}},
  };
  // The field's text without its blanks (the dump's columns count a letter of two bytes as two).
  auto field = [](const DataFolder& folder, const char* dump, int row, int column) {
    std::string text = TextAt(ReadTextRows(folder / dump), row, column, 16);
    return text.erase(text.find_last_not_of(' ') + 1);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DataFolder folder;
    WriteDataFile(folder);
    const std::string typed = toNameKeyboard + c.clicks + Wait(100) + "text name.txt\n" +
                              Key("return") + Wait(300) + "end\n";
    auto result = RunMira(typed, folder.Path(), {"--lang", c.language});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(field(folder, "name.txt", 5, 30), c.name);
    EXPECT_EQ(ReadFile(folder / "mira.dat"), SavedFile(c.stored));
    EXPECT_EQ(ReadFile(folder / "mira-exact-names.txt"), c.exactLine);
    for (const auto& [language, shown] : c.shown) {
      result = RunMira(
          PassCredits("up") + ClickMenu(MenuItem::play) + Wait(300) + "text ranking.txt\nend\n",
          folder.Path(), {"--lang", language});
      ASSERT_EQ(result.status, 0) << result.err;
      EXPECT_EQ(field(folder, "ranking.txt", 13, 59), shown) << language;
    }
  }
}

}  // namespace
