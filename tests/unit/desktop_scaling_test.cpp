// The fit of the screen to the window's output, the first window's factor, and pointer mapping.
#include "device/backends/desktop_scaling.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace device {

std::ostream& operator<<(std::ostream& out, const PictureFit& fit) {
  return out << (fit.kind == PictureFit::Kind::whole ? "whole " : "sharp ") << fit.factor << " at "
             << fit.place.x << "," << fit.place.y << " " << fit.place.w << "x" << fit.place.h;
}

}  // namespace device

namespace {

using device::PictureFit;
constexpr auto whole = PictureFit::Kind::whole;
constexpr auto sharp = PictureFit::Kind::sharp;

TEST(FitPicture, WholeFactorsWhereTheyFillThreeQuartersElseASharpFit) {
  const struct {
    int width, height;
    bool integerScaling;
    PictureFit fit;
  } cases[] = {
      {640, 400, false, {whole, 1, {0, 0, 640, 400}}},
      {1280, 800, false, {whole, 2, {0, 0, 1280, 800}}},
      {1920, 1200, false, {whole, 3, {0, 0, 1920, 1200}}},
      // 1x is half the height: from 2x down to the full height.
      {1366, 768, false, {sharp, 2, {69, 0, 1228, 768}}},
      // 2x is 74% of the height.
      {1920, 1080, false, {sharp, 3, {96, 0, 1728, 1080}}},
      {2560, 1440, false, {whole, 3, {320, 120, 1920, 1200}}},
      {3840, 2160, false, {whole, 5, {320, 80, 3200, 2000}}},
      // Either side of 3/4: 2x is 800 of 1066 rows, or of 1067.
      {3000, 1066, false, {whole, 2, {860, 133, 1280, 800}}},
      {3000, 1067, false, {sharp, 3, {646, 0, 1707, 1067}}},
      // Tall and narrow: the width decides.
      {700, 1200, false, {whole, 1, {30, 400, 640, 400}}},
      {1000, 1600, false, {sharp, 2, {0, 487, 1000, 625}}},
      // Smaller than the screen: scaled down from 1x, never cut off.
      {600, 350, false, {sharp, 1, {20, 0, 560, 350}}},
      {320, 1000, false, {sharp, 1, {0, 400, 320, 200}}},
      // Whole factors only: letterboxed, and 1x cut off where even that does not fit.
      {1366, 768, true, {whole, 1, {363, 184, 640, 400}}},
      {1920, 1080, true, {whole, 2, {320, 140, 1280, 800}}},
      {1000, 1600, true, {whole, 1, {180, 600, 640, 400}}},
      {3840, 2160, true, {whole, 5, {320, 80, 3200, 2000}}},
      {600, 350, true, {whole, 1, {-20, -25, 640, 400}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(device::FitPicture(c.width, c.height, c.integerScaling), c.fit)
        << c.width << "x" << c.height << (c.integerScaling ? " integer scaling" : "");
  }
}

TEST(FitPicture, ASharpFitOnlyEverScalesDown) {
  for (int width = 320; width <= 4000; width += 37) {
    for (int height = 200; height <= 2400; height += 23) {
      const PictureFit fit = device::FitPicture(width, height, false);
      if (fit.kind != sharp) continue;
      EXPECT_GT(fit.factor * 640, fit.place.w) << width << "x" << height;
      EXPECT_GT(fit.factor * 400, fit.place.h) << width << "x" << height;
      EXPECT_LE(fit.place.w, width) << width << "x" << height;
      EXPECT_LE(fit.place.h, height) << width << "x" << height;
    }
  }
}

// Each output pixel of a sharp fit reads only screen pixels it covers: one inside a screen pixel
// is that pixel alone, one across an edge a blend of the two sides, so no edge is softer than one
// output pixel; and the taps run over the whole screen in order.
TEST(SharpTaps, ReadOnlyTheScreenPixelsEachOutputPixelCovers) {
  const struct {
    int outputSize, factor, screenSize;
  } axes[] = {{1228, 2, 640}, {768, 2, 400}, {1728, 3, 640}, {1080, 3, 400},
              {1707, 3, 640}, {625, 2, 400}, {560, 1, 640},  {350, 1, 400}};
  for (const auto& axis : axes) {
    const std::vector<device::SharpTap> taps =
        device::SharpTaps(axis.outputSize, axis.factor, axis.screenSize);
    ASSERT_EQ(int(taps.size()), axis.outputSize);
    int blends = 0, previous = 0;
    for (int i = 0; i < axis.outputSize; ++i) {
      const device::SharpTap& tap = taps[std::size_t(i)];
      const int firstCovered = i * axis.screenSize / axis.outputSize;
      const int lastCovered = ((i + 1) * axis.screenSize - 1) / axis.outputSize;
      if (axis.factor > 1) {  // scaled down from 1x itself a pixel may span more than two
        EXPECT_GE(tap.first, firstCovered) << axis.outputSize << " pixel " << i;
        EXPECT_LE(tap.second, lastCovered) << axis.outputSize << " pixel " << i;
      }
      EXPECT_GE(tap.first, previous) << axis.outputSize << " pixel " << i;
      EXPECT_LE(tap.second, tap.first + 1) << axis.outputSize << " pixel " << i;
      EXPECT_TRUE(tap.weight >= 0 && tap.weight < 256) << axis.outputSize << " pixel " << i;
      EXPECT_TRUE(tap.first != tap.second || tap.weight == 0) << axis.outputSize << " pixel " << i;
      blends += tap.weight != 0 ? 1 : 0;
      previous = tap.first;
    }
    EXPECT_EQ(taps.front().first, 0) << axis.outputSize;
    EXPECT_EQ(taps.back().second, axis.screenSize - 1) << axis.outputSize;
    EXPECT_LE(blends, axis.screenSize) << axis.outputSize << ": at most one blend per edge";
  }
}

TEST(FirstWindowFactor, TheLargestThatFitsTheUsableAreaWithItsFrame) {
  const struct {
    int width, height, factor;
  } cases[] = {
      {1920, 1080, 2}, {1920, 1052, 2}, {1366, 740, 1},  {1280, 770, 1}, {1920, 1170, 2},
      {2560, 1400, 3}, {3840, 2120, 5}, {3840, 2160, 5}, {640, 400, 1},  {300, 200, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(device::FirstWindowFactor(c.width, c.height), c.factor) << c.width << "x" << c.height;
}

TEST(ScreenPixelAt, MapsTheWholePictureAndClampsTheBands) {
  const SDL_Rect places[] = {{0, 0, 640, 400},
                             {320, 140, 1280, 800},
                             {69, 0, 1228, 768},
                             {96, 0, 1728, 1080},
                             {20, 0, 560, 350}};
  for (const SDL_Rect& place : places) {
    for (int y = 0; y < 400; y += 7) {
      for (int x = 0; x < 640; x += 5) {
        const SDL_FPoint middle = device::OutputPointOf(place, x, y);
        const SDL_Point back = device::ScreenPixelAt(place, middle.x, middle.y);
        ASSERT_EQ(back.x, x) << place.x << "," << place.y << " " << place.w << "x" << place.h;
        ASSERT_EQ(back.y, y) << place.x << "," << place.y << " " << place.w << "x" << place.h;
      }
    }
  }
  const SDL_Rect twice{320, 140, 1280, 800};
  const struct {
    double x, y;
    int screenX, screenY;
  } points[] = {
      {321.9, 141.9, 0, 0}, {322, 142, 1, 1},       {1599.9, 939.9, 639, 399},
      {0, 0, 0, 0},         {1919, 1079, 639, 399}, {319, 500, 0, 180},
  };
  for (const auto& p : points) {
    const SDL_Point at = device::ScreenPixelAt(twice, p.x, p.y);
    EXPECT_EQ(at.x, p.screenX) << p.x << "," << p.y;
    EXPECT_EQ(at.y, p.screenY) << p.x << "," << p.y;
  }
}

}  // namespace
