// ChooseFromBox and its items: the box of buttons the menu and the dialogs use, worked with the
// mouse or the keys.
#include "screen_kit/selection_box.h"

#include <string>
#include <vector>

#include "device/mouse.h"
#include "device/screen.h"
#include "screen_kit/frames.h"
#include "screen_kit/key_focus.h"
#include "screen_kit/kit_state.h"
#include "screen_kit/screen_steps.h"

namespace {

bool LeftButtonDown(int16_t& y, int16_t& x) {
  bool left = false, right = false;
  MouseGetState(y, x, left, right);
  return left;
}

}  // namespace

void SetBoxItem(std::size_t index, std::string_view text) {
  std::string item(text.substr(0, boxItemBytes));
  item.resize(boxItemBytes, ' ');
  kitState.BoxItems[index] = item;
}

void ChooseFromBox(int16_t count, int16_t& choice, int16_t row, int16_t column) {
  const int boxX = 8 * column - 24, boxY = 16 * row - 24;
  FillBox(boxX, boxY, boxX + 224, boxY + 32 * count + 40, 7);
  DrawBox(boxX, boxY, boxX + 224, boxY + 32 * count + 40, 3);
  PaintArea(boxX + 1, boxY + 1, 4, 3);
  FillBox(boxX, boxY + 4, boxX + 224, boxY + 28, 1);
  const std::string blanks(boxItemBytes, ' ');
  SetTextColor(6);
  MoveTextCursor(row, column);
  PrintText(blanks, true);
  MoveTextCursor(row, column);
  PrintText(kitState.BoxItems[0], true);
  SetTextColor(0);
  for (int16_t i = 1; i <= count; ++i) {
    auto buttonRow = static_cast<int16_t>(row + 2 * i);
    MoveTextCursor(buttonRow, column);
    PrintText(blanks, true);
    DrawFrame(buttonRow, column, 1, 24, 1);
    MoveTextCursor(buttonRow, column);
    PrintText(kitState.BoxItems[i], true);
  }
  MouseReset();
  MouseSetPosition(200, 320);
  MouseShowCursor();

  std::vector<FocusFrame> buttons;
  for (int16_t i = 1; i <= count; ++i)
    buttons.push_back({static_cast<int16_t>(row + 2 * i), column, 1, 24});
  KeyFocus focus(buttons, choice >= 1 && choice <= count ? choice - 1 : 0);

  // QUIRK: the click area stops 8 pixels short of the frames' right edge. A press held down and
  // moved into the area counts: the wait is for the level of the button, not its edge.
  const int left = 8 * column - 16, right = 8 * column + 184;
  const int top = 16 * row + 8, bottom = 16 * row + 32 * count + 8;
  int16_t y = 0, x = 0;
  int keyed = KeyFocus::none;
  while (!(LeftButtonDown(y, x) && left <= x && x <= right && top <= y && y < bottom)) {
    keyed = focus.TakeKey();
    if (keyed != KeyFocus::none) break;
  }
  MouseHideCursor();
  if (keyed != KeyFocus::none) {
    choice = static_cast<int16_t>(keyed + 1);
  } else {
    focus.Hide();
    for (int16_t i = 1; i <= count; ++i)
      if (top + 32 * (i - 1) <= y && y < top + 32 * i) choice = i;
  }
  DrawFrame(static_cast<int16_t>(row + 2 * choice), column, 1, 24, -1);
  MouseShowCursor();
  WaitForLeftButtonUp();
  MouseHideCursor();
  MouseReset();
}
