// The play screen through the real program: falls, moves, a drop that clears a column, the
// game-over box, a new ranking entry named on the name keyboard, and the space key's rules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "device/cp932.h"
#include "device/random.h"
#include "game/board.h"
#include "tests/scenario/scenario.h"

using namespace scenario;

namespace {

// An image block of one colour, in a file slot of slotBytes.
std::string SolidBlock(int side, int colour, std::size_t slotBytes) {
  std::string block = {char(side), 0, char(side), 0};
  for (int row = 0; row < side; ++row)
    for (int plane = 0; plane < 4; ++plane)
      block += std::string(side / 8, (colour >> plane & 1) != 0 ? '\xFF' : '\0');
  block.resize(slotBytes, '\0');
  return block;
}

// Digit d is drawn in palette colour d, so a shot shows the board; the cat's poses in 5, 6, 9.
void WritePictures(const DataFolder& folder) {
  std::ofstream digits(folder / "NUM1TO9.PAT", std::ios::binary);
  for (int digit = 1; digit <= 9; ++digit) digits << SolidBlock(32, digit, 680);
  std::ofstream cat(folder / "NYAN.PAT", std::ios::binary);
  for (int colour : {5, 6, 9}) cat << SolidBlock(48, colour, 1392);
}

using Ranking = std::vector<std::pair<std::string, int>>;  // UTF-8 names

void WriteDataFile(const DataFolder& folder, int catDelay, int highestDigit, int stopRule,
                   const Ranking& ranking) {
  std::ofstream file(folder / "mira.dat", std::ios::binary);
  for (int setting : {catDelay, highestDigit, stopRule, 0}) file << ' ' << setting << " \r\n";
  for (const auto& [name, score] : ranking) file << Sjis(name) << "\r\n " << score << "\r\n";
}

uint32_t CellColour(const Shot& shot, int column, int row) {
  return shot.At(96 + 32 * column + 16, 64 + 32 * row + 16);
}

// What a cell of the board looks like with these pictures: its digit's colour, or the well's.
uint32_t ColourOfCell(int16_t cell) { return PaletteRgb(cell == emptyCell ? 14 : cell); }

int Beeps(const DataFolder& folder, const std::string& name) {
  return std::atoi(ReadFile(folder / name).c_str());
}

const std::string toMenu = PassCredits("up");

// Starts a game from the menu with the press and release inside the first 1/32 s of the given
// time, the resolution at which Randomize sees the clock.
std::string StartGameAt(const std::string& clock) {
  return "clock " + clock + "\nmove 300 130\npress\nwait 5\nrelease\n";
}

// The first moves of a game, played on the program's own generator and board logic.
struct Plan {
  std::string clock;
  BoardGame start;    // after StartBoard and the first block
  int target = 0;     // the column where the first block, after two fall steps, makes ten
  BoardGame cleared;  // after that column is cleared and the next block comes in
};

Plan FindPlan(int16_t highestDigit) {
  for (int minute = 0; minute < 60; ++minute) {
    Plan plan;
    device::SetRandomSeed(device::initialRandomSeed);
    Randomize(12 * 3600 + 60 * minute + 0.005);
    StartBoard(plan.start, highestDigit, Random);
    SpawnBlock(plan.start, highestDigit, Random);
    const FallingBlock first = plan.start.block;
    for (int column = firstWellColumn; column <= lastWellColumn; ++column) {
      const bool makesTen = (first.digit + plan.start.board.cells[column][bottomRow]) % 10 == 0;
      if (column != first.column && makesTen) plan.target = column;
    }
    if (plan.target == 0) continue;
    plan.clock = "12:" + std::string(minute < 10 ? "0" : "") + std::to_string(minute) + ":00";
    plan.cleared = plan.start;
    FallStep(plan.cleared);
    FallStep(plan.cleared);
    const int direction = plan.target > first.column ? +1 : -1;
    while (plan.cleared.block.column != plan.target) ShiftBlock(plan.cleared, direction);
    DropBlock(plan.cleared);
    EXPECT_EQ(LandBlock(plan.cleared).kind, LandingOutcome::columnCleared);
    SpawnBlock(plan.cleared, highestDigit, Random);
    return plan;
  }
  ADD_FAILURE() << "no minute gives a clearable first block";
  return {};
}

// stopRule 3: a game from the menu whose first block falls two rows, moves aside and is dropped
// onto a digit that makes ten with it; then Esc, the game-over box, the menu choice and a name.
TEST(PlayScreen, FallMoveClearGameOverAndRankingEntry) {
  DataFolder folder;
  WritePictures(folder);
  WriteDataFile(folder, 100, 9, 3,
                {{"たろう", 30}, {"はなこ", 20}, {"けん", 10}, {"ゆき", 0}, {"そら", 0}});
  const Plan plan = FindPlan(9);
  ASSERT_NE(plan.target, 0);
  const FallingBlock first = plan.start.block;
  std::string moves;
  for (int column = first.column; column != plan.target;
       column += plan.target > first.column ? 1 : -1)
    moves += plan.target > first.column ? "key right\n" : "key left\n";
  const std::string script = toMenu + "beeps menu.txt\n" + StartGameAt(plan.clock) +
                             "wait 100\ntext start.txt\n"
                             "key space\n"  // holds nothing under stopRule 3
                             "wait 2400\nbeeps fell.txt\nshot fell.png\n" +
                             moves +
                             "key return\nwait 300\nshot cleared.png\ntext cleared.txt\n"
                             "key esc\nwait 200\nshot over.png\ntext over.txt\n" +
                             ClickBox(BoxButton::second) +
                             "wait 200\n"  // back to the menu, after the name
                             "click 272 152\nclick 208 120\nclick 576 88\n"  // み, ら, " できたよ "
                             "wait 300\ntext menu.txt\nend\n";
  auto result = RunMira(script, folder.Path());
  ASSERT_EQ(result.status, 0) << result.err;

  auto start = ReadTextRows(folder / "start.txt");
  EXPECT_EQ(TextAt(start, 20, 20, 8), "とくてん");
  EXPECT_EQ(TextAt(start, 20, 30, 10), "　　　　０");
  EXPECT_EQ(TextAt(start, 9, 3, 12), "  ←→キー  ");
  EXPECT_EQ(TextAt(start, 11, 3, 12), std::string(12, ' '));  // no space key lines under stopRule 3
  EXPECT_EQ(TextAt(start, 12, 3, 12), std::string(12, ' '));
  EXPECT_EQ(TextAt(start, 14, 3, 12), "リターンキー");
  EXPECT_EQ(TextAt(start, 7, 56, 2), "①");
  EXPECT_EQ(TextAt(start, 7, 59, 16), "たろう          ");
  EXPECT_EQ(TextAt(start, 8, 69, 9), "   30てん");

  // One row per second of the clock, each with a beep; the space key held nothing.
  EXPECT_EQ(Beeps(folder, "fell.txt") - Beeps(folder, "menu.txt"), 2);
  Shot fell = ReadShot(folder / "fell.png");
  ASSERT_EQ(fell.width, 640);
  EXPECT_EQ(CellColour(fell, first.column, 2), PaletteRgb(first.digit));
  EXPECT_EQ(CellColour(fell, first.column, 0), PaletteRgb(14));
  EXPECT_EQ(CellColour(fell, first.column, 1), PaletteRgb(14));
  for (int column = firstWellColumn; column <= lastWellColumn; ++column)
    EXPECT_EQ(CellColour(fell, column, bottomRow),
              ColourOfCell(plan.start.board.cells[column][bottomRow]))
        << column;

  // The cleared column is gone with the next block's redraw; the score shows 2 blocks' points.
  Shot cleared = ReadShot(folder / "cleared.png");
  const FallingBlock next = plan.cleared.block;
  for (int column = firstWellColumn; column <= lastWellColumn; ++column)
    for (int row = 0; row <= bottomRow; ++row) {
      const int16_t cell =
          column == next.column && row == 0 ? next.digit : plan.cleared.board.cells[column][row];
      EXPECT_EQ(CellColour(cleared, column, row), ColourOfCell(cell)) << column << "," << row;
    }
  EXPECT_EQ(cleared.At(372, 301), PaletteRgb(5));  // the cat back at rest
  EXPECT_EQ(TextAt(ReadTextRows(folder / "cleared.txt"), 20, 30, 10), "　　　２０");

  auto over = ReadTextRows(folder / "over.txt");
  EXPECT_EQ(TextAt(over, 10, 30, 24), "　≡ ゲームオーバー ≡　");
  EXPECT_EQ(TextAt(over, 12, 30, 24), "　 　も う い ち ど　 　");
  EXPECT_EQ(TextAt(over, 14, 30, 24), "　　メニューにもどる　　");
  EXPECT_EQ(TextAt(ReadTextRows(folder / "menu.txt"), 9, 29, 24), "    ゲームをはじめる　  ");

  // 20 goes below the older 20; the names the panel showed are saved filled to 16 bytes.
  auto slot = [](const char* name, std::size_t blanks, const char* score) {
    return Sjis(name) + std::string(blanks, ' ') + "\r\n " + score + "\r\n";
  };
  EXPECT_EQ(ReadFile(folder / "mira.dat"),
            " 100 \r\n 9 \r\n 3 \r\n 0 \r\n" + slot("たろう", 10, "30") + slot("はなこ", 10, "20") +
                slot("みら", 0, "20") + slot("けん", 12, "10") + slot("ゆき", 12, "0"));
}

// stopRule 2: three pauses a game hold the falls, the fourth space does nothing, and the next
// game pauses again. Scores this short game cannot reach keep the name keyboard away.
TEST(PlayScreen, ThreePausesAGameUnderStopRule2) {
  DataFolder folder;
  WritePictures(folder);
  WriteDataFile(folder, 100, 5, 2,
                {{"あ", 5000}, {"い", 4000}, {"う", 3000}, {"え", 2000}, {"お", 1000}});
  std::string script = toMenu + StartGameAt("12:00:00") + "wait 100\ntext guide.txt\n";
  for (int pause = 1; pause <= 4; ++pause) {
    const std::string n = std::to_string(pause);
    script += "beeps before" + n + ".txt\nkey space\nwait 1500\nbeeps after" + n + ".txt\n";
    if (pause < 4) script += "key space\nwait 1500\n";
  }
  script += "key esc\nwait 200\n" + ClickBox(BoxButton::first) +
            "wait 200\n"  // once more
            "beeps again.txt\nkey space\nwait 1500\nbeeps againAfter.txt\n"
            "key space\nwait 1500\nbeeps againResumed.txt\nend\n";
  auto result = RunMira(script, folder.Path());
  ASSERT_EQ(result.status, 0) << result.err;

  auto guide = ReadTextRows(folder / "guide.txt");
  EXPECT_EQ(TextAt(guide, 11, 3, 12), "スペースキー");
  EXPECT_EQ(TextAt(guide, 12, 3, 12), "　と め る  ");
  for (int pause = 1; pause <= 3; ++pause) {
    const std::string n = std::to_string(pause);
    EXPECT_EQ(Beeps(folder, "after" + n + ".txt"), Beeps(folder, "before" + n + ".txt"))
        << "pause " << pause;
  }
  EXPECT_GE(Beeps(folder, "after4.txt") - Beeps(folder, "before4.txt"),
            1);  // the fourth did not hold
  EXPECT_EQ(Beeps(folder, "againAfter.txt"), Beeps(folder, "again.txt"));  // a new game holds again
  EXPECT_GE(Beeps(folder, "againResumed.txt") - Beeps(folder, "againAfter.txt"), 1);
  EXPECT_EQ(ReadFile(folder / "mira.dat").substr(0, 16), " 100 \r\n 5 \r\n 2 \r");
}

}  // namespace
