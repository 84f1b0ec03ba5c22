// The well of the game: setting up, bringing in blocks, moving them and the multiple-of-ten rule.
#include "game/board.h"

#include <algorithm>
#include <cmath>

namespace {

int16_t Draw(const RandomSource& random, int16_t range) {
  return static_cast<int16_t>(1 + std::floor(random() * range));
}

}  // namespace

void StartBoard(BoardGame& game, int16_t highestDigit, const RandomSource& random) {
  for (int column = firstWellColumn; column <= lastWellColumn; ++column) {
    game.board.cells[column].fill(emptyCell);
  }
  for (int column = firstWellColumn; column <= lastWellColumn; ++column) {
    game.board.cells[column][bottomRow] = Draw(random, highestDigit);
  }
}

void SpawnBlock(BoardGame& game, int16_t highestDigit, const RandomSource& random) {
  for (int column = firstWellColumn; column <= lastWellColumn; ++column) {
    game.board.cells[column][0] = emptyCell;
  }
  game.block.column = Draw(random, lastWellColumn);
  game.block.row = 0;
  game.block.digit = Draw(random, highestDigit);
  // QUIRK: the spawn cell keeps this digit until the next SpawnBlock, wherever the block goes,
  // so a block still in row 0 cannot move back into the column it came in by.
  game.board.cells[game.block.column][0] = game.block.digit;
}

bool RestsOnBlock(const BoardGame& game) {
  // Row 6 rests on the floor of the well; this also keeps the look below inside the board.
  return game.block.row >= bottomRow ||
         game.board.cells[game.block.column][game.block.row + 1] != emptyCell;
}

bool ShiftBlock(BoardGame& game, int direction) {
  FallingBlock& block = game.block;
  const auto& cells = game.board.cells;
  if (direction == -1 && block.column != firstWellColumn &&
      cells[block.column - 1][block.row] != emptyCell) {
    return false;
  }
  if (direction == +1 && block.column != lastWellColumn &&
      cells[block.column + 1][block.row] != emptyCell) {
    return false;
  }
  // QUIRK: at a wall the block stays where it is and the move still counts as made.
  block.column =
      static_cast<int16_t>(std::clamp(block.column + direction, firstWellColumn, lastWellColumn));
  return true;
}

FallOutcome FallStep(BoardGame& game) {
  if (RestsOnBlock(game)) return FallOutcome::stuck;
  ++game.block.row;
  if (game.block.row != bottomRow) return FallOutcome::fell;
  // Row 6 is reached only through an empty column, whose total cannot be a multiple of ten.
  game.board.cells[game.block.column][bottomRow] = game.block.digit;
  return FallOutcome::settled;
}

int DropBlock(BoardGame& game) {
  int rows = 0;
  for (; !RestsOnBlock(game); ++rows) ++game.block.row;
  return rows;
}

LandingOutcome LandBlock(BoardGame& game) {
  const FallingBlock& block = game.block;
  auto& column = game.board.cells[block.column];
  // Row 0 is left out: it holds no block that stayed, only perhaps the spawn cell.
  int32_t total = block.digit;
  int16_t blockCount = 1;
  for (int row = 1; row <= bottomRow; ++row) {
    total += column[row];
    if (column[row] != emptyCell) ++blockCount;
  }
  const int32_t remainder = total % 10;
  if (block.row == 0 && remainder != 0) return {LandingOutcome::topReached, 0};
  if (remainder != 0) {
    column[block.row] = block.digit;
    return {LandingOutcome::kept, 0};
  }
  column.fill(emptyCell);
  game.gameScore += 10.0f * blockCount;
  return {LandingOutcome::columnCleared, blockCount};
}
