// Bevelled panels around text cells, their hit test, and the keyboard highlight drawn on one.
#pragma once

#include <cstdint>

// The pixels a frame stands on, corners included. Frames one under the other share a row: the
// one drawn last owns it.
struct FrameRectangle {
  int x0, y0, x1, y1;
};
FrameRectangle FrameOf(int16_t row, int16_t column, int16_t rows, int16_t columns);
// Style 1 is the raised look; every other value the pressed look.
void DrawFrame(int16_t row, int16_t column, int16_t rows, int16_t columns, int16_t style);
// The keyboard highlight on a frame: its outline and bevel drawn over in one colour, the face
// and the text left as they are. DrawFrame with the frame's look takes it off again.
void DrawFrameHighlight(int16_t row, int16_t column, int16_t rows, int16_t columns);
// True strictly inside the frame's outer rectangle. The pixel's y comes first.
bool IsInsideFrame(int y, int x, int16_t row, int16_t column, int16_t rows, int16_t columns);
