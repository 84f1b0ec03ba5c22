// ShowCredits: the notice panel, the cat on three rings turning its head until a key is pressed.
#include "shell/credits.h"

#include <string>

#include "device/clock.h"
#include "device/keyboard.h"
#include "device/pictures.h"
#include "device/screen.h"
#include "screen_kit/frames.h"
#include "screen_kit/kit_state.h"
#include "screen_kit/messages.h"
#include "screen_kit/screen_steps.h"
#include "screen_kit/work_area.h"
#include "shell/load_pictures.h"

namespace {

// 12 full-width characters, then lines of 18 and 17 single-byte characters.
constexpr const char* makersName = "ミラ復刻プロジェクト制作";
constexpr const char* makersLine1 = "Remade in C++20 on";
constexpr const char* makersLine2 = "GNU/Linux in 2026";

constexpr int catX = 180, catY = 180;
constexpr int ringsX = catX + 24, ringsY = catY + 24;
constexpr double ringAspect = 0.8;
constexpr int framePolls = 500;

bool KeyPressed() { return !ReadKey().empty(); }

// Polls the keyboard `polls` times; true at the first key.
bool KeyWithin(int polls) {
  for (int poll = 0; poll < polls; ++poll)
    if (KeyPressed()) return true;
  return false;
}

// Polls the keyboard until the clock's seconds change; true at the first key.
bool KeyBeforeNextSecond() {
  const int start = ClockSecond();
  do {
    if (KeyPressed()) return true;
  } while (ClockSecond() == start);
  return false;
}

void DrawRing(double radius, int16_t paintColour) {
  DrawCircle(ringsX, ringsY, radius, 0, ringAspect);
  PaintArea(ringsX, ringsY, paintColour, 0);
}

void DrawCreditsScreen() {
  ClearWorkArea(kitState.workAreaColour);
  DrawFrame(8, 12, 13, 60, -1);
  FillBox(96, 120, 552, 312, 11);
  DrawBox(98, 122, 550, 310, 13);
  DrawFrame(13, 38, 1, 25, 1);
  SetTextColor(0);
  MoveTextCursor(13, 38);
  PrintText(Text(makersName), true);
  MoveTextCursor(15, 45);
  PrintText(makersLine1, true);
  MoveTextCursor(16, 46);
  PrintText(makersLine2, true);
  SetTextColor(4);
  MoveTextCursor(19, 30);
  PrintText(Text("何か，キーを押して下さい。"), true);
  // Each ring is painted over the one before it: colour 10 out to 70, 4 out to 60, 1 out to 55.
  DrawRing(70, 10);
  DrawRing(60, 4);
  DrawRing(55, 1);
}

}  // namespace

void ShowCredits() {
  LoadCatPictures();
  DrawCreditsScreen();
  for (;;) {
    // QUIRK: a key typed before the cycle begins is taken here and lost.
    ReadKey();
    PutImage(catX, catY, CatPicture(1));
    // Two changes of the seconds: the cat rests one to two seconds.
    if (KeyBeforeNextSecond() || KeyBeforeNextSecond()) return;
    for (int turn = 0; turn < 3; ++turn) {
      PutImage(catX, catY, CatPicture(2));
      if (KeyWithin(framePolls)) return;
      PutImage(catX, catY, CatPicture(3));
      if (KeyWithin(framePolls)) return;
    }
  }
}
