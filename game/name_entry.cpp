// NameEntry: the on-screen hiragana keyboard that composes a ranking name with the mouse.
#include "game/name_entry.h"

#include "device/beeper.h"
#include "device/cp932.h"
#include "device/keyboard.h"
#include "device/mouse.h"
#include "device/screen.h"
#include "game/name_composer.h"
#include "screen_kit/frames.h"
#include "screen_kit/screen_steps.h"
#include "screen_kit/work_area.h"

namespace {

constexpr int16_t raised = 1, pressed = -1;
constexpr int16_t nameRow = 5, nameColumn = 30;
// The three buttons at the right: text rows of their panels, all at column 68, 10 columns wide.
constexpr int16_t buttonColumn = 68, buttonColumns = 10;
constexpr int16_t finishRow = 6, deleteRow = 10, startOverRow = 13;

const std::string nameBlanks(nameBytes, ' ');

int16_t KeyRow(KeyPosition key) { return static_cast<int16_t>(8 + 2 * key.row); }
int16_t KeyColumn(KeyPosition key) { return static_cast<int16_t>(18 + 4 * key.column); }

// Panels are redrawn with the cursor hidden; their labels on the text plane stay.
void RedrawKey(KeyPosition key, int16_t look) {
  MouseHideCursor();
  DrawFrame(KeyRow(key), KeyColumn(key), 1, 2, look);
  MouseShowCursor();
}

void RedrawButton(int16_t row, int16_t look) {
  MouseHideCursor();
  DrawFrame(row, buttonColumn, 1, buttonColumns, look);
  MouseShowCursor();
}

void ShowName(const std::string& name) {
  SetTextColor(6);
  PrintAt(nameRow, nameColumn, nameBlanks);
  PrintAt(nameRow, nameColumn, name);
}

void DrawKeyboardScreen() {
  ClearWorkArea(workAreaColour);
  SetTextColor(0);
  for (int16_t r = 0; r < kanaKeyRows; ++r) {
    for (int16_t c = 0; c < kanaKeyColumns; ++c) {
      const KeyPosition key{r, c};
      DrawFrame(KeyRow(key), KeyColumn(key), 1, 2, raised);
      if (!KanaKeys()[r][c].empty()) PrintAt(KeyRow(key), KeyColumn(key), KanaKeys()[r][c]);
    }
  }
  FillBox(522, 66, 631, 109, 1);
  DrawFrame(finishRow, buttonColumn, 1, buttonColumns, raised);
  PrintAt(finishRow, buttonColumn, Sjis(" できたよ "));
  DrawFrame(deleteRow, buttonColumn, 1, buttonColumns, raised);
  PrintAt(deleteRow, buttonColumn, Sjis("１もじけす"));
  DrawFrame(startOverRow, buttonColumn, 1, buttonColumns, raised);
  PrintAt(startOverRow, buttonColumn, Sjis("やりなおし"));
  // The name field; the name starts empty, so nothing is written in it yet.
  DrawFrame(nameRow, nameColumn, 1, 16, pressed);
  FillBox(229, 61, 363, 83, 0);
  DrawBox(38, 276, 568, 384, 3);
  PaintArea(40, 288, 9, 3);
  PrintAt(3, 20, Sjis("８もじまでで、なまえをきめます。"));
  PrintAt(19, 6, Sjis("「が」をうつときは、さきに「か」をおして、つぎに「゛」をおします。"));
  PrintAt(21, 6, Sjis("「ぱ」をうつときは、さきに「は」をおして、つぎに「゜」をおします。"));
  PrintAt(23, 6, Sjis("「ぁ」をうつときは、さきに「あ」をおして、つぎに「★」をおします。"));
  MouseReset();
  MouseSetPosition(200, 320);
  MouseShowCursor();
}

}  // namespace

std::string NameEntry() {
  DrawKeyboardScreen();
  NameComposer composer;
  std::string& name = composer.enteredName;
  int16_t y = 0, x = 0;
  bool left = false, right = false;
  // Waiting for the button to come up leaves the reading as it was; the keys and buttons lie
  // apart, so the reading that acted on one matches no other.
  auto onButton = [&](int top) { return left && top <= y && y <= top + 16 && 528 <= x && x <= 624; };

  for (;;) {
    ReadKey();  // typed keys are taken and dropped
    MouseGetState(y, x, left, right);
    if (left) {
      if (auto key = KeyAtPoint(x, y)) {
        RedrawKey(*key, pressed);
        KeyEffect effect = PressKey(composer, *key);
        if (effect != KeyEffect::none) Beep();
        if (effect == KeyEffect::changed) ShowName(name);
        WaitForLeftButtonUp();
        RedrawKey(*key, raised);
      }
    }
    if (onButton(80)) {
      RedrawButton(finishRow, pressed);
      WaitForLeftButtonUp();
      if (!name.empty()) break;
      RedrawButton(finishRow, raised);
      WaitForLeftButtonUp();
    }
    if (onButton(144) && !name.empty()) {
      RedrawButton(deleteRow, pressed);
      WaitForLeftButtonUp();
      Beep();
      DeleteLastCharacter(composer);
      ShowName(name);
      RedrawButton(deleteRow, raised);
      WaitForLeftButtonUp();
    }
    if (onButton(192)) {
      RedrawButton(startOverRow, pressed);
      WaitForLeftButtonUp();
      name.clear();
      PrintAt(nameRow, nameColumn, nameBlanks);  // in whatever text colour is current
      RedrawButton(startOverRow, raised);
      WaitForLeftButtonUp();
    }
  }
  MouseHideCursor();
  MouseReset();
  return name;
}
