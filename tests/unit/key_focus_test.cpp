// The keyboard highlight: where the keys move it on the screens' layouts, and what it draws and
// takes away again.
#include "screen_kit/key_focus.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "device/input.h"
#include "device/keyboard.h"
#include "device/screen.h"
#include "screen_kit/frames.h"
#include "tests/support/machine_test.h"

namespace {

// The four buttons of the menu's box, one under the other.
const std::vector<FocusFrame> menu = {
    {9, 29, 1, 24}, {11, 29, 1, 24}, {13, 29, 1, 24}, {15, 29, 1, 24}};
// The help pages' two buttons side by side: みました, つぎのページへ.
const std::vector<FocusFrame> help = {{23, 3, 1, 16}, {23, 22, 1, 16}};
// The rules screen's buttons in their Tab order: 1-5, 1-9, the three stop rules, ▲, ▼, テスト,
// きめたよ.
const std::vector<FocusFrame> rules = {{8, 40, 1, 12},  {8, 55, 1, 12},  {11, 48, 1, 12},
                                       {13, 48, 1, 12}, {15, 48, 1, 12}, {18, 56, 1, 2},
                                       {20, 56, 1, 2},  {20, 62, 1, 6},  {23, 56, 1, 8}};

const std::string_view up = key::up, down = key::down, left = key::left, right = key::right,
                       tab = key::tab, backTab = key::backTab;

TEST(MovedFocus, KeySequencesOnTheScreensLayouts) {
  struct Case {
    const char* what;
    const std::vector<FocusFrame>* frames;
    int from;
    std::vector<std::string_view> keys;
    int index;
  };
  const Case cases[] = {
      {"menu: down steps to the next button", &menu, 0, {down, down}, 2},
      {"menu: down stops at the last button", &menu, 2, {down, down, down}, 3},
      {"menu: up stops at the first button", &menu, 1, {up, up}, 0},
      {"menu: nothing lies left or right", &menu, 1, {left, right}, 1},
      {"menu: Tab wraps after the last", &menu, 2, {tab, tab}, 0},
      {"menu: Shift+Tab wraps before the first", &menu, 0, {backTab}, 3},
      {"menu: Tab and Shift+Tab undo each other", &menu, 1, {tab, backTab}, 1},
      {"menu: other keys do not move it",
       &menu,
       1,
       {key::returnKey, key::space, key::escape, "a"},
       1},
      {"help: right and left between the two", &help, 0, {right, right, left}, 0},
      {"help: up and down lead nowhere", &help, 1, {up, down}, 1},
      {"rules: right from 1-5 to 1-9", &rules, 0, {right}, 1},
      {"rules: down from either digit button to the first stop rule", &rules, 1, {down}, 2},
      {"rules: down through the stop rules to ▲, ▼ and きめたよ",
       &rules,
       2,
       {down, down, down, down, down},
       8},
      {"rules: ▼ right to テスト and back", &rules, 6, {right, left}, 6},
      {"rules: テスト up to ▲, nearer than the stop rules", &rules, 7, {up}, 5},
      {"rules: きめたよ up to ▼, ▲, the last stop rule", &rules, 8, {up, up, up}, 4},
      {"rules: up from the stop rules to the digits row", &rules, 3, {up, up}, 1},
      {"rules: Tab visits every button once and wraps",
       &rules,
       0,
       {tab, tab, tab, tab, tab, tab, tab, tab, tab},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int index = c.from;
    for (std::string_view k : c.keys) index = MovedFocus(*c.frames, index, k);
    EXPECT_EQ(index, c.index);
  }
}

class KeyFocusTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    FillBox(0, 0, 639, 399, 11);
    for (int i = 0; i < 4; ++i) DrawFrame(menu[i].row, menu[i].column, 1, 24, i == 2 ? -1 : 1);
    before = Pixels();
  }
  static std::vector<uint8_t> Pixels() {
    const auto& pixels = device::Screen().pixels;
    return {pixels.begin(), pixels.end()};
  }
  static int Pixel(int x, int y) { return device::Screen().pixels[y * screen::width + x]; }
  // The top-left outline pixel of menu button i (0-3): the frame (row, 29) starts at (216, 16 row -
  // 24).
  static int OutlineOf(int i) { return Pixel(216, 16 * menu[i].row - 24); }
  static void Type(std::string_view key) { device::input::KeyTyped(key); }
  // The third button is drawn pressed: the look the screen gives it now.
  static int16_t Look(int frame) { return frame == 2 ? int16_t{-1} : int16_t{1}; }

  std::vector<uint8_t> before;
};

TEST_F(KeyFocusTest, TheFirstKeyOnlyShowsTheHighlightThenArrowsMoveItAndReturnChooses) {
  KeyFocus focus(menu, 1, Look);
  EXPECT_EQ(focus.TakeKey(), KeyFocus::none);  // no key waiting
  Type("a");
  Type(key::escape);
  EXPECT_EQ(focus.TakeKey(), KeyFocus::none);
  EXPECT_EQ(focus.TakeKey(), KeyFocus::none);
  EXPECT_FALSE(focus.Shown());
  EXPECT_EQ(Pixels(), before);  // keys that mean nothing draw nothing

  Type(key::returnKey);  // the first key chooses nothing: it shows where the highlight stands
  EXPECT_EQ(focus.TakeKey(), KeyFocus::none);
  EXPECT_TRUE(focus.Shown());
  EXPECT_EQ(OutlineOf(1), 5);
  Type(key::down);
  EXPECT_EQ(focus.TakeKey(), KeyFocus::none);
  EXPECT_EQ(focus.Index(), 2);
  EXPECT_EQ(OutlineOf(1), 0);  // raised again
  EXPECT_EQ(OutlineOf(2), 5);
  Type(key::space);
  EXPECT_EQ(focus.TakeKey(), 2);
}

TEST_F(KeyFocusTest, TheHighlightCoversOutlineAndBevelAndGoesWithoutATrace) {
  KeyFocus focus(menu, 0, Look);
  Type(key::tab);
  focus.TakeKey();
  // Frame 0 stands on (216,120)-(424,152): four rings of colour 5, the face untouched.
  for (int ring = 0; ring < 4; ++ring) {
    EXPECT_EQ(Pixel(216 + ring, 136), 5) << ring;
    EXPECT_EQ(Pixel(424 - ring, 136), 5) << ring;
    EXPECT_EQ(Pixel(300, 120 + ring), 5) << ring;
    EXPECT_EQ(Pixel(300, 152 - ring), 5) << ring;
  }
  EXPECT_EQ(Pixel(220, 136), 12);
  EXPECT_EQ(Pixel(215, 136), 11);
  // Over every button, the pressed one included, and off again: the screen as it was.
  for (std::string_view k : {down, down, down, up}) {
    Type(k);
    focus.TakeKey();
  }
  EXPECT_EQ(focus.Index(), 2);
  focus.Hide();
  EXPECT_FALSE(focus.Shown());
  EXPECT_EQ(Pixels(), before);
  Type(key::down);  // after Hide the next key shows it again, where it was
  focus.TakeKey();
  EXPECT_EQ(focus.Index(), 2);
  EXPECT_EQ(OutlineOf(2), 5);
}

TEST_F(KeyFocusTest, KeysTypedBeforeTheScreenNeverActOnIt) {
  for (int i = 0; i < 5; ++i) Type(key::returnKey);
  KeyFocus focus(menu, 0, Look);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(focus.TakeKey(), KeyFocus::none);
  EXPECT_FALSE(focus.Shown());
  EXPECT_EQ(Pixels(), before);
}

TEST_F(KeyFocusTest, AReturnHeldAsTheScreenComesUpActsOnlyOncePressedAgain) {
  using device::input::KeyPressed;
  KeyPressed("Enter", key::returnKey, false);
  KeyFocus focus(menu, 0, Look);
  for (int i = 0; i < 5; ++i) {
    KeyPressed("Enter", key::returnKey, true);
    EXPECT_EQ(focus.TakeKey(), KeyFocus::none);
  }
  EXPECT_FALSE(focus.Shown());
  EXPECT_EQ(Pixels(), before);
  device::input::KeyReleased("Enter");
  KeyPressed("Enter", key::returnKey, false);
  EXPECT_EQ(focus.TakeKey(), KeyFocus::none);
  EXPECT_TRUE(focus.Shown());
  KeyPressed("Enter", key::returnKey, true);  // pressed on this screen, its repeats act
  EXPECT_EQ(focus.TakeKey(), 0);
}

}  // namespace
