// Bevelled panels around text cells, their hit test, and the mouse selection box.
#pragma once

#include <cstdint>

// Style 1 is the raised look; every other value the pressed look.
void DrawFrame(int16_t row, int16_t column, int16_t rows, int16_t columns, int16_t style);
// True strictly inside the frame's outer rectangle. The pixel's y comes first.
bool IsInsideFrame(int y, int x, int16_t row, int16_t column, int16_t rows, int16_t columns);
// Shows BoxItems 0..count as a titled box of buttons and waits for a click on one;
// returns its number in choice.
void ChooseFromBox(int16_t count, int16_t& choice, int16_t row, int16_t column);
