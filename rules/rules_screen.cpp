// The rules screen: digit range, stop rule and the cat's speed, with a test of the cat; saved on
// leaving.
#include "rules/rules_screen.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "device/beeper.h"
#include "device/mouse.h"
#include "device/pictures.h"
#include "device/screen.h"
#include "game/cat_turn.h"
#include "game/datafile.h"
#include "game/settings.h"
#include "game/table_changes.h"
#include "screen_kit/frames.h"
#include "screen_kit/key_focus.h"
#include "screen_kit/kit_state.h"
#include "screen_kit/messages.h"
#include "screen_kit/screen_steps.h"
#include "screen_kit/work_area.h"

namespace {

// A button in text cells, as DrawFrame and IsInsideFrame take it.
struct FrameCells {
  int16_t row, column, rows, columns;
};

constexpr int buttonCount = 9;
constexpr std::array<FrameCells, buttonCount> RulesButtons = {{
    {23, 56, 1, 8},   // 0 きめたよ: save and leave
    {8, 40, 1, 12},   // 1 digits 1 to 5
    {8, 55, 1, 12},   // 2 digits 1 to 9
    {18, 56, 1, 2},   // 3 ▲ the cat slower
    {20, 56, 1, 2},   // 4 ▼ the cat faster
    {11, 48, 1, 12},  // 5 hold at any time
    {13, 48, 1, 12},  // 6 hold up to three times
    {15, 48, 1, 12},  // 7 never hold
    {20, 62, 1, 6},   // 8 テスト
}};

// What the screen build draws for each button besides its frame.
struct ButtonLook {
  const char* text;
  const char* label;  // the group's label on its plate, or nullptr
  bool labelFirst;    // the label is printed before the button's own text
  int16_t style;
};

constexpr std::array<ButtonLook, buttonCount> buttonLooks = {{
    {"きめたよ", nullptr, false, 1},
    {"１から５まで", "おちてくるブロックは，", false, -1},
    {"１から９まで", nullptr, false, 1},
    {"▲", "ネコのうごくはやさは，", false, 1},
    {"▼", nullptr, false, 1},
    {"いつもとめる", "とめかたのしゅるいは，", true, -1},
    {"　３回まで　", nullptr, false, 1},
    {"　とめない　", nullptr, false, 1},
    {"テスト", nullptr, false, 1},
}};

constexpr int leaveButton = 0, slowerButton = 3, fasterButton = 4, testButton = 8;
constexpr int catX = 576, catY = 288;
constexpr int catDelayStep = 100, longestCatDelay = 32000;

void DrawButton(int index, int16_t style) {
  const FrameCells& b = RulesButtons[index];
  DrawFrame(b.row, b.column, b.rows, b.columns, style);
}

// Shows the button pressed until the left button is up, wherever the cursor goes meanwhile.
void PressFrameButton(int16_t row, int16_t column, int16_t rows, int16_t columns) {
  MouseHideCursor();
  DrawFrame(row, column, rows, columns, -1);
  MouseShowCursor();
  WaitForLeftButtonUp();
  MouseHideCursor();
  DrawFrame(row, column, rows, columns, 1);
  MouseShowCursor();
}

void PressFrameButton(int index) {
  const FrameCells& b = RulesButtons[index];
  PressFrameButton(b.row, b.column, b.rows, b.columns);
}

// A group label 23 columns left of its first button, on a plate of colour 4 with a black edge.
void DrawLabelPlate(const FrameCells& button) {
  const int x = 8 * button.column - 196, y = 16 * button.row - 20;
  DrawBox(x, y, x + 176, y + 24, 0);
  FillBox(x + 1, y + 1, x + 1 + 174, y + 1 + 22, 4);
}

void PrintLabel(const FrameCells& button, const char* label) {
  PrintAt(button.row, static_cast<int16_t>(button.column - 23), Text(label));
}

// Moves catDelay by step hundreds and shows it in hundreds. At a limit it only beeps. A delay
// that is not a multiple of 100 (an edited file) shows the whole part of its hundreds and keeps
// its remainder through the steps.
void ShowCatDelay(int16_t step) {
  const int delay = gameState.GameSettings.catDelay + catDelayStep * step;
  if (delay < 0) {
    gameState.GameSettings.catDelay = 0;
    Beep();
    return;
  }
  if (delay > longestCatDelay) {
    gameState.GameSettings.catDelay = longestCatDelay;
    Beep();
    return;
  }
  gameState.GameSettings.catDelay = static_cast<int16_t>(delay);
  SetTextColor(6);
  PrintAt(20, 39, FiveFigures(delay / catDelayStep));
}

void ShowDigitChoice(int16_t choice) {
  gameState.GameSettings.highestDigit = choice == 1 ? 5 : 9;
  MouseHideCursor();
  DrawButton(1, choice == 1 ? -1 : 1);
  DrawButton(2, choice == 1 ? 1 : -1);
  MouseShowCursor();
  WaitForLeftButtonUp();
}

void ShowStopChoice(int16_t choice) {
  const int16_t rule = choice == 1 || choice == 2 ? choice : 3;
  gameState.GameSettings.stopRule = rule;
  MouseHideCursor();
  for (int16_t shown = 1; shown <= 3; ++shown) DrawButton(4 + shown, shown == rule ? -1 : 1);
  MouseShowCursor();
  WaitForLeftButtonUp();
}

// The game's own turn of the cat, so the test shows the speed the game will use. The mouse is
// not read meanwhile: a click made during the test is lost, to its last moment.
void TestCatTurn() {
  CatTurnAt(catX, catY);
  MouseForgetClicks();
}

void BuildRulesScreen() {
  ClearWorkArea(kitState.workAreaColour);
  FillBox(80, 48, 560, 336, 12);
  SetTextColor(0);
  PrintAt(5, 25, Text("ゲームのいろんなルールをきめる"));
  DrawBox(188, 60, 436, 84, 0);
  FillBox(189, 61, 435, 83, 9);
  for (int index = 0; index < buttonCount; ++index) {
    const FrameCells& b = RulesButtons[index];
    const ButtonLook& look = buttonLooks[index];
    SetTextColor(0);
    if (look.label != nullptr && look.labelFirst) PrintLabel(b, look.label);
    PrintAt(b.row, b.column, Text(look.text));
    if (index == leaveButton) FillBox(428, 340, 516, 380, 1);
    if (look.label != nullptr) {
      DrawLabelPlate(b);
      if (!look.labelFirst) PrintLabel(b, look.label);
    }
    DrawButton(index, look.style);
  }
  FillBox(334, 302, 386, 322, 3);  // the value box behind the delay's figures
  ShowCatDelay(0);                 // brings a delay read from the file into range
  PutImage(catX, catY, CatPicture(1));
  MouseReset();
  MouseSetPosition(200, 320);
  MouseShowCursor();
  // Values outside the offered sets are replaced here: digits other than 5 become 9, stop
  // rules other than 1 and 2 become 3.
  ShowDigitChoice(gameState.GameSettings.highestDigit == 5 ? 1 : -1);
  ShowStopChoice(gameState.GameSettings.stopRule);
}

// Acts on button index; true when the screen is to be left.
bool ActOn(int index) {
  switch (index) {
    case leaveButton: PressFrameButton(index); return true;
    case 1:
      ShowDigitChoice(1);
      NoteSettingSet(SettingField::highestDigit);
      break;
    case 2:
      ShowDigitChoice(-1);
      NoteSettingSet(SettingField::highestDigit);
      break;
    case slowerButton:
      PressFrameButton(index);
      ShowCatDelay(1);
      NoteSettingSet(SettingField::catDelay);
      break;
    case fasterButton:
      PressFrameButton(index);
      ShowCatDelay(-1);
      NoteSettingSet(SettingField::catDelay);
      break;
    case testButton:
      PressFrameButton(index);
      TestCatTurn();
      break;
    default:
      ShowStopChoice(static_cast<int16_t>(index - 4));
      NoteSettingSet(SettingField::stopRule);
  }
  return false;
}

// The row of sixteen unmarked squares below the panel: a press there only beeps.
bool InBeepSquare(int y, int x) {
  for (int i = 0; i < 16; ++i)
    if (32 * i + 61 <= x && x <= 32 * i + 91 && 337 <= y && y <= 367) return true;
  return false;
}

// The buttons in the order Tab visits them: the digits, the stop rules, the cat's speed and its
// test, then きめたよ.
constexpr std::array<int, buttonCount> keyOrder = {1, 2, 5, 6, 7, 3, 4, 8, leaveButton};

// The look button index has now: the digit range and the stop rule chosen are pressed.
int16_t ButtonLookNow(int index) {
  const bool five = gameState.GameSettings.highestDigit == 5;
  const bool chosen = (index == 1 && five) || (index == 2 && !five) ||
                      (index >= 5 && index <= 7 && gameState.GameSettings.stopRule == index - 4);
  return chosen ? -1 : 1;
}

KeyFocus RulesFocus() {
  std::vector<FocusFrame> frames;
  for (int index : keyOrder) {
    const FrameCells& b = RulesButtons[index];
    frames.push_back({b.row, b.column, b.rows, b.columns});
  }
  KeyFocus focus(frames, 0, [](int frame) { return ButtonLookNow(keyOrder[frame]); });
  focus.EscapeGoesBack();
  return focus;
}

}  // namespace

void RulesScreen() {
  // Esc leaves as きめたよ does but keeps none of the choices: the settings go back to these.
  const Settings enteredWith = gameState.GameSettings;
  const auto settingsSetBefore = gameState.changes.settingsSet;
  BuildRulesScreen();
  KeyFocus focus = RulesFocus();
  for (;;) {
    int16_t y = 0, x = 0;
    bool left = false, right = false;
    MouseGetState(y, x, left, right);
    // No two frames overlap, so one reading acts on one button at most.
    int pressed = KeyFocus::none;
    for (int index = 0; index < buttonCount; ++index) {
      const FrameCells& b = RulesButtons[index];
      if (left && IsInsideFrame(y, x, b.row, b.column, b.rows, b.columns)) pressed = index;
    }
    const bool byKey = pressed == KeyFocus::none && !left;
    bool goingBack = false;
    if (byKey) {
      const int keyed = focus.TakeKey();
      goingBack = keyed == KeyFocus::back;
      if (goingBack)
        pressed = leaveButton;
      else if (keyed != KeyFocus::none)
        pressed = keyOrder[keyed];
    } else {
      focus.Hide();
    }
    if (pressed != KeyFocus::none) {
      if (ActOn(pressed)) {
        MouseHideCursor();
        MouseReset();
        if (goingBack) {
          gameState.GameSettings = enteredWith;
          gameState.changes.settingsSet = settingsSetBefore;
        } else {
          SaveDataFile();
        }
        return;
      }
      if (byKey) focus.Refresh();
    }
    if (left && InBeepSquare(y, x)) {
      Beep();
      WaitForLeftButtonUp();
    }
  }
}
