// Bevelled frames, their hit test, and the selection box driven by a scripted pointer.
#include "screen_kit/frames.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "device/clock.h"
#include "device/input.h"
#include "device/mouse.h"
#include "device/quiet_backend.h"
#include "device/screen.h"
#include "screen_kit/kit_state.h"
#include "screen_kit/selection_box.h"
#include "tests/support/machine_test.h"

namespace {

int Pixel(int x, int y) { return device::Screen().pixels[y * screen::width + x]; }

// The colours of the two looks: outline, face, light edge (top, left), dark edge (bottom, right).
struct Look {
  int16_t style;
  int outline, face, light, dark;
};

class DrawFrameTest : public MachineTest, public ::testing::WithParamInterface<Look> {
 protected:
  static constexpr int background = 9;
  void SetUp() override {
    MachineTest::SetUp();
    FillBox(0, 0, 639, 399, background);
  }
};

// The frame (13, 38, 1, 25) stands on (288,184)-(504,216) with its face on (292,188)-(500,212).
TEST_P(DrawFrameTest, RectangleFaceAndBevelCorners) {
  const Look look = GetParam();
  DrawFrame(13, 38, 1, 25, look.style);
  constexpr int x0 = 288, y0 = 184, x1 = 504, y1 = 216;
  for (int x = x0 - 1; x <= x1 + 1; ++x) {
    EXPECT_EQ(Pixel(x, y0 - 1), background) << x;
    EXPECT_EQ(Pixel(x, y1 + 1), background) << x;
  }
  for (int y = y0; y <= y1; ++y) {
    EXPECT_EQ(Pixel(x0 - 1, y), background) << y;
    EXPECT_EQ(Pixel(x1 + 1, y), background) << y;
  }
  for (int ring = 0; ring < 2; ++ring) {  // the two-pixel outline all round
    for (int x = x0 + ring; x <= x1 - ring; ++x) {
      EXPECT_EQ(Pixel(x, y0 + ring), look.outline) << x;
      EXPECT_EQ(Pixel(x, y1 - ring), look.outline) << x;
    }
    for (int y = y0 + ring; y <= y1 - ring; ++y) {
      EXPECT_EQ(Pixel(x0 + ring, y), look.outline) << y;
      EXPECT_EQ(Pixel(x1 - ring, y), look.outline) << y;
    }
  }
  for (int y = 188; y <= 212; ++y)
    for (int x = 292; x <= 500; ++x) ASSERT_EQ(Pixel(x, y), look.face) << x << "," << y;

  // The dark edge is drawn last and owns the bottom-right corners; the light edge keeps the
  // top-left ones and the ends it reaches first at the other two corners.
  EXPECT_EQ(Pixel(x1 - 2, y1 - 2), look.dark);
  EXPECT_EQ(Pixel(x1 - 3, y1 - 3), look.dark);
  EXPECT_EQ(Pixel(x0 + 2, y0 + 2), look.light);
  EXPECT_EQ(Pixel(x0 + 3, y0 + 3), look.light);
  EXPECT_EQ(Pixel(x1 - 2, y0 + 2), look.light);
  EXPECT_EQ(Pixel(x1 - 2, y0 + 3), look.dark);
  EXPECT_EQ(Pixel(x0 + 2, y1 - 2), look.light);
  EXPECT_EQ(Pixel(x0 + 3, y1 - 2), look.dark);
  EXPECT_EQ(Pixel(400, y0 + 3), look.light);
  EXPECT_EQ(Pixel(x0 + 3, 200), look.light);
  EXPECT_EQ(Pixel(400, y1 - 3), look.dark);
  EXPECT_EQ(Pixel(x1 - 3, 200), look.dark);
}

INSTANTIATE_TEST_SUITE_P(Styles, DrawFrameTest,
                         ::testing::Values(Look{1, 0, 12, 7, 14}, Look{-1, 3, 13, 14, 7},
                                           Look{0, 3, 13, 14, 7}, Look{2, 3, 13, 14, 7}),
                         [](const ::testing::TestParamInfo<Look>& info) {
                           return "style" + std::string(info.param.style < 0 ? "Minus" : "") +
                                  std::to_string(info.param.style < 0 ? -info.param.style
                                                                      : info.param.style);
                         });

TEST(IsInsideFrame, AllFourBoundsAreStrict) {
  // The frame (9, 29, 1, 24) has the outer rectangle (216,120)-(424,152).
  struct Case {
    int y, x;
    bool inside;
  };
  const Case cases[] = {{120, 300, false}, {121, 300, true}, {151, 300, true}, {152, 300, false},
                        {136, 216, false}, {136, 217, true}, {136, 423, true}, {136, 424, false},
                        {300, 136, false}};  // y comes first: swapped, the point lies far outside
  for (const Case& c : cases)
    EXPECT_EQ(IsInsideFrame(c.y, c.x, 9, 29, 1, 24), c.inside) << "y " << c.y << " x " << c.x;
}

// The pointer's steps, at chosen numbers of mouse polls (each poll costs one pollCostMicros of
// program time).
enum class Action { move, pressLeft, releaseLeft, pressRight, releaseRight };
struct Step {
  int afterPolls;
  Action action;
  int x = 0, y = 0;
};
using Steps = std::vector<Step>;

// Move, press, and release 10 polls later, from poll `at` on.
Steps Click(int at, int x, int y) {
  return {{at, Action::move, x, y}, {at, Action::pressLeft}, {at + 10, Action::releaseLeft}};
}
Steps RightClick(int at, int x, int y) {
  return {{at, Action::move, x, y}, {at, Action::pressRight}, {at + 10, Action::releaseRight}};
}

Steps operator+(Steps first, const Steps& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

class ChooseFromBoxTest : public MachineTest {
 protected:
  bool leftReleased = false;
  std::array<int, 5> facesAtRelease{};  // buttons 1-4 of the menu box when the left button rose

  void SetUp() override {
    MachineTest::SetUp();
    leftReleased = false;
    facesAtRelease = {};
    const char* items[] = {"HEADING", "ONE", "TWO", "THREE", "FOUR"};
    for (std::size_t i = 0; i < 5; ++i) SetBoxItem(i, items[i]);
  }

  // Scripts the pointer; the screen is noted when the left button rises.
  void Script(const Steps& steps) {
    using device::input::MouseButton;
    for (const Step& step : steps) {
      std::function<void()> action;
      switch (step.action) {
        case Action::move: action = [step] { device::input::PointerMoved(step.x, step.y); }; break;
        case Action::pressLeft:
          action = [] { device::input::PointerButton(MouseButton::left, true); };
          break;
        case Action::pressRight:
          action = [] { device::input::PointerButton(MouseButton::right, true); };
          break;
        case Action::releaseRight:
          action = [] { device::input::PointerButton(MouseButton::right, false); };
          break;
        case Action::releaseLeft:
          action = [this] {
            device::input::PointerButton(MouseButton::left, false);
            leftReleased = true;
            // The face's top-left pixel of each button of the box at row 7, column 29.
            for (int i = 1; i <= 4; ++i) facesAtRelease[i] = Pixel(220, 16 * (7 + 2 * i) - 20);
          };
          break;
      }
      backend.At(step.afterPolls * device::pollCostMicros, std::move(action));
    }
  }

  // The main menu's box: four buttons at row 7, column 29; click bands y 120+32(i-1)..+31,
  // x 216..416.
  int16_t Choose() {
    int16_t choice = 1;
    ChooseFromBox(4, choice, 7, 29);
    return choice;
  }
};

TEST_F(ChooseFromBoxTest, TheButtonIsTheBandOfTheCursorsYAndOnlyLeftPressesInTheAreaCount) {
  struct Case {
    const char* what;
    Steps steps;
    int16_t choice;
  };
  const Case cases[] = {
      {"y 152 is button 2", Click(5, 300, 152), 2},
      {"y 151 is button 1", Click(5, 300, 151), 1},
      {"y 120 and x 216 are the area's top-left", Click(5, 216, 120), 1},
      {"y 247 and x 416 are the area's bottom-right", Click(5, 416, 247), 4},
      {"y 248 lies below the area", Click(5, 300, 248) + Click(50, 300, 184), 3},
      {"y 119 lies above the area", Click(5, 300, 119) + Click(50, 300, 184), 3},
      {"x 420 lies on the frame but outside the area", Click(5, 420, 152) + Click(50, 300, 216), 4},
      {"x 215 lies left of the area", Click(5, 215, 152) + Click(50, 300, 216), 4},
      {"the right button is ignored", RightClick(5, 300, 152) + Click(50, 300, 216), 4},
      {"a press dragged into the area chooses the button it enters",
       Steps{{5, Action::move, 100, 100},
             {6, Action::pressLeft},
             {40, Action::move, 300, 190},
             {2000, Action::releaseLeft}},
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Script(c.steps);
    int16_t choice = 0;
    ASSERT_NO_THROW(choice = Choose());
    EXPECT_EQ(choice, c.choice);
    // The choice comes back only after the release, with the chosen button already pressed.
    EXPECT_TRUE(leftReleased);
    for (int i = 1; i <= 4; ++i)
      EXPECT_EQ(facesAtRelease[i], i == c.choice ? 13 : 12) << "button " << i;
    EXPECT_FALSE(device::PointerVisible());
  }
}

TEST_F(ChooseFromBoxTest, PressesOutsideTheAreaNeverEndTheWait) {
  Script(Click(5, 300, 248) + Click(50, 420, 200) + RightClick(100, 300, 152));
  EXPECT_THROW(Choose(), StillWaiting);
}

TEST_F(ChooseFromBoxTest, DrawsTheHeadingAndButtonsInTheirColours) {
  Script(Click(5, 300, 130));
  Choose();
  const auto& text = device::Screen().text;
  auto cell = [&](int row, int column) {
    return text[(row - 1) * screen::textColumns + column - 1];
  };
  const std::string dump = device::TextDump();
  auto row = [&](int r) { return dump.substr(std::size_t(r - 1) * 81 + 28, 24); };
  EXPECT_EQ(row(7), kitState.BoxItems[0]);
  EXPECT_EQ(cell(7, 29).colour, 6);
  const int buttonRows[] = {9, 11, 13, 15};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(row(buttonRows[i]), kitState.BoxItems[i + 1]);
    EXPECT_EQ(cell(buttonRows[i], 29).colour, 0);
  }
  // The box (208,88)-(432,256): outline 3, inside 4, heading bar 1 over the outline.
  EXPECT_EQ(Pixel(208, 88), 3);
  EXPECT_EQ(Pixel(432, 256), 3);
  EXPECT_EQ(Pixel(207, 88), 0);
  EXPECT_EQ(Pixel(433, 256), 0);
  EXPECT_EQ(Pixel(209, 89), 4);
  EXPECT_EQ(Pixel(430, 254), 4);
  EXPECT_EQ(Pixel(208, 100), 1);
  EXPECT_EQ(Pixel(432, 116), 1);
}

}  // namespace
