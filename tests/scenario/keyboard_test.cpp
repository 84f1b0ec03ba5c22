// Every box and button screen worked with the keys alone: the menu, the STOP and error dialogs,
// the game-over box, the rules screen and the help pages; the highlight only after a key; keys
// typed on earlier screens never act in a game.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/scenario/scenario.h"

using namespace scenario;
namespace fs = std::filesystem;

namespace {

const std::string toMenu = PassCredits();
const std::string gameOverHeading = "　≡ ゲームオーバー ≡　";
const std::string rulesHeading = "ゲームのいろんなルールをきめる";

// A frame's pixels, corners included.
struct Rect {
  int x0, y0, x1, y1;
  bool Holds(int x, int y) const { return x0 <= x && x <= x1 && y0 <= y && y <= y1; }
};

// Menu button i (1-4) of the box at row 7, column 29.
Rect MenuButton(int i) { return {216, 120 + 32 * (i - 1), 424, 152 + 32 * (i - 1)}; }

// The pixels where two shots differ, outside `inside`.
int DifferencesOutside(const Shot& a, const Shot& b, const Rect& inside) {
  int differences = 0;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 640; ++x) differences += !inside.Holds(x, y) && a.At(x, y) != b.At(x, y);
  return differences;
}

// The highlight: the frame's four outer rings in colour 5, its face as it was.
void ExpectHighlight(const Shot& shot, const Rect& frame, uint32_t face) {
  for (int ring = 0; ring < 4; ++ring) {
    EXPECT_EQ(shot.At(frame.x0 + ring, (frame.y0 + frame.y1) / 2), PaletteRgb(5))
        << "ring " << ring;
    EXPECT_EQ(shot.At((frame.x0 + frame.x1) / 2, frame.y1 - ring), PaletteRgb(5))
        << "ring " << ring;
  }
  EXPECT_EQ(shot.At(frame.x0 + 5, frame.y0 + 5), face);
}

void WriteFile(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// The delivered file with other settings: lines 5 to 14 are its ranking.
std::string DataFileWith(int catDelay, int highestDigit, int stopRule) {
  const std::string delivered = ReadFile(fs::path(MIRA_SOURCE_DIR) / "data" / "mira.dat");
  std::size_t pos = 0;
  for (int line = 0; line < 4; ++line) pos = delivered.find('\n', pos) + 1;
  std::string file;
  for (int setting : {catDelay, highestDigit, stopRule, 0})
    file += " " + std::to_string(setting) + " \r\n";
  return file + delivered.substr(pos);
}

void ExpectHelpPage(const std::vector<std::string>& rows, int number) {
  const auto golden =
      ReadTextRows(GoldenFile("how_to_play_page" + std::to_string(number) + ".txt"));
  ASSERT_EQ(golden.size(), 26u);
  ASSERT_EQ(rows.size(), 26u);
  for (int row = 3; row <= 20; ++row)
    EXPECT_EQ(rows[row], golden[row]) << "page " << number << ", row " << row;
}

TEST(Keyboard, TheMenuOpensEachOfItsChoicesByArrowsAndReturn) {
  struct Case {
    MenuItem item;
    int row, column, columns;
    std::string text;  // what the screen chosen shows there; empty: the program ended
  };
  const Case cases[] = {
      {MenuItem::play, 20, 20, 8, "とくてん"},
      {MenuItem::rules, 5, 25, 30, rulesHeading},
      {MenuItem::howToPlay, 3, 28, 30, "《やりかたのせつめい》 ﾍﾟｰｼﾞ１"},
      {MenuItem::end, 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.item));
    DataFolder folder;
    auto result =
        RunMira(toMenu + KeyMenu(c.item) + Wait(300) + "text chosen.txt\nend\n", folder.Path());
    ASSERT_EQ(result.status, 0) << result.err;
    if (c.text.empty()) {
      EXPECT_FALSE(fs::exists(folder / "chosen.txt"));
    } else {
      EXPECT_EQ(TextAt(ReadTextRows(folder / "chosen.txt"), c.row, c.column, c.columns), c.text);
    }
  }
}

TEST(Keyboard, TheHighlightShowsAfterTheFirstKeyMovesWithoutATraceAndTheMouseStillWorks) {
  DataFolder folder;
  auto result = RunMira(
      toMenu + "shot plain.png\n" + Keys("a") + Keys("esc") + "shot dropped.png\n" + Keys("down") +
          "shot shown.png\n" + Keys("down") + "shot moved.png\n" + Keys("tab", 4) +
          "shot wrapped.png\n" + Keys("backtab") + Keys("up") + "shot back.png\n" +
          ClickMenu(MenuItem::rules) + Wait(300) + "text rules.txt\n" + Keys("tab") + LeaveRules() +
          Wait(200) + "text menu.txt\n" + ClickMenu(MenuItem::end) + Wait(300) + "text never.txt\n",
      folder.Path());
  ASSERT_EQ(result.status, 0) << result.err;
  const Shot plain = ReadShot(folder / "plain.png"), dropped = ReadShot(folder / "dropped.png");
  ASSERT_EQ(plain.width, 640);
  EXPECT_EQ(DifferencesOutside(plain, dropped, {0, 0, -1, -1}),
            0);  // keys that mean nothing show nothing

  const uint32_t raisedFace = PaletteRgb(12);
  const Shot shown = ReadShot(folder / "shown.png"), moved = ReadShot(folder / "moved.png");
  ExpectHighlight(shown, MenuButton(1), raisedFace);
  EXPECT_EQ(DifferencesOutside(plain, shown, MenuButton(1)), 0);
  ExpectHighlight(moved, MenuButton(2), raisedFace);
  EXPECT_EQ(DifferencesOutside(plain, moved, MenuButton(2)), 0);
  EXPECT_EQ(DifferencesOutside(moved, ReadShot(folder / "wrapped.png"), {0, 0, -1, -1}), 0);
  EXPECT_EQ(DifferencesOutside(shown, ReadShot(folder / "back.png"), {0, 0, -1, -1}), 0);

  // A click after the keys chooses as ever, on the menu and on the rules screen.
  EXPECT_EQ(TextAt(ReadTextRows(folder / "rules.txt"), 5, 25, 30), rulesHeading);
  EXPECT_EQ(MenuHeading(ReadTextRows(folder / "menu.txt")), menuHeading);
  EXPECT_FALSE(fs::exists(folder / "never.txt"));
}

TEST(Keyboard, TheStopDialogGoesBackOrEndsByKeys) {
  struct Case {
    BoxButton button;
    bool ends;
  };
  for (const Case& c : {Case{BoxButton::second, false}, Case{BoxButton::first, true}}) {
    SCOPED_TRACE(c.ends ? "ゲームをやめます" : "もとにもどします");
    DataFolder folder;
    auto result = RunMira(toMenu + "key stop\n" + Wait(300) + "text stop.txt\n" + Keys("down") +
                              "shot stop.png\n" + KeyBox(c.button, BoxButton::second) + Wait(300) +
                              "text after.txt\nend\n",
                          folder.Path());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(DialogHeading(ReadTextRows(folder / "stop.txt")), stopHeading);
    // The highlight starts on もとにもどします, the button that does not end the program.
    ExpectHighlight(ReadShot(folder / "stop.png"), {224, 200, 432, 232}, PaletteRgb(12));
    if (c.ends) {
      EXPECT_FALSE(fs::exists(folder / "after.txt"));
    } else {
      EXPECT_EQ(CreditsPrompt(ReadTextRows(folder / "after.txt")), creditsPrompt);
    }
  }
}

TEST(Keyboard, TheErrorDialogRetriesOrStopsByKeys) {
  struct Case {
    BoxButton button;
    bool ends;
  };
  for (const Case& c : {Case{BoxButton::first, false}, Case{BoxButton::second, true}}) {
    SCOPED_TRACE(c.ends ? "プログラムの停止" : "再試行");
    DataFolder folder;
    const std::string delivered = ReadFile(folder / "mira.dat");
    // ▲ once, then Shift+Tab from the first button wraps to きめたよ; its save fails once.
    auto result = RunMira(toMenu + KeyMenu(MenuItem::rules) + Wait(300) + Keys("tab") +
                              Keys("tab", 5) + Keys("return") + Keys("backtab", 6) +
                              "fail write 61\n" + Keys("return") + Wait(300) + "text dialog.txt\n" +
                              KeyBox(c.button) + Wait(300) + "text after.txt\nend\n",
                          folder.Path());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(DialogHeading(ReadTextRows(folder / "dialog.txt")), diskFullHeading);
    if (c.ends) {
      EXPECT_FALSE(fs::exists(folder / "after.txt"));
      EXPECT_EQ(ReadFile(folder / "mira.dat"), delivered);
    } else {
      EXPECT_EQ(MenuHeading(ReadTextRows(folder / "after.txt")), menuHeading);
      EXPECT_EQ(ReadFile(folder / "mira.dat"), DataFileWith(1100, 5, 1));
    }
  }
}

TEST(Keyboard, TheGameOverBoxPlaysAgainOrGoesToTheMenuByKeys) {
  DataFolder folder;
  auto result = RunMira(toMenu + KeyMenu(MenuItem::play) + Wait(500) + Keys("esc") + Wait(200) +
                            "text over1.txt\n" + KeyBox(BoxButton::first) + Wait(500) +
                            "text again.txt\n" + Keys("esc") + Wait(200) + "text over2.txt\n" +
                            KeyBox(BoxButton::second) + Wait(300) + "text menu.txt\nend\n",
                        folder.Path());
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(DialogHeading(ReadTextRows(folder / "over1.txt")), gameOverHeading);
  const auto again = ReadTextRows(folder / "again.txt");
  EXPECT_EQ(TextAt(again, 20, 20, 8), "とくてん");
  EXPECT_NE(DialogHeading(again), gameOverHeading);
  EXPECT_EQ(DialogHeading(ReadTextRows(folder / "over2.txt")), gameOverHeading);
  EXPECT_EQ(MenuHeading(ReadTextRows(folder / "menu.txt")), menuHeading);
}

TEST(Keyboard, TheRulesScreenChangesEverySettingByKeysAndSavesIt) {
  struct Case {
    const char* what;
    int catDelay, highestDigit, stopRule;  // in the file before
    std::string keys;                      // on the rules screen, from the first key
    int savedDelay, savedDigit, savedStop;
  };
  const Case cases[] = {
      {"by Tab", 1000, 9, 3,
       Keys("tab") + Keys("return") +                   // shown on １から５まで, chosen
           Keys("tab", 3) + Keys("return") +            // ３回まで
           Keys("tab", 2) + Keys("return", 2) +         // ▲ twice
           Keys("tab") + Keys("return") +               // ▼ once
           Keys("tab") + Keys("return") + Wait(1500) +  // テスト: the cat turns
           Keys("tab") + Keys("return"),                // きめたよ
       1100, 5, 2},
      {"by the arrows", 1000, 5, 2,
       Keys("right", 2) + Keys("return") +  // shown on １から５まで, right to １から９まで
           Keys("down") + Keys("return") +                 // いつもとめる
           Keys("down", 4) + Keys("return", 3) +           // ▼ three times
           Keys("right") + Keys("down") + Keys("return"),  // テスト, then down to きめたよ
       700, 9, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataFolder folder;
    WriteFile(folder / "mira.dat", DataFileWith(c.catDelay, c.highestDigit, c.stopRule));
    auto result = RunMira(
        toMenu + KeyMenu(MenuItem::rules) + Wait(300) + c.keys + Wait(300) + "text menu.txt\nend\n",
        folder.Path());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(MenuHeading(ReadTextRows(folder / "menu.txt")), menuHeading);
    EXPECT_EQ(ReadFile(folder / "mira.dat"), DataFileWith(c.savedDelay, c.savedDigit, c.savedStop));
  }
}

TEST(Keyboard, TheHighlightOnTheRulesScreenKeepsTheChosenLookUnderItAndAfterIt) {
  DataFolder folder;
  WriteFile(folder / "mira.dat", DataFileWith(1000, 5, 2));
  // Shown on １から５まで (chosen), moved down to いつもとめる, chosen there, moved on.
  auto result =
      RunMira(toMenu + KeyMenu(MenuItem::rules) + Wait(300) + "shot plain.png\n" + Keys("down") +
                  "shot onChosen.png\n" + Keys("down") + Keys("return") + "shot chosen.png\n" +
                  Keys("down") + "shot after.png\n" + Keys("up", 2) + "shot up.png\nend\n",
              folder.Path());
  ASSERT_EQ(result.status, 0) << result.err;
  const Rect digits15 = {304, 104, 416, 136}, always = {368, 152, 480, 184},
             upToThree = {368, 184, 480, 216};
  const uint32_t pressedFace = PaletteRgb(13), raisedFace = PaletteRgb(12);
  const Shot plain = ReadShot(folder / "plain.png");
  ASSERT_EQ(plain.width, 640);
  ExpectHighlight(ReadShot(folder / "onChosen.png"), digits15, pressedFace);
  EXPECT_EQ(DifferencesOutside(plain, ReadShot(folder / "onChosen.png"), digits15), 0);
  const Shot chosen = ReadShot(folder / "chosen.png"), after = ReadShot(folder / "after.png");
  ExpectHighlight(chosen, always, pressedFace);
  EXPECT_EQ(chosen.At(upToThree.x0 + 5, upToThree.y0 + 5),
            raisedFace);  // the rule chosen before is raised
  ExpectHighlight(after, upToThree, raisedFace);
  // Off again, いつもとめる is drawn pressed as the mouse would have left it, shared row included.
  EXPECT_EQ(after.At(always.x0 + 5, always.y0 + 5), pressedFace);
  EXPECT_EQ(after.At(always.x0, always.y0 + 10), PaletteRgb(3));
  // Up past it to the digits: the row it shares with ３回まで below is that raised frame's black
  // outline again, as the screen drew it.
  const Shot up = ReadShot(folder / "up.png");
  EXPECT_EQ(up.At(always.x0 + 5, always.y0 + 5), pressedFace);
  EXPECT_EQ(up.At(always.x0, always.y0 + 10), PaletteRgb(3));
  EXPECT_EQ(up.At(400, always.y1), PaletteRgb(0));
  EXPECT_EQ(DifferencesOutside(chosen, up, {304, 104, 536, 184}), 0);
}

TEST(Keyboard, TheHelpPagesTurnThroughAllThreeAndCloseByKeys) {
  DataFolder folder;
  auto result = RunMira(
      toMenu + KeyMenu(MenuItem::howToPlay) + Wait(300) + "shot plain.png\ntext page1.txt\n" +
          Keys("return") + "shot shown.png\n" + Keys("return") + "text page2.txt\n" +
          Keys("space") + "text page3.txt\n" + Keys("return") + "text page1again.txt\n" +
          Keys("left") + "shot close.png\n" + Keys("return") + Wait(300) + "text menu.txt\nend\n",
      folder.Path());
  ASSERT_EQ(result.status, 0) << result.err;
  const Rect next = {160, 344, 304, 376}, close = {8, 344, 152, 376};
  const Shot plain = ReadShot(folder / "plain.png"), shown = ReadShot(folder / "shown.png");
  ASSERT_EQ(plain.width, 640);
  ExpectHighlight(shown, next, PaletteRgb(12));
  EXPECT_EQ(DifferencesOutside(plain, shown, next), 0);
  ExpectHelpPage(ReadTextRows(folder / "page1.txt"), 1);
  ExpectHelpPage(ReadTextRows(folder / "page2.txt"), 2);
  ExpectHelpPage(ReadTextRows(folder / "page3.txt"), 3);
  ExpectHelpPage(ReadTextRows(folder / "page1again.txt"), 1);
  ExpectHighlight(ReadShot(folder / "close.png"), close, PaletteRgb(12));
  EXPECT_EQ(MenuHeading(ReadTextRows(folder / "menu.txt")), menuHeading);
}

// Esc closes the help pages from any page, by keys or after clicks, as みました does.
TEST(Keyboard, EscClosesTheHelpPagesFromAnyPage) {
  const struct {
    const char* what;
    std::string before;
  } cases[] = {
      {"at once", ""},
      {"with the highlight shown", Keys("left")},
      {"on page 3 by keys", Keys("return", 3)},
      {"on page 2 by a click", Click(232, 360) + Wait(100)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DataFolder folder;
    auto result = RunMira(toMenu + KeyMenu(MenuItem::howToPlay) + Wait(300) + c.before +
                              Key("esc") + Wait(300) + "text menu.txt\nend\n",
                          folder.Path());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(MenuHeading(ReadTextRows(folder / "menu.txt")), menuHeading);
  }
}

// Esc leaves the rules screen as きめたよ does but keeps none of its choices: the file is not
// written, and the screen opened again shows the rules it had, which きめたよ then saves.
TEST(Keyboard, EscLeavesTheRulesScreenWithoutKeepingItsChoices) {
  const std::string delivered = ReadFile(fs::path(MIRA_SOURCE_DIR) / "data" / "mira.dat");
  const struct {
    const char* what;
    std::string choices;
  } cases[] = {
      {"chosen by clicks", Click(480, 120) + Click(424, 232) + Click(448, 280) + Wait(50)},
      {"chosen by keys", Keys("right", 2) + Keys("return") + Keys("tab", 5) + Keys("return")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DataFolder folder;
    WriteFile(folder / "mira.dat", DataFileWith(1000, 5, 2));
    LiveSession session(folder.Path());
    auto menu = session.TextAfter(toMenu + KeyMenu(MenuItem::rules) + Wait(300) + c.choices +
                                  Key("esc") + Wait(300));
    EXPECT_EQ(MenuHeading(menu), menuHeading);
    EXPECT_EQ(ReadFile(folder / "mira.dat"), DataFileWith(1000, 5, 2));
    auto rules = session.TextAfter(KeyMenu(MenuItem::rules) + Wait(300) + "shot again.png\n");
    EXPECT_EQ(TextAt(rules, 5, 25, 30), rulesHeading);
    EXPECT_EQ(TextAt(rules, 20, 39, 10), "　　　１０");
    const Shot again = ReadShot(folder / "again.png");
    // １から５まで and ３回まで pressed, as on entry: a face pixel in colour 13, else 12.
    EXPECT_EQ(again.At(309, 109), PaletteRgb(13));
    EXPECT_EQ(again.At(429, 109), PaletteRgb(12));
    EXPECT_EQ(again.At(373, 189), PaletteRgb(13));
    EXPECT_EQ(again.At(373, 221), PaletteRgb(12));
    session.TextAfter(LeaveRules());
    EXPECT_EQ(session.End(), 0);
    EXPECT_EQ(ReadFile(folder / "mira.dat"), DataFileWith(1000, 5, 2));
  }
}

// An Esc on the menu and as the game is chosen, and five Returns as the help pages are closed:
// the game that follows is the game that follows no keys at all.
TEST(Keyboard, KeysTypedOnEarlierScreensNeverActInTheGame) {
  // The keys come while the button is held, once the screen has seen the press.
  const std::string closeHelp = "move 80 360\npress\nwait 5\n";
  const std::string startGame = "clock 12:00:00\nmove 300 130\npress\nwait 5\n";
  const std::string staleKeys = toMenu + Keys("esc") + ClickMenu(MenuItem::howToPlay) + Wait(300) +
                                closeHelp + Keys("return", 5) + "release\n" + Wait(300) +
                                startGame + Key("esc") + "wait 5\nrelease\n";
  const std::string noKeys = toMenu + Wait(20) + ClickMenu(MenuItem::howToPlay) + Wait(300) +
                             closeHelp + Wait(100) + "release\n" + Wait(300) + startGame +
                             "wait 5\nrelease\n";
  const std::string inGame =
      "beeps start.txt\nwait 2400\nbeeps fell.txt\nshot game.png\ntext game.txt\nend\n";
  DataFolder stale, plain;
  auto staleRun = RunMira(staleKeys + inGame, stale.Path());
  auto plainRun = RunMira(noKeys + inGame, plain.Path());
  ASSERT_EQ(staleRun.status, 0) << staleRun.err;
  ASSERT_EQ(plainRun.status, 0) << plainRun.err;
  const auto rows = ReadTextRows(stale / "game.txt");
  EXPECT_EQ(TextAt(rows, 20, 20, 8), "とくてん");
  EXPECT_NE(DialogHeading(rows), gameOverHeading);
  EXPECT_EQ(std::stoi(ReadFile(stale / "fell.txt")) - std::stoi(ReadFile(stale / "start.txt")),
            2);  // two falls
  const Shot game = ReadShot(stale / "game.png");
  ASSERT_EQ(game.width, 640);
  EXPECT_EQ(DifferencesOutside(game, ReadShot(plain / "game.png"), {0, 0, -1, -1}), 0);
  EXPECT_EQ(ReadFile(stale / "game.txt"), ReadFile(plain / "game.txt"));
}

}  // namespace
