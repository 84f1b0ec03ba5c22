// Tests of the score box's text: five full-width figures, and the cap for longer scores.
#include <gtest/gtest.h>

#include "device/cp932.h"
#include "game/play.h"

namespace {

TEST(ScoreText, FiveFullWidthFiguresCappedAt99999) {
  const struct {
    float score;
    const char* shown;
  } cases[] = {{0, "　　　　０"},      {120, "　　１２０"},   {20, "　　　２０"},
               {99990, "９９９９０"},  {99999, "９９９９９"}, {100000, "９９９９９"},
               {1234560, "９９９９９"}};
  for (const auto& c : cases) EXPECT_EQ(ScoreText(c.score), Sjis(c.shown)) << c.score;
}

}  // namespace
