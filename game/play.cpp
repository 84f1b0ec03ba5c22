// The play screen: the well, the score box, the ranking panel, the cat, the key guide, and the
// play loop that runs games one after another until the player goes back to the menu.
#include "game/play.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "device/beeper.h"
#include "device/clock.h"
#include "device/keyboard.h"
#include "device/mouse.h"
#include "device/pictures.h"
#include "device/random.h"
#include "device/screen.h"
#include "game/board.h"
#include "game/cat_turn.h"
#include "game/exact_names.h"
#include "game/ranking.h"
#include "game/ranking_recordings.h"
#include "game/settings.h"
#include "screen_kit/frames.h"
#include "screen_kit/kit_state.h"
#include "screen_kit/messages.h"
#include "screen_kit/screen_steps.h"
#include "screen_kit/selection_box.h"
#include "screen_kit/work_area.h"

namespace {

constexpr int wellOriginX = 96, wellOriginY = 64;
constexpr int cellSize = 32;
constexpr int16_t wellColour = 14;
constexpr int catX = 348, catY = 277;
constexpr float largestShownScore = 99999;

void EraseCell(int column, int row) {
  const int x = wellOriginX + cellSize * column, y = wellOriginY + cellSize * row;
  FillBox(x, y, x + cellSize - 1, y + cellSize - 1, wellColour);
}

void DrawCell(int column, int row, int16_t value) {
  if (value >= 1 && value <= 9) {
    PutImage(wellOriginX + cellSize * column, wellOriginY + cellSize * row, DigitPicture(value));
  } else if (value == emptyCell) {
    EraseCell(column, row);
  }
}

void DrawBoard(const Board& board) {
  for (int column = firstWellColumn; column <= lastWellColumn; ++column)
    for (int row = 0; row < boardRows; ++row) DrawCell(column, row, board.cells[column][row]);
}

// The block has left (column, row); it is drawn where it is now.
void MoveBlockOnScreen(const FallingBlock& block, int column, int row) {
  EraseCell(column, row);
  DrawCell(block.column, block.row, block.digit);
}

void ShowScore(float gameScore) {
  SetTextColor(6);
  MoveTextCursor(20, 30);
  PrintText(ScoreText(gameScore), true);
}

// QUIRK: names are made exactly 16 bytes in the table itself, so they are saved with their
// trailing blanks later.
void ShowRanking() {
  for (int16_t i = 1; i <= rankedSlots; ++i) {
    SetTextColor(0);
    RankingEntry& entry = gameState.RankingTable[i];
    entry.name = (entry.name + std::string(16, ' ')).substr(0, 16);
    MoveTextCursor(static_cast<int16_t>(3 * i + 4), 59);
    PrintText((ShownName(entry) + std::string(16, ' ')).substr(0, 16), true);
    MoveTextCursor(static_cast<int16_t>(3 * i + 5), 69);
    PrintFormatted("#####", entry.score);
  }
}

void DrawRankingPanel() {
  static constexpr std::string_view circledDigits[] = {"①", "②", "③", "④", "⑤"};
  SetTextColor(0);
  DrawFrame(4, 54, 18, 25, 0);
  for (int16_t i = 1; i <= rankedSlots; ++i) {
    DrawBox(438, 48 * i + 46, 594, 48 * i + 65, 2);
    FillBox(439, 48 * i + 47, 593, 48 * i + 64, 7);
    MoveTextCursor(static_cast<int16_t>(3 * i + 4), 56);
    PrintText(Text(circledDigits[i - 1]), true);
    MoveTextCursor(static_cast<int16_t>(3 * i + 5), 74);
    PrintText(Text("てん"), true);
  }
  MoveTextCursor(5, 59);
  PrintText(Text("ランキングひょう"), true);
  ShowRanking();
}

void DrawKeyGuide() {
  struct GuideLine {
    int16_t row, colour;
    std::string_view text;
  };
  static constexpr GuideLine guide[] = {
      {6, 1, "キーボードの"},  {7, 1, " つかいかた "},  {9, 0, "  ←→キー  "},
      {10, 4, "　うごかす　"}, {11, 0, "スペースキー"}, {12, 4, "　と め る  "},
      {14, 0, "リターンキー"}, {15, 4, "　お と す  "}, {17, 0, " ＥＳＣキー "},
      {18, 4, "　おしまい　"},
  };
  DrawBox(13, 61, 115, 291, 2);
  PaintArea(16, 64, 10, 2);
  for (const GuideLine& line : guide) {
    // The space key's two lines only when it may hold the block.
    if ((line.row == 11 || line.row == 12) && gameState.GameSettings.stopRule >= 3) continue;
    SetTextColor(line.colour);
    MoveTextCursor(line.row, 3);
    PrintText(Text(line.text), true);
  }
}

void DrawPlayScreen() {
  ClearWorkArea(kitState.workAreaColour);
  DrawBox(127, 63, 320, 288, 0);
  PaintArea(129, 97, wellColour, 0);
  FillBox(227, 299, 317, 325, 3);
  FillBox(229, 301, 315, 323, 0);
  SetTextColor(0);
  MoveTextCursor(20, 20);
  PrintText(Text("とくてん"), true);
  DrawRankingPanel();
  DrawCircle(371, 300, 42, 3, 0.85);
  PaintArea(371, 300, 1, 3);
  PutImage(catX, catY, CatPicture(1));
  DrawKeyGuide();
}

// Redrawing the whole well with every new block is also what makes an emptied column vanish.
void BringInBlock(BoardGame& game) {
  SpawnBlock(game, gameState.GameSettings.highestDigit, Random);
  DrawCell(game.block.column, game.block.row, game.block.digit);
  DrawBoard(game.board);
}

// The landing test and what follows it; true when the game is over.
bool LandAndGoOn(BoardGame& game) {
  const LandingOutcome outcome = LandBlock(game);
  if (outcome.kind == LandingOutcome::topReached) return true;
  if (outcome.kind == LandingOutcome::columnCleared) {
    // The column's blocks stay on screen through the cat's turn; the next DrawBoard clears them.
    CatTurnAt(catX, catY);
    ShowScore(game.gameScore);
  }
  BringInBlock(game);
  return false;
}

// Throws away the keys waiting, then waits for a space. QUIRK: the clock runs on meanwhile, so a
// fall step may follow at once when the pause ends.
void Pause() {
  DropTypedKeys();
  while (ReadKey() != key::space) {
  }
}

// The space key: stopRule 2 allows three pauses a game, 3 or more none, anything below 3 (the
// start-up value 0 included) as many as the player likes.
void ApplyPauseRule(int& stopCount) {
  if (gameState.GameSettings.stopRule >= 3) return;
  if (gameState.GameSettings.stopRule == 2) {
    if (stopCount == 3) return;
    ++stopCount;
  }
  Pause();
}

// One game from its first block until the top is reached or Esc is pressed.
void PlayLoop(BoardGame& game, int& lastSecond) {
  int stopCount = 0;
  BringInBlock(game);
  for (;;) {
    const int second = ClockSecond();
    const std::string key = ReadKey();
    FallingBlock& block = game.block;
    const int fromColumn = block.column, fromRow = block.row;
    if (key == key::returnKey) {
      if (DropBlock(game) > 0) MoveBlockOnScreen(block, fromColumn, fromRow);
      if (LandAndGoOn(game)) return;
      continue;
    }
    if (key == key::escape) return;
    if (key == key::right || key == key::left) {
      if (ShiftBlock(game, key == key::right ? +1 : -1))
        MoveBlockOnScreen(block, fromColumn, fromRow);
    } else if (key == key::space) {
      ApplyPauseRule(stopCount);
    }
    // The landing test sees the block after this pass's key: it may have moved aside.
    if (RestsOnBlock(game)) {
      if (LandAndGoOn(game)) return;
      continue;
    }
    if (second == lastSecond) continue;
    lastSecond = ClockSecond();
    Beep();
    const int rowBefore = block.row;
    const FallOutcome fall = FallStep(game);
    if (fall != FallOutcome::stuck) MoveBlockOnScreen(block, block.column, rowBefore);
    if (fall == FallOutcome::settled) BringInBlock(game);
  }
}

// The game-over box; returns 1 for another game, 2 for the menu.
int16_t AskAfterGame() {
  SetBoxItem(0, Text("　≡ ゲームオーバー ≡　"));
  SetBoxItem(1, Text("　 　も う い ち ど　 　"));
  SetBoxItem(2, Text("　　メニューにもどる　　"));
  int16_t choice = 1;
  ChooseFromBox(2, choice, 10, 30);
  return choice;
}

}  // namespace

std::string ScoreText(float gameScore) {
  return FiveFigures(static_cast<int32_t>(std::min(gameScore, largestShownScore)));
}

void PlayGame() {
  MouseReset();
  MouseHideCursor();
  BoardGame game;
  int lastSecond = 0;  // carries over across blocks and games
  for (;;) {
    NoteGameBegins();
    DrawPlayScreen();
    game.gameScore = 0;
    Randomize(SecondsSinceMidnight());
    StartBoard(game, gameState.GameSettings.highestDigit, Random);
    ShowScore(game.gameScore);
    // Keys typed on the screens before (an Esc on the menu) would end this game at its first
    // poll, and a Return held since the game-over box would drop its blocks; within the game the
    // key buffer and the keys' repeats work as they always did.
    DropKeysFromBefore();
    PlayLoop(game, lastSecond);
    const int16_t choice = AskAfterGame();
    // Every game goes through the ranking update, whichever way it ended or is left.
    UpdateRanking(game.gameScore);
    if (choice != 1) return;
  }
}
