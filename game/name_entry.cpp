// NameEntry: the on-screen hiragana keyboard (or, in English, Latin letters) that composes a
// ranking name with the mouse, or with the arrows and Return over its keys and rōmaji (or the
// letters themselves) typed on the keyboard.
#include "game/name_entry.h"

#include <algorithm>
#include <vector>

#include "device/beeper.h"
#include "device/keyboard.h"
#include "device/mouse.h"
#include "device/screen.h"
#include "game/name_composer.h"
#include "game/romaji.h"
#include "screen_kit/frames.h"
#include "screen_kit/kit_state.h"
#include "screen_kit/messages.h"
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

// Rōmaji letters that make no kana yet follow the name while they fit the field.
void ShowName(const std::string& name, const std::string& pendingLetters = {}) {
  SetTextColor(6);
  PrintAt(nameRow, nameColumn, nameBlanks);
  PrintAt(nameRow, nameColumn,
          name.size() + pendingLetters.size() <= nameBytes ? name + pendingLetters : name);
}

void DrawKeyboardScreen() {
  ClearWorkArea(kitState.workAreaColour);
  SetTextColor(0);
  for (int16_t r = 0; r < kanaKeyRows; ++r) {
    for (int16_t c = 0; c < kanaKeyColumns; ++c) {
      const KeyPosition key{r, c};
      DrawFrame(KeyRow(key), KeyColumn(key), 1, 2, raised);
      if (!NameKeys()[r][c].empty()) PrintAt(KeyRow(key), KeyColumn(key), NameKeys()[r][c]);
    }
  }
  FillBox(522, 66, 631, 109, 1);
  DrawFrame(finishRow, buttonColumn, 1, buttonColumns, raised);
  PrintAt(finishRow, buttonColumn, Text(" できたよ "));
  DrawFrame(deleteRow, buttonColumn, 1, buttonColumns, raised);
  PrintAt(deleteRow, buttonColumn, Text("１もじけす"));
  DrawFrame(startOverRow, buttonColumn, 1, buttonColumns, raised);
  PrintAt(startOverRow, buttonColumn, Text("やりなおし"));
  // The name field; the name starts empty, so nothing is written in it yet.
  DrawFrame(nameRow, nameColumn, 1, 16, pressed);
  FillBox(229, 61, 363, 83, 0);
  DrawBox(38, 276, 568, 384, 3);
  PaintArea(40, 288, 9, 3);
  PrintAt(3, 20, Text("８もじまでで、なまえをきめます。"));
  PrintAt(19, 6, Text("「が」をうつときは、さきに「か」をおして、つぎに「゛」をおします。"));
  PrintAt(21, 6, Text("「ぱ」をうつときは、さきに「は」をおして、つぎに「゜」をおします。"));
  PrintAt(23, 6, Text("「ぁ」をうつときは、さきに「あ」をおして、つぎに「★」をおします。"));
  MouseReset();
  MouseSetPosition(200, 320);
  MouseShowCursor();
}

// A key of the grid as a click on it works it: down, its effect, up again.
void PressKeyOnScreen(NameComposer& composer, KeyPosition key) {
  RedrawKey(key, pressed);
  KeyEffect effect = PressKey(composer, key);
  if (effect != KeyEffect::none) Beep();
  if (effect == KeyEffect::changed) ShowName(composer.enteredName);
  WaitForLeftButtonUp();
  RedrawKey(key, raised);
}

// The buttons at the right, top to bottom, and their text rows.
enum class Button { finish, deleteLast, startOver };
constexpr int16_t buttonRows[] = {finishRow, deleteRow, startOverRow};
constexpr int16_t buttonCount = 3;

// A button at the right as a click on it works it; true when the name is finished.
bool PressButton(Button button, NameComposer& composer) {
  std::string& name = composer.enteredName;
  switch (button) {
    case Button::finish:
      RedrawButton(finishRow, pressed);
      WaitForLeftButtonUp();
      if (!name.empty()) return true;
      RedrawButton(finishRow, raised);
      WaitForLeftButtonUp();
      return false;
    case Button::deleteLast:
      if (name.empty()) return false;
      RedrawButton(deleteRow, pressed);
      WaitForLeftButtonUp();
      Beep();
      DeleteLastCharacter(composer);
      ShowName(name);
      RedrawButton(deleteRow, raised);
      WaitForLeftButtonUp();
      return false;
    case Button::startOver:
      RedrawButton(startOverRow, pressed);
      WaitForLeftButtonUp();
      name.clear();
      PrintAt(nameRow, nameColumn, nameBlanks);  // in whatever text colour is current
      RedrawButton(startOverRow, raised);
      WaitForLeftButtonUp();
      return false;
  }
  return false;
}

// Where the keyboard's highlight stands: a key of the grid, or in the column right of it
// (column kanaKeyColumns) a button, its row the button's number.
constexpr int16_t buttonSpots = kanaKeyColumns;
// あ, or A on the Latin keys.
KeyPosition FirstSpot() {
  return LatinNameKeys() ? KeyPosition{0, 0} : KeyPosition{0, kanaKeyColumns - 1};
}
constexpr int16_t highlightOutline = 5, highlightFace = 4;

bool IsButtonSpot(KeyPosition spot) { return spot.column == buttonSpots; }

bool IsSpot(KeyPosition spot) {
  if (IsButtonSpot(spot)) return 0 <= spot.row && spot.row < buttonCount;
  return 0 <= spot.row && spot.row < kanaKeyRows && 0 <= spot.column &&
         spot.column < kanaKeyColumns && !NameKeys()[spot.row][spot.column].empty();
}

// An arrow's step: to the next key that way over empty ones, stopping at the edges; right of the
// grid's last column lie the buttons, the lower rows all leading to the lowest.
KeyPosition SpotMoved(KeyPosition from, int rows, int columns) {
  if (IsButtonSpot(from)) {
    if (columns < 0) return {from.row, static_cast<int16_t>(kanaKeyColumns - 1)};
    return {static_cast<int16_t>(std::clamp(from.row + rows, 0, buttonCount - 1)), from.column};
  }
  if (columns > 0 && from.column == kanaKeyColumns - 1)
    return {std::min<int16_t>(from.row, buttonCount - 1), buttonSpots};
  for (KeyPosition to{static_cast<int16_t>(from.row + rows),
                      static_cast<int16_t>(from.column + columns)};
       0 <= to.row && to.row < kanaKeyRows && 0 <= to.column && to.column < kanaKeyColumns;
       to = {static_cast<int16_t>(to.row + rows), static_cast<int16_t>(to.column + columns)})
    if (IsSpot(to)) return to;
  return from;
}

// Tab's order is the kana's: down each column from あ's, right to left, then the buttons; the
// Latin keys' is the alphabet's, along each row from A's.
KeyPosition SpotInTabOrder(KeyPosition from, int step) {
  std::vector<KeyPosition> order;
  if (LatinNameKeys()) {
    for (int16_t r = 0; r < kanaKeyRows; ++r)
      for (int16_t c = 0; c < kanaKeyColumns; ++c)
        if (IsSpot({r, c})) order.push_back({r, c});
  } else {
    for (int16_t c = kanaKeyColumns - 1; c >= 0; --c)
      for (int16_t r = 0; r < kanaKeyRows; ++r)
        if (IsSpot({r, c})) order.push_back({r, c});
  }
  for (int16_t b = 0; b < buttonCount; ++b) order.push_back({b, buttonSpots});
  const auto at = static_cast<int>(std::find(order.begin(), order.end(), from) - order.begin());
  const int count = static_cast<int>(order.size());
  return order[static_cast<std::size_t>(((at + step) % count + count) % count)];
}

// The highlight: the frame's double outline in purple around a light face (the label stays on the
// text plane in front).
void DrawHighlight(KeyPosition spot) {
  int x0 = 128 + 32 * spot.column, y0 = 104 + 32 * spot.row, x1 = x0 + 32, y1 = y0 + 32;
  if (IsButtonSpot(spot)) {
    x0 = 8 * buttonColumn - 16, x1 = 8 * (buttonColumn + buttonColumns);
    y0 = 16 * buttonRows[spot.row] - 24, y1 = y0 + 32;
  }
  MouseHideCursor();
  DrawBox(x0, y0, x1, y1, highlightOutline);
  DrawBox(x0 + 1, y0 + 1, x1 - 1, y1 - 1, highlightOutline);
  FillBox(x0 + 4, y0 + 4, x1 - 4, y1 - 4, highlightFace);
  MouseShowCursor();
}

void RedrawSpot(KeyPosition spot) {
  if (IsButtonSpot(spot))
    RedrawButton(buttonRows[spot.row], raised);
  else
    RedrawKey(spot, raised);
}

// The keyboard's side of the screen: the highlight, shown from the first arrow, Tab or Space on (or
// a Return with no name to finish), and the rōmaji being typed, which hides it. A mouse press ends
// both, so the mouse works as it always did.
class KeyboardUse {
 public:
  explicit KeyboardUse(NameComposer& composer) : composer(composer) {}

  // Acts on one typed key; true when it finished the name.
  bool Take(const std::string& typed) {
    bool finished = false;
    if (typed == key::left || typed == key::right || typed == key::up || typed == key::down) {
      const int rows = typed == key::up ? -1 : typed == key::down ? 1 : 0;
      const int columns = typed == key::left ? -1 : typed == key::right ? 1 : 0;
      Light(lit ? SpotMoved(spot, rows, columns) : spot);
    } else if (typed == key::tab || typed == key::backTab) {
      Light(lit ? SpotInTabOrder(spot, typed == key::tab ? 1 : -1) : spot);
    } else if (typed == key::space || (typed == key::returnKey && lit)) {
      if (lit) finished = PressSpot();
      Light(spot);
    } else if (typed == key::returnKey) {
      TypeKanaOnScreen(FinishRomaji(romaji));
      if (composer.enteredName.empty())
        Light(spot);
      else
        finished = PressButton(Button::finish, composer);
    } else if (typed == key::escape) {
      // Esc is できたよ, the one way out: the name as the field shows it (none: it waits on).
      TypeKanaOnScreen(FinishRomaji(romaji));
      finished = PressButton(Button::finish, composer);
    } else if (typed == key::backspace) {
      if (DropPendingLetter(romaji))
        ShowName(composer.enteredName, romaji.pending);
      else
        finished = PressButton(Button::deleteLast, composer);
    } else if (typed.size() == 1 && LatinNameKeys()) {
      if (const KeyEffect effect = TypeLetter(composer, typed[0]); effect != KeyEffect::none) {
        Unlight();
        Beep();
        ShowName(composer.enteredName);
      }
    } else if (typed.size() == 1 && IsRomajiCharacter(typed[0])) {
      Unlight();
      TypeKanaOnScreen(TypeRomaji(romaji, typed[0]));
    }
    if (lit && !finished) DrawHighlight(spot);
    return finished;
  }

  // Before the mouse acts.
  void Leave() {
    Unlight();
    DropRomaji();
  }

 private:
  NameComposer& composer;
  RomajiInput romaji;
  KeyPosition spot = FirstSpot();
  bool lit = false;

  void Light(KeyPosition to) {
    DropRomaji();
    if (lit && !(to == spot)) RedrawSpot(spot);
    spot = to;
    lit = true;
  }
  void Unlight() {
    if (lit) RedrawSpot(spot);
    lit = false;
  }
  void DropRomaji() {
    const bool shown = !romaji.pending.empty();
    romaji = {};
    if (shown) ShowName(composer.enteredName);
  }
  bool PressSpot() {
    if (IsButtonSpot(spot)) return PressButton(static_cast<Button>(spot.row), composer);
    PressKeyOnScreen(composer, spot);
    return false;
  }
  // Kana from the rōmaji, each character typed with its keys; the name is shown with the letters
  // still pending.
  void TypeKanaOnScreen(const std::string& kana) {
    if (TypeKana(composer, kana) != KeyEffect::none) Beep();
    ShowName(composer.enteredName, romaji.pending);
  }
};

}  // namespace

std::string NameEntry() {
  const device::TextInputOn typing;
  DrawKeyboardScreen();
  // A key typed or still held from the game-over box types nothing here. No key is polled for
  // it, so the mouse player's time is as before.
  device::KeysAfresh();
  NameComposer composer;
  KeyboardUse keyboard(composer);
  int16_t y = 0, x = 0;
  bool left = false, right = false;
  // Waiting for the button to come up leaves the reading as it was; the keys and buttons lie
  // apart, so the reading that acted on one matches no other.
  auto onButton = [&](int top) {
    return left && top <= y && y <= top + 16 && 528 <= x && x <= 624;
  };

  for (;;) {
    if (const std::string typed = ReadKey(); !typed.empty() && keyboard.Take(typed)) break;
    MouseGetState(y, x, left, right);
    if (left) {
      keyboard.Leave();
      if (auto key = KeyAtPoint(x, y)) PressKeyOnScreen(composer, *key);
    }
    if (onButton(80) && PressButton(Button::finish, composer)) break;
    if (onButton(144)) PressButton(Button::deleteLast, composer);
    if (onButton(192)) PressButton(Button::startOver, composer);
  }
  MouseHideCursor();
  MouseReset();
  return composer.enteredName;
}
