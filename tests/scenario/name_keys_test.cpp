// The name keyboard with the keyboard alone, after a real game: rōmaji typed into kana, the grid
// worked by arrows and Return, and the name in the ranking and in the saved mira.dat.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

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

}  // namespace

// In Spanish: N, I, Ñ and O clicked, each but the first made small with Aa, saved, and shown
// again by a new start in the ranking panel.
TEST(NameKeys, ALanguagesOwnLettersAreSavedAndShownAfterARestart) {
  DataFolder folder;
  WriteDataFile(folder);
  const std::string aa = Click(144, 248);
  const std::string typed = toNameKeyboard + Click(208, 152) + Click(400, 120) + aa +
                            Click(464, 216) + aa + Click(240, 152) + aa + Wait(100) +
                            "text name.txt\n" + Key("return") + Wait(300) + "end\n";
  // The field's text without its blanks (the dump's columns count ñ as two).
  auto field = [&](const char* dump, int row, int column) {
    std::string text = TextAt(ReadTextRows(folder / dump), row, column, 16);
    return text.erase(text.find_last_not_of(' ') + 1);
  };
  auto result = RunMira(typed, folder.Path(), {"--lang", "es"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(field("name.txt", 5, 30), "Niño");
  result =
      RunMira(PassCredits("up") + ClickMenu(MenuItem::play) + Wait(300) + "text ranking.txt\nend\n",
              folder.Path(), {"--lang", "es"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(field("ranking.txt", 13, 59), "Niño");
}
