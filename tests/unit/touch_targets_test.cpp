// A touch near a button: taken at the button's middle when it nearly hits exactly one, as it lands
// otherwise; the buttons a screen names, and those of the screen under a dialog once it closes.
#include "device/touch_targets.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "device/input.h"
#include "device/mouse.h"
#include "screen_kit/frames.h"
#include "screen_kit/key_focus.h"
#include "tests/support/machine_test.h"

namespace {

using device::TouchPoint;
using device::TouchTargets;

bool Same(device::ScreenPoint a, device::ScreenPoint b) { return a.x == b.x && a.y == b.y; }

TEST(TouchPoint, NearlyHittingOneButtonIsTakenAtItsMiddle) {
  // Two buttons 10 pixels apart: x 100-199 and 210-309, y 50-69; middles (150, 60), (260, 60).
  const TouchTargets buttons({{100, 50, 100, 20}, {210, 50, 100, 20}});
  const struct {
    const char* what;
    int x, y;
    device::ScreenPoint taken;
  } cases[] = {
      {"on a button", 120, 55, {120, 55}},
      {"on its last pixel", 199, 69, {199, 69}},
      {"3 pixels above the first", 120, 47, {150, 60}},
      {"6 pixels left of the first, the farthest taken", 94, 60, {150, 60}},
      {"7 pixels left of it: nowhere near", 93, 60, {93, 60}},
      {"diagonally off the second's corner", 313, 73, {260, 60}},
      {"between the two, near both", 205, 60, {205, 60}},
      {"below both, far", 150, 90, {150, 90}},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(Same(TouchPoint(c.x, c.y), c.taken))
        << c.what << ": taken at " << TouchPoint(c.x, c.y).x << "," << TouchPoint(c.x, c.y).y;
}

TEST(TouchPoint, ADialogsButtonsLastAsLongAsItAndNoLonger) {
  const TouchTargets screen({{100, 50, 100, 20}});
  {
    TouchTargets dialog({{300, 300, 40, 20}});
    const TouchTargets moved(std::move(dialog));
    EXPECT_TRUE(Same(TouchPoint(297, 310), {320, 310})) << "the dialog's button";
    EXPECT_TRUE(Same(TouchPoint(97, 60), {97, 60})) << "the screen under it is not touched";
  }
  EXPECT_TRUE(Same(TouchPoint(97, 60), {150, 60})) << "the screen's button again";
  EXPECT_TRUE(Same(TouchPoint(297, 310), {297, 310})) << "the dialog's button gone";
}

class FingerTest : public MachineTest {};

// The menu's buttons through the keyboard highlight that names them: a finger a few pixels above
// the first button lands on it; the mouse at the same pixel stays there.
TEST_F(FingerTest, AFingerJustOffAMenuButtonLandsOnItAndTheMouseDoesNot) {
  const KeyFocus focus({{9, 29, 1, 24}, {11, 29, 1, 24}}, 0);
  MouseReset();
  int16_t y = 0, x = 0;
  bool left = false, right = false;
  const int above = FrameOf(9, 29, 1, 24).y0 - 3;
  device::input::PointerMoved(300, above);
  MouseGetState(y, x, left, right);
  EXPECT_EQ(y, above) << "the mouse";
  device::input::FingerAt(300, above);
  MouseGetState(y, x, left, right);
  EXPECT_GT(y, above) << "the finger";
  EXPECT_TRUE(FrameOf(9, 29, 1, 24).y0 <= y && y <= FrameOf(9, 29, 1, 24).y1)
      << "on the first button: " << y;
}

}  // namespace
