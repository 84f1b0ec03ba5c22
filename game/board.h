// The well of the game as plain logic: cells, the falling block, its moves and the landing rule.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

// A number in [0, 1) per call; the game passes the device's Random, tests a script.
using RandomSource = std::function<double()>;

inline constexpr int16_t emptyCell = 10;  // adds nothing to a column total modulo 10
inline constexpr int boardColumns = 8;    // 0 and 7 are guard columns, 1 to 6 the well
inline constexpr int boardRows = 7;       // 0 is the top row, where blocks come in
inline constexpr int firstWellColumn = 1;
inline constexpr int lastWellColumn = 6;
inline constexpr int bottomRow = 6;

// cells[column][row]; a new board holds 0 everywhere.
struct Board {
  std::array<std::array<int16_t, boardRows>, boardColumns> cells{};
};

struct FallingBlock {
  int16_t column = firstWellColumn;
  int16_t row = 0;
  int16_t digit = 1;
};

struct LandingOutcome {
  enum Kind { kept, columnCleared, topReached };
  Kind kind;
  int16_t blockCount;  // blocks removed, landing block included; 0 unless columnCleared
};

enum class FallOutcome { stuck, fell, settled };

// The board, the block in flight and the points of the game under way.
struct BoardGame {
  Board board;
  FallingBlock block;
  float gameScore = 0;
};

// Columns 1-6 empty, then a drawn digit in row 6 of each, in column order (six draws).
void StartBoard(BoardGame& game, int16_t highestDigit, const RandomSource& random);
// Empties row 0 of the well, draws a column and then a digit, and writes the digit into the
// block's cell in row 0.
void SpawnBlock(BoardGame& game, int16_t highestDigit, const RandomSource& random);
// The cell directly below the block is not empty, or the block is in row 6.
bool RestsOnBlock(const BoardGame& game);
// direction -1 left, +1 right; false when a block beside it in the same row is in the way.
bool ShiftBlock(BoardGame& game, int direction);
FallOutcome FallStep(BoardGame& game);
// Moves the block down as far as it goes and returns the number of rows moved.
int DropBlock(BoardGame& game);
// The multiple-of-ten rule for the block where it is now.
LandingOutcome LandBlock(BoardGame& game);
