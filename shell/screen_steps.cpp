// Small steps the screens repeat: printing a text at a cell, waiting for the left button to rise.
#include "shell/screen_steps.h"

#include "device/mouse.h"
#include "device/screen.h"

void PrintAt(int16_t row, int16_t column, std::string_view text) {
  MoveTextCursor(row, column);
  PrintText(text, true);
}

void WaitForLeftButtonUp() {
  int16_t y = 0, x = 0;
  bool left = true, right = false;
  while (left) MouseGetState(y, x, left, right);
}
