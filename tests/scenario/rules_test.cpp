// The rules screen through the real program: entry values, the cat delay, presses, the test of
// the cat, the beeping squares, and saving on the way out, with its file faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "tests/scenario/scenario.h"

using namespace scenario;
namespace fs = std::filesystem;

namespace {

const std::string openRules = ClickMenu(MenuItem::rules) + Wait(100);
const std::string toRules = PassCredits() + openRules;
const std::string leave = LeaveRules();

// The buttons' frames in pixels, corners included.
struct FramePixels {
  int x0, y0, x1, y1;
};
constexpr FramePixels buttons[9] = {
    {432, 344, 512, 376}, {304, 104, 416, 136}, {424, 104, 536, 136},
    {432, 264, 464, 296}, {432, 296, 464, 328}, {368, 152, 480, 184},
    {368, 184, 480, 216}, {368, 216, 480, 248}, {480, 296, 544, 328}};

std::string ClickOn(int button) {
  const FramePixels& b = buttons[button];
  return "click " + std::to_string((b.x0 + b.x1) / 2) + " " + std::to_string((b.y0 + b.y1) / 2) +
         "\n";
}

// A face pixel next to the bevel, never under text: colour 13 pressed, 12 raised.
bool LooksPressed(const Shot& shot, int button) {
  const FramePixels& b = buttons[button];
  uint32_t face = shot.At(b.x0 + 5, b.y0 + 5);
  EXPECT_TRUE(face == PaletteRgb(13) || face == PaletteRgb(12)) << "button " << button;
  return face == PaletteRgb(13);
}

std::string SettingLine(int value) {
  return (value < 0 ? "-" : " ") + std::to_string(std::abs(value)) + " \r\n";
}

// The delivered ranking: lines 5 to 14 of the delivered file.
std::string DeliveredRanking() {
  std::string file = ReadFile(fs::path(MIRA_SOURCE_DIR) / "data" / "mira.dat");
  std::size_t pos = 0;
  for (int line = 0; line < 4; ++line) pos = file.find('\n', pos) + 1;
  return file.substr(pos);
}

std::string DataFileWith(int catDelay, int highestDigit, int stopRule, int spareSetting = 0) {
  return SettingLine(catDelay) + SettingLine(highestDigit) + SettingLine(stopRule) +
         SettingLine(spareSetting) + DeliveredRanking();
}

void WriteFile(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

int BeepsIn(const fs::path& file) { return std::stoi(ReadFile(file)); }

constexpr const char* blankValue = "          ";

struct EntryCase {
  int highestDigit, stopRule;
  int pressedDigitButton, pressedStopButton;
  int storedDigit, storedStop;
};

TEST(RulesScreen, EntryShowsTheCurrentChoicesAndReplacesValuesNotOffered) {
  const EntryCase cases[] = {
      {5, 0, 1, 7, 5, 3}, {9, 1, 2, 5, 9, 1}, {5, 2, 1, 6, 5, 2},
      {9, 3, 2, 7, 9, 3}, {7, 4, 2, 7, 9, 3},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE("highestDigit " + std::to_string(c.highestDigit) + ", stopRule " +
                 std::to_string(c.stopRule));
    DataFolder folder;
    WriteFile(folder / "mira.dat", DataFileWith(1000, c.highestDigit, c.stopRule, 7));
    auto result = RunMira(toRules + "shot entry.png\ntext entry.txt\n" + leave + "text menu.txt\n",
                          folder.Path());
    ASSERT_EQ(result.status, 0) << result.err;
    Shot shot = ReadShot(folder / "entry.png");
    ASSERT_EQ(shot.width, 640);
    for (int button : {1, 2})
      EXPECT_EQ(LooksPressed(shot, button), button == c.pressedDigitButton) << button;
    for (int button : {5, 6, 7})
      EXPECT_EQ(LooksPressed(shot, button), button == c.pressedStopButton) << button;
    for (int button : {0, 3, 4, 8}) EXPECT_FALSE(LooksPressed(shot, button)) << button;
    EXPECT_EQ(TextAt(ReadTextRows(folder / "entry.txt"), 20, 39, 10), "　　　１０");
    // Leaving stores the replaced values; the spare setting passes through untouched.
    EXPECT_EQ(ReadFile(folder / "mira.dat"), DataFileWith(1000, c.storedDigit, c.storedStop, 7));
    EXPECT_EQ(MenuHeading(ReadTextRows(folder / "menu.txt")), menuHeading);
  }
}

TEST(RulesScreen, LooksAsDrawn) {
  DataFolder folder;
  auto result = RunMira(toRules + "shot rules.png\ntext rules.txt\nend\n", folder.Path());
  ASSERT_EQ(result.status, 0) << result.err;
  Shot shot = ReadShot(folder / "rules.png");
  ASSERT_EQ(shot.width, 640);
  EXPECT_EQ(shot.At(81, 49), PaletteRgb(12));  // the main panel
  EXPECT_EQ(shot.At(560, 336), PaletteRgb(12));
  EXPECT_EQ(shot.At(561, 336), PaletteRgb(11));  // the work area around it
  EXPECT_EQ(shot.At(188, 60), PaletteRgb(0));    // the heading's plate: black edge, colour 9 inside
  EXPECT_EQ(shot.At(189, 61), PaletteRgb(9));
  EXPECT_EQ(shot.At(436, 84), PaletteRgb(0));
  for (FramePixels plate :
       {FramePixels{124, 108, 300, 132}, {252, 268, 428, 292}, {188, 156, 364, 180}}) {
    EXPECT_EQ(shot.At(plate.x0, plate.y0), PaletteRgb(0));
    EXPECT_EQ(shot.At(plate.x1, plate.y1), PaletteRgb(0));
    EXPECT_EQ(shot.At(plate.x0 + 1, plate.y0 + 1), PaletteRgb(4));
    EXPECT_EQ(shot.At(plate.x1 - 1, plate.y1 - 1), PaletteRgb(4));
  }
  EXPECT_EQ(shot.At(428, 340), PaletteRgb(1));  // the plate around きめたよ
  EXPECT_EQ(shot.At(516, 380), PaletteRgb(1));
  // The delivered file chooses digits 1 to 5 and holding at any time: buttons 1 and 5 pressed.
  for (int button = 0; button < 9; ++button)
    EXPECT_EQ(shot.At(buttons[button].x0, buttons[button].y0),
              PaletteRgb(button == 1 || button == 5 ? 3 : 0))
        << button;
  // The value box in colour 3 with the figures in yellow on it.
  int yellow = 0;
  for (int y = 302; y <= 322; ++y)
    for (int x = 334; x <= 386; ++x) {
      uint32_t pixel = shot.At(x, y);
      EXPECT_TRUE(pixel == PaletteRgb(3) || pixel == 0xFFFF00u) << x << "," << y;
      yellow += pixel == 0xFFFF00u;
    }
  EXPECT_GT(yellow, 20);
  auto rows = ReadTextRows(folder / "rules.txt");
  const struct {
    int row, column;
    const char* text;
  } texts[] = {
      {5, 25, "ゲームのいろんなルールをきめる"},
      {8, 17, "おちてくるブロックは，"},
      {8, 40, "１から５まで"},
      {8, 55, "１から９まで"},
      {11, 25, "とめかたのしゅるいは，"},
      {11, 48, "いつもとめる"},
      {13, 48, "　３回まで　"},
      {15, 48, "　とめない　"},
      {18, 33, "ネコのうごくはやさは，"},
      {18, 56, "▲"},
      {20, 56, "▼"},
      {20, 62, "テスト"},
      {23, 56, "きめたよ"},
  };
  for (const auto& t : texts) {
    std::string expected = t.text;
    int columns = 0;
    for (std::size_t i = 0; i < expected.size(); i += 3)
      columns += 2;  // all full-width, 3 UTF-8 bytes each
    EXPECT_EQ(TextAt(rows, t.row, t.column, columns), expected);
  }
}

struct DelayCase {
  int fileDelay;
  int entryBeeps;
  const char* entryText;
  int button;  // 3 ▲ or 4 ▼
  int clickBeeps;
  const char* afterText;
  int savedDelay;
};

// A delay that is not a multiple of 100 shows the whole part of its hundreds and keeps its
// remainder through the steps.
TEST(RulesScreen, CatDelayStepsLimitsAndEditedValues) {
  const DelayCase cases[] = {
      {0, 0, "　　　　０", 4, 1, "　　　　０", 0},
      {32000, 0, "　　３２０", 3, 1, "　　３２０", 32000},
      {-500, 1, blankValue, 3, 0, "　　　　１", 100},
      {32767, 1, blankValue, 4, 0, "　　３１９", 31900},
      {1099, 0, "　　　１０", 4, 0, "　　　　９", 999},
      {1050, 0, "　　　１０", 3, 0, "　　　１１", 1150},
  };
  for (const DelayCase& c : cases) {
    SCOPED_TRACE("catDelay " + std::to_string(c.fileDelay));
    DataFolder folder;
    WriteFile(folder / "mira.dat", DataFileWith(c.fileDelay, 5, 1));
    auto result = RunMira(toRules + "text entry.txt\nbeeps entry.beeps\n" + ClickOn(c.button) +
                              "text after.txt\nbeeps after.beeps\n" + leave,
                          folder.Path());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(TextAt(ReadTextRows(folder / "entry.txt"), 20, 39, 10), c.entryText);
    EXPECT_EQ(BeepsIn(folder / "entry.beeps"), c.entryBeeps);
    EXPECT_EQ(TextAt(ReadTextRows(folder / "after.txt"), 20, 39, 10), c.afterText);
    EXPECT_EQ(BeepsIn(folder / "after.beeps") - c.entryBeeps, c.clickBeeps);
    EXPECT_EQ(ReadFile(folder / "mira.dat"), DataFileWith(c.savedDelay, 5, 1));
  }
}

TEST(RulesScreen, PushButtonsActAfterTheReleaseAndChoicesOnTheLevel) {
  DataFolder folder;
  auto result = RunMira(
      toRules +
          // ▲ held, then the cursor leaves it before the release.
          "move 448 280\npress\nwait 50\ntext held.txt\nshot held.png\n"
          "move 150 250\nwait 50\ntext moved.txt\n"
          "release\nwait 50\ntext released.txt\nshot released.png\n"
          // Pressed on the bare panel and dragged onto a choice.
          "move 200 250\npress\nwait 30\nmove 480 120\nwait 30\nshot dragged.png\nrelease\nwait 30\n"
          "move 200 250\npress\nwait 30\nmove 424 200\nwait 30\nrelease\nwait 30\n"
          "shot chosen.png\nbeeps beeps.txt\n" +
          leave,
      folder.Path());
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(TextAt(ReadTextRows(folder / "held.txt"), 20, 39, 10), "　　　１０");
  EXPECT_TRUE(LooksPressed(ReadShot(folder / "held.png"), 3));
  EXPECT_EQ(TextAt(ReadTextRows(folder / "moved.txt"), 20, 39, 10), "　　　１０");
  EXPECT_EQ(TextAt(ReadTextRows(folder / "released.txt"), 20, 39, 10), "　　　１１");
  EXPECT_FALSE(LooksPressed(ReadShot(folder / "released.png"), 3));
  Shot dragged = ReadShot(folder / "dragged.png");  // chosen at the press, before the release
  EXPECT_FALSE(LooksPressed(dragged, 1));
  EXPECT_TRUE(LooksPressed(dragged, 2));
  Shot chosen = ReadShot(folder / "chosen.png");
  EXPECT_TRUE(LooksPressed(chosen, 2));  // the chosen button stays pressed after the release
  EXPECT_FALSE(LooksPressed(chosen, 5));
  EXPECT_TRUE(LooksPressed(chosen, 6));
  EXPECT_FALSE(LooksPressed(chosen, 7));
  EXPECT_EQ(BeepsIn(folder / "beeps.txt"), 0);
  EXPECT_EQ(ReadFile(folder / "mira.dat"), DataFileWith(1100, 9, 2));
}

TEST(RulesScreen, TheSquaresBelowThePanelOnlyBeep) {
  const struct {
    int x, y;
    bool beeps;
  } presses[] = {
      {61, 337, true},  {91, 367, true},   {92, 350, false}, {60, 350, false}, {300, 352, true},
      {571, 350, true}, {572, 350, false}, {76, 336, false}, {76, 368, false},
  };
  DataFolder folder;
  std::string script = toRules + "shot before.png\ntext before.txt\n";
  for (std::size_t i = 0; i < std::size(presses); ++i)
    script += "click " + std::to_string(presses[i].x) + " " + std::to_string(presses[i].y) +
              "\nbeeps " + std::to_string(i) + ".beeps\n";
  script +=
      "move 76 350\npress\nwait 300\nrelease\nwait 30\nbeeps held.beeps\nshot after.png\ntext after.txt\nend\n";
  auto result = RunMira(script, folder.Path());
  ASSERT_EQ(result.status, 0) << result.err;
  int beeps = 0;
  for (std::size_t i = 0; i < std::size(presses); ++i) {
    beeps += presses[i].beeps;
    EXPECT_EQ(BeepsIn(folder / (std::to_string(i) + ".beeps")), beeps)
        << presses[i].x << "," << presses[i].y;
  }
  EXPECT_EQ(BeepsIn(folder / "held.beeps"),
            beeps + 1);  // held down: one beep, then the wait for the release
  EXPECT_EQ(ReadShot(folder / "after.png").rgb, ReadShot(folder / "before.png").rgb);
  EXPECT_EQ(ReadFile(folder / "after.txt"), ReadFile(folder / "before.txt"));
}

// Three 48x48 cat poses in solid colours 2, 5 and 6, so a pixel tells the pose.
void WriteTestCat(const fs::path& file) {
  const int poseColours[3] = {2, 5, 6};
  std::string bytes;
  for (int colour : poseColours) {
    std::string slot(1392, '\0');
    slot[0] = 48, slot[2] = 48;
    for (int row = 0; row < 48; ++row)
      for (int plane = 0; plane < 4; ++plane)
        for (int byte = 0; byte < 6; ++byte)
          slot[4 + row * 24 + plane * 6 + byte] = (colour >> plane & 1) ? '\xFF' : '\0';
    bytes += slot;
  }
  WriteFile(file, bytes);
}

TEST(RulesScreen, TestShowsTheCatTurnAtTheGamesPaceAndEndsAtRest) {
  DataFolder folder;
  WriteTestCat(folder / "NYAN.PAT");
  // At catDelay 1000 each picture stays 1000 idle steps of 0.1 ms: 100 ms.
  std::string script = toRules + "shot rest.png\nmove 512 312\npress\nwait 30\nrelease\nwait 50\n";
  for (int picture = 1; picture <= 7; ++picture)
    script += "shot turn" + std::to_string(picture) + ".png\nwait 100\n";
  for (int step = 0; step < 10; ++step) script += ClickOn(4);
  script +=
      "beeps zero.beeps\ntext zero.txt\nmove 512 312\npress\nwait 30\nrelease\nwait 1\nshot instant.png\n" +
      ClickOn(3) + "text after.txt\nend\n";
  auto result = RunMira(script, folder.Path());
  ASSERT_EQ(result.status, 0) << result.err;
  auto poseColour = [](int pose) { return PaletteRgb(pose == 1 ? 2 : pose == 2 ? 5 : 6); };
  EXPECT_EQ(ReadShot(folder / "rest.png").At(600, 310), poseColour(1));
  EXPECT_EQ(ReadShot(folder / "rest.png").At(576, 288), poseColour(1));  // its top-left corner
  const int poses[7] = {2, 3, 2, 3, 2, 3, 1};
  for (int picture = 1; picture <= 7; ++picture)
    EXPECT_EQ(ReadShot(folder / ("turn" + std::to_string(picture) + ".png")).At(600, 310),
              poseColour(poses[picture - 1]))
        << "picture " << picture;
  EXPECT_EQ(BeepsIn(folder / "zero.beeps"), 0);
  EXPECT_EQ(TextAt(ReadTextRows(folder / "zero.txt"), 20, 39, 10), "　　　　０");
  // At catDelay 0 the turn takes no time: a millisecond after the release the cat is at rest
  // and the next click acts at once.
  EXPECT_EQ(ReadShot(folder / "instant.png").At(600, 310), poseColour(1));
  EXPECT_EQ(TextAt(ReadTextRows(folder / "after.txt"), 20, 39, 10), "　　　　１");
}

// At catDelay 1000 the test lasts 600 ms from the release of テスト. A click on ▲ released at
// any moment inside it, up to its last millisecond, is lost; a click after it acts.
TEST(RulesScreen, AClickDuringTheTestIsLostToItsLastMoment) {
  DataFolder folder;
  WriteTestCat(folder / "NYAN.PAT");
  const int releasedBeforeTheEnd[] = {400, 100, 50, 1};
  std::string script = toRules;
  for (int early : releasedBeforeTheEnd) {
    const std::string name = std::to_string(early);
    script += "move 512 312\npress\nwait 30\nrelease\nwait " + std::to_string(600 - 20 - early) +
              "\nmove 448 280\npress\nwait 20\nrelease\nshot during" + name + ".png\nwait " +
              std::to_string(early + 50) + "\ntext after" + name + ".txt\n";
  }
  script += ClickOn(3) + "text clicked.txt\nend\n";
  auto result = RunMira(script, folder.Path());
  ASSERT_EQ(result.status, 0) << result.err;
  for (int early : releasedBeforeTheEnd) {
    SCOPED_TRACE("released " + std::to_string(early) + " ms before the end");
    const std::string name = std::to_string(early);
    // Released while the cat still turns: pose 2 or 3 (colour 5 or 6), not at rest (colour 2).
    const uint32_t pose = ReadShot(folder / ("during" + name + ".png")).At(600, 310);
    EXPECT_TRUE(pose == PaletteRgb(5) || pose == PaletteRgb(6)) << std::hex << pose;
    EXPECT_EQ(TextAt(ReadTextRows(folder / ("after" + name + ".txt")), 20, 39, 10), "　　　１０");
  }
  EXPECT_EQ(TextAt(ReadTextRows(folder / "clicked.txt"), 20, 39, 10), "　　　１１");
}

TEST(RulesScreen, TheSavedRulesOutliveARestartAndTheGameFollowsThem) {
  DataFolder folder;
  auto result = RunMira(toRules + ClickOn(2) + ClickOn(7) + leave +
                            // The STOP key, then back to the start, which reads mira.dat again.
                            Key("stop") + Wait(100) + ClickBox(BoxButton::second) + Wait(300) +
                            Key("space") + Wait(500) + openRules + "shot reentered.png\n" + leave +
                            ClickMenu(MenuItem::play) + Wait(100) + "text game.txt\nend\n",
                        folder.Path());
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(ReadFile(folder / "mira.dat"), DataFileWith(1000, 9, 3));
  Shot reentered = ReadShot(folder / "reentered.png");
  ASSERT_EQ(reentered.width, 640);
  EXPECT_FALSE(LooksPressed(reentered, 1));
  EXPECT_TRUE(LooksPressed(reentered, 2));
  EXPECT_FALSE(LooksPressed(reentered, 5));
  EXPECT_TRUE(LooksPressed(reentered, 7));
  // Never holding: the game's key guide has no space-key lines between the arrows and return.
  auto game = ReadTextRows(folder / "game.txt");
  EXPECT_EQ(TextAt(game, 10, 3, 12), "　うごかす　");
  EXPECT_EQ(TextAt(game, 11, 3, 12), std::string(12, ' '));
  EXPECT_EQ(TextAt(game, 12, 3, 12), std::string(12, ' '));
  EXPECT_EQ(TextAt(game, 14, 3, 12), "リターンキー");
}

TEST(RulesScreen, LeavingWithoutChangesStillWritesTheFile) {
  DataFolder folder;
  // Settings without blanks read the same, but a save writes them in its own form.
  WriteFile(folder / "mira.dat", "1000\r\n5\r\n1\r\n0\r\n" + DeliveredRanking());
  auto result = RunMira(toRules + leave + "end\n", folder.Path());
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(ReadFile(folder / "mira.dat"), DataFileWith(1000, 5, 1));
}

TEST(RulesScreen, AFailedSaveShowsTheErrorDialogAndTheRetryCompletesIt) {
  const struct {
    const char* fault;
    std::string heading;
  } cases[] = {
      {"fail write 61\n", diskFullHeading},
      {"fail open 70\n", writeProtectedHeading},
  };
  const std::string oldContent = ReadFile(fs::path(MIRA_SOURCE_DIR) / "data" / "mira.dat");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    DataFolder folder;
    LiveSession session(folder.Path());
    auto dialog = session.TextAfter(toRules + ClickOn(3) + c.fault + leave);
    EXPECT_EQ(DialogHeading(dialog), c.heading);
    EXPECT_EQ(ReadFile(folder / "mira.dat"), oldContent);                   // the old file, whole
    auto menu = session.TextAfter(ClickBox(BoxButton::first) + Wait(100));  // 再試行
    EXPECT_EQ(MenuHeading(menu), menuHeading);
    EXPECT_EQ(ReadFile(folder / "mira.dat"), DataFileWith(1100, 5, 1));  // the new file, whole
    EXPECT_EQ(session.End(), 0);
  }
}

}  // namespace
