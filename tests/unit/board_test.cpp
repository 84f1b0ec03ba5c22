// Tests of the board logic with a scripted random source: set-up, new blocks, moves, landing.
#include "game/board.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Values a draw turns into a given digit or column.
double DigitDraw(int digit, int highestDigit) { return (digit - 0.5) / highestDigit; }
double ColumnDraw(int column) { return (column - 0.5) / 6; }
constexpr double largestRandom = 1 - 1.0 / (1 << 24);

class BoardTest : public ::testing::Test {
 protected:
  // A source that hands out the scripted values in order and counts the calls.
  RandomSource Script(std::vector<double> values) {
    script = std::move(values);
    calls = 0;
    return [this] {
      if (calls >= script.size()) {
        ADD_FAILURE() << "more draws than scripted";
        return 0.0;
      }
      return script[calls++];
    };
  }

  void Start(const std::vector<int>& bottomDigits, int16_t highestDigit = 9) {
    std::vector<double> draws;
    for (int digit : bottomDigits) draws.push_back(DigitDraw(digit, highestDigit));
    StartBoard(game, highestDigit, Script(draws));
  }

  void Spawn(int column, int digit, int16_t highestDigit = 9) {
    SpawnBlock(game, highestDigit, Script({ColumnDraw(column), DigitDraw(digit, highestDigit)}));
  }

  // The column's blocks from row 6 upwards; the cells above become empty.
  void SetColumn(int column, const std::vector<int16_t>& stack) {
    for (int row = 1; row < boardRows; ++row) game.board.cells[column][row] = emptyCell;
    for (std::size_t i = 0; i < stack.size(); ++i)
      game.board.cells[column][bottomRow - i] = stack[i];
  }

  void PlaceBlock(int column, int row) {
    game.block.column = static_cast<int16_t>(column);
    game.block.row = static_cast<int16_t>(row);
  }

  int16_t Cell(int column, int row) const { return game.board.cells[column][row]; }

  BoardGame game;
  std::vector<double> script;
  std::size_t calls = 0;
};

TEST_F(BoardTest, StartBoardFillsRow6InColumnOrderAndEmptiesTheRest) {
  // A board left over from a game: blocks anywhere in the well.
  for (int column = 1; column <= 6; ++column) game.board.cells[column].fill(3);
  Start({4, 9, 1, 7, 2, 5});
  EXPECT_EQ(calls, 6u);
  const int16_t expected[] = {4, 9, 1, 7, 2, 5};
  for (int column = 0; column < boardColumns; ++column) {
    for (int row = 0; row < boardRows; ++row) {
      const bool guard = column == 0 || column == 7;
      const int16_t want = guard ? 0 : row == bottomRow ? expected[column - 1] : emptyCell;
      EXPECT_EQ(Cell(column, row), want) << "column " << column << " row " << row;
    }
  }
}

TEST_F(BoardTest, HighestDigit5NeverDrawsAbove5) {
  const double extremes[] = {0.0, 0.2 - 1e-9, 0.2, 0.8 - 1e-9, 0.8, largestRandom};
  const int16_t digits[] = {1, 1, 2, 4, 5, 5};
  StartBoard(game, 5, Script({std::begin(extremes), std::end(extremes)}));
  for (int column = 1; column <= 6; ++column)
    EXPECT_EQ(Cell(column, bottomRow), digits[column - 1]);
  for (int i = 0; i < 6; ++i) {
    SpawnBlock(game, 5, Script({largestRandom, extremes[i]}));
    EXPECT_EQ(game.block.digit, digits[i]);
    EXPECT_EQ(game.block.column, 6);
  }
  SpawnBlock(game, 9, Script({0.0, largestRandom}));
  EXPECT_EQ(game.block.column, 1);
  EXPECT_EQ(game.block.digit, 9);
}

TEST_F(BoardTest, SpawnBlockDrawsTheColumnFirstThenTheDigit) {
  Start({1, 1, 1, 1, 1, 1});
  // Read the other way round, these two values would give column 2 and digit 4.
  SpawnBlock(game, 5, Script({ColumnDraw(5), DigitDraw(2, 5)}));
  EXPECT_EQ(calls, 2u);
  EXPECT_EQ(game.block.column, 5);
  EXPECT_EQ(game.block.row, 0);
  EXPECT_EQ(game.block.digit, 2);
  EXPECT_EQ(Cell(5, 0), 2);
}

TEST_F(BoardTest, TheSpawnCellKeepsItsDigitUntilTheNextSpawn) {
  Start({1, 1, 1, 1, 1, 1});
  Spawn(3, 7);
  ASSERT_EQ(FallStep(game), FallOutcome::fell);
  ASSERT_TRUE(ShiftBlock(game, +1));
  EXPECT_EQ(Cell(3, 0), 7);
  EXPECT_EQ(Cell(4, 1), emptyCell);  // the moving block itself is not in the board
  Spawn(5, 2);
  EXPECT_EQ(Cell(3, 0), emptyCell);
  EXPECT_EQ(Cell(5, 0), 2);
}

TEST_F(BoardTest, InRow0TheBlockCannotMoveBackOverItsSpawnCell) {
  Start({1, 1, 1, 1, 1, 1});
  Spawn(3, 4);
  EXPECT_TRUE(ShiftBlock(game, +1));
  EXPECT_EQ(game.block.column, 4);
  EXPECT_FALSE(ShiftBlock(game, -1));
  EXPECT_EQ(game.block.column, 4);
  EXPECT_TRUE(ShiftBlock(game, +1));
  EXPECT_TRUE(ShiftBlock(game, +1));
  EXPECT_EQ(game.block.column, 6);
  // One row lower the spawn cell is out of the way.
  ASSERT_EQ(FallStep(game), FallOutcome::fell);
  for (int column = 5; column >= 1; --column) {
    EXPECT_TRUE(ShiftBlock(game, -1));
    EXPECT_EQ(game.block.column, column);
  }
}

TEST_F(BoardTest, AShiftAtAWallReturnsTrueAndStays) {
  Start({1, 1, 1, 1, 1, 1});
  const struct { int column, direction; } cases[] = {{1, -1}, {6, +1}};
  for (const auto& c : cases) {
    PlaceBlock(c.column, 3);
    EXPECT_TRUE(ShiftBlock(game, c.direction)) << c.column;
    EXPECT_EQ(game.block.column, c.column);
    EXPECT_EQ(game.block.row, 3);
  }
}

TEST_F(BoardTest, OnlyABlockInTheSameRowBlocksAShift) {
  // Beside a block in row 4: a stack of 3 reaches row 4, a stack of 2 only diagonally below it.
  const struct { int direction, blockingSide; } cases[] = {{-1, -1}, {+1, +1}, {-1, +1}, {+1, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "direction " << c.direction << ", row-4 block on " << c.blockingSide);
    Start({1, 1, 1, 1, 1, 1});
    SetColumn(3 + c.blockingSide, {1, 1, 1});
    SetColumn(3 - c.blockingSide, {1, 1});
    PlaceBlock(3, 4);
    const bool blocked = c.direction == c.blockingSide;
    EXPECT_EQ(ShiftBlock(game, c.direction), !blocked);
    EXPECT_EQ(game.block.column, blocked ? 3 : 3 + c.direction);
  }
}

TEST_F(BoardTest, WorkedExamplesOfTheMultipleOfTenRule) {
  const struct {
    std::vector<int16_t> stack;  // from row 6 upwards
    int16_t digit;
    LandingOutcome::Kind kind;
    int16_t blockCount;
    float points;
  } cases[] = {
      {{7}, 3, LandingOutcome::columnCleared, 2, 20},
      {{4, 5}, 1, LandingOutcome::columnCleared, 3, 30},
      {{2, 3}, 5, LandingOutcome::columnCleared, 3, 30},
      {{9, 8, 6}, 7, LandingOutcome::columnCleared, 4, 40},
      {{8}, 5, LandingOutcome::kept, 0, 0},
      {{}, 6, LandingOutcome::kept, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "digit " << c.digit << " on " << c.stack.size() << " blocks");
    Start({1, 2, 3, 4, 5, 6});
    game.gameScore = 100;
    SetColumn(3, c.stack);
    Spawn(3, c.digit);  // the spawn cell in row 0 holds the digit and must not count
    const int landingRow = bottomRow - static_cast<int>(c.stack.size());
    EXPECT_EQ(DropBlock(game), landingRow);
    EXPECT_EQ(game.block.row, landingRow);
    const LandingOutcome outcome = LandBlock(game);
    EXPECT_EQ(outcome.kind, c.kind);
    EXPECT_EQ(outcome.blockCount, c.blockCount);
    EXPECT_EQ(game.gameScore, 100 + c.points);
    for (int row = 0; row < boardRows; ++row) {
      int16_t want = emptyCell;
      if (c.kind == LandingOutcome::kept) {
        if (row > landingRow) want = c.stack[bottomRow - row];
        if (row == landingRow) want = c.digit;
        if (row == 0) want = c.digit;
      }
      EXPECT_EQ(Cell(3, row), want) << "row " << row;
    }
    // The other columns are untouched.
    for (int column : {1, 2, 4, 5, 6}) EXPECT_EQ(Cell(column, bottomRow), column);
  }
}

TEST_F(BoardTest, ANewBlockOnAFullColumnEndsTheGameUnlessItMakesTen) {
  const struct {
    int16_t digit;
    LandingOutcome::Kind kind;
    float points;
  } cases[] = {{4, LandingOutcome::columnCleared, 70}, {3, LandingOutcome::topReached, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "digit " << c.digit);
    Start({1, 1, 1, 1, 1, 1});
    game.gameScore = 0;
    SetColumn(2, {1, 1, 1, 1, 1, 1});  // rows 6 to 1: total 6
    Spawn(2, c.digit);
    EXPECT_TRUE(RestsOnBlock(game));
    EXPECT_EQ(DropBlock(game), 0);
    EXPECT_EQ(game.block.row, 0);
    const Board before = game.board;
    const LandingOutcome outcome = LandBlock(game);
    EXPECT_EQ(outcome.kind, c.kind);
    EXPECT_EQ(game.gameScore, c.points);
    if (c.kind == LandingOutcome::topReached) {
      EXPECT_EQ(game.board.cells, before.cells);
    } else {
      EXPECT_EQ(outcome.blockCount, 7);
      for (int row = 0; row < boardRows; ++row) EXPECT_EQ(Cell(2, row), emptyCell) << row;
    }
  }
}

TEST_F(BoardTest, ABlockIntoAnEmptiedColumnSinksToRow6AndStays) {
  Start({1, 1, 1, 1, 1, 1});
  SetColumn(5, {});
  Spawn(5, 8);
  for (int row = 1; row <= 5; ++row) {
    EXPECT_FALSE(RestsOnBlock(game));
    ASSERT_EQ(FallStep(game), FallOutcome::fell);
    EXPECT_EQ(game.block.row, row);
    EXPECT_EQ(Cell(5, row), emptyCell);
  }
  EXPECT_EQ(FallStep(game), FallOutcome::settled);
  EXPECT_EQ(game.block.row, bottomRow);
  EXPECT_EQ(Cell(5, bottomRow), 8);
  EXPECT_EQ(FallStep(game), FallOutcome::stuck);
  EXPECT_EQ(game.block.row, bottomRow);
}

TEST_F(BoardTest, FallStepIsStuckOnABlockAndDropStopsAboveTheStack) {
  Start({1, 1, 1, 1, 1, 1});
  SetColumn(4, {2, 2, 2});  // rows 6 to 4
  PlaceBlock(4, 2);
  EXPECT_EQ(FallStep(game), FallOutcome::fell);
  EXPECT_TRUE(RestsOnBlock(game));
  EXPECT_EQ(FallStep(game), FallOutcome::stuck);
  EXPECT_EQ(game.block.row, 3);
  PlaceBlock(4, 0);
  EXPECT_EQ(DropBlock(game), 3);
  EXPECT_EQ(DropBlock(game), 0);
  EXPECT_EQ(game.block.row, 3);
  EXPECT_EQ(Cell(4, 3), emptyCell);  // a drop writes nothing; the landing test does
}

TEST_F(BoardTest, ScoresAddUpOverAGame) {
  Start({7, 1, 1, 1, 1, 1});
  game.gameScore = 0;
  Spawn(1, 3);
  DropBlock(game);
  ASSERT_EQ(LandBlock(game).kind, LandingOutcome::columnCleared);
  Spawn(1, 4);
  DropBlock(game);
  ASSERT_EQ(LandBlock(game).kind, LandingOutcome::kept);
  Spawn(1, 6);
  DropBlock(game);
  ASSERT_EQ(LandBlock(game).kind, LandingOutcome::columnCleared);
  EXPECT_EQ(game.gameScore, 40);
}

}  // namespace
