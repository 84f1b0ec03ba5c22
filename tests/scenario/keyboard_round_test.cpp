// A whole round played with the keys alone, no click anywhere: the credits, the menu, a game, the
// game-over box, a name typed in rōmaji, the ranking, the rules screen, the help pages, the STOP
// dialog and おしまい, each screen taking over from the one before.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "device/cp932.h"
#include "tests/scenario/scenario.h"

using namespace scenario;

namespace {

// Settings (cat delay 1000, digits to 5, three pauses a game) and a ranking whose last three a
// game of no points beats: it enters third.
const std::string settings = " 1000 \r\n 5 \r\n 2 \r\n 0 \r\n";
const std::string ranking = Sjis("たろう") + "\r\n 30\r\n" + Sjis("はなこ") + "\r\n 20\r\n" +
                            Sjis("けん") + "\r\n-1\r\n" + Sjis("ゆき") + "\r\n-2\r\n" +
                            Sjis("そら") + "\r\n-3\r\n";

std::string Typed(std::string_view letters) {
  std::string lines;
  for (char letter : letters) lines += Key(std::string(1, letter));
  return lines;
}

TEST(KeyboardRound, EveryScreenFromTheCreditsToTheEndWithTheKeysAlone) {
  DataFolder folder;
  std::ofstream(folder / "mira.dat", std::ios::binary) << settings + ranking;
  const std::string script =
      PassCredits("up") + "text menu1.txt\n" +
      // A game: the block moved, then ended with Esc; the game-over box's メニューにもどる.
      KeyMenu(MenuItem::play) + Wait(300) + "text game.txt\n" + Keys("left") + Keys("esc") +
      Wait(300) + "text over.txt\n" + KeyBox(BoxButton::second) + Wait(300) +
      // The name keyboard: "mira" typed, Return finishes it.
      "text names.txt\n" + Typed("mira") + Keys("return") + Wait(300) + "text menu2.txt\n" +
      // The rules: digits to 9, always stop, the cat's delay down three steps, テスト, きめたよ.
      KeyMenu(MenuItem::rules) + Wait(300) + "text rules.txt\n" + Keys("right", 2) +
      Keys("return") + Keys("down") + Keys("return") + Keys("down", 4) + Keys("return", 3) +
      Keys("right") + Keys("down") + Keys("return") + Wait(300) + "text menu3.txt\n" +
      // The help pages: shown, 1 → 2 → 3 → 1, then closed.
      KeyMenu(MenuItem::howToPlay) + Wait(300) + Keys("return") + Keys("return") +
      "text page2.txt\n" + Keys("return") + "text page3.txt\n" + Keys("return") + Keys("left") +
      Keys("return") + Wait(300) + "text menu4.txt\n" +
      // STOP, もとにもどします by keys: the program starts over at the credits; then おしまい.
      "key stop\n" + Wait(300) + "text stop.txt\n" + KeyBox(BoxButton::second, BoxButton::second) +
      Wait(300) + "text credits.txt\n" + PassCredits("up") + KeyMenu(MenuItem::end) + Wait(300) +
      "text ended.txt\n";
  const Result result = RunMira(script, folder.Path());
  ASSERT_EQ(result.status, 0) << result.err;

  for (const char* menu : {"menu1.txt", "menu2.txt", "menu3.txt", "menu4.txt"})
    EXPECT_EQ(MenuHeading(ReadTextRows(folder / menu)), menuHeading) << menu;
  EXPECT_EQ(TextAt(ReadTextRows(folder / "game.txt"), 20, 20, 8), "とくてん");
  EXPECT_EQ(DialogHeading(ReadTextRows(folder / "over.txt")), "　≡ ゲームオーバー ≡　");
  EXPECT_EQ(TextAt(ReadTextRows(folder / "names.txt"), 3, 20, 32),
            "８もじまでで、なまえをきめます。");
  EXPECT_EQ(TextAt(ReadTextRows(folder / "rules.txt"), 5, 25, 30),
            "ゲームのいろんなルールをきめる");
  EXPECT_EQ(TextAt(ReadTextRows(folder / "page2.txt"), 3, 28, 30),
            "《やりかたのせつめい》 ﾍﾟｰｼﾞ２");
  EXPECT_EQ(TextAt(ReadTextRows(folder / "page3.txt"), 3, 28, 30),
            "《やりかたのせつめい》 ﾍﾟｰｼﾞ３");
  EXPECT_EQ(DialogHeading(ReadTextRows(folder / "stop.txt")), stopHeading);
  EXPECT_EQ(CreditsPrompt(ReadTextRows(folder / "credits.txt")), creditsPrompt);
  EXPECT_FALSE(std::filesystem::exists(folder / "ended.txt")) << "おしまい did not end the program";

  // The new settings and the name typed, third in the saved ranking.
  const std::string saved = ReadFile(folder / "mira.dat");
  const std::string newSettings = " 700 \r\n 9 \r\n 1 \r\n 0 \r\n";
  EXPECT_EQ(saved.substr(0, newSettings.size()), newSettings);
  EXPECT_NE(saved.find(Sjis("はなこ") + std::string(10, ' ') + "\r\n 20\r\n" + Sjis("みら") +
                       "\r\n 0\r\n"),
            std::string::npos)
      << saved;
}

}  // namespace
