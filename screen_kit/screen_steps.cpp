// Small steps the screens repeat: printing at a cell, dropping keys, waiting for the button, clock
// and figures.
#include "screen_kit/screen_steps.h"

#include <algorithm>

#include "device/clock.h"
#include "device/keyboard.h"
#include "device/mouse.h"
#include "device/screen.h"
#include "device/text_services.h"
#include "screen_kit/messages.h"

void PrintAt(int16_t row, int16_t column, std::string_view text) {
  MoveTextCursor(row, column);
  PrintText(text, true);
}

void DropTypedKeys() {
  while (!ReadKey().empty()) {
  }
}

void DropKeysFromBefore() {
  DropTypedKeys();
  device::KeysAfresh();
}

void WaitForLeftButtonUp() {
  int16_t y = 0, x = 0;
  bool left = true, right = false;
  while (left) MouseGetState(y, x, left, right);
}

// The seconds figure read straight off "hh:mm:ss": the loops that wait for it ask every pass.
int ClockSecond() {
  const std::string time = TimeOfDay();
  return (time[6] - '0') * 10 + (time[7] - '0');
}

std::string FiveFigures(int32_t number) {
  std::string figures = std::to_string(number);
  if (CurrentLanguage() != japanese)
    return std::string(10 - std::min<std::size_t>(figures.size(), 10), ' ') + figures;
  figures.insert(0, 5 - std::min<std::size_t>(figures.size(), 5), ' ');
  return ToFullWidth(figures);
}
