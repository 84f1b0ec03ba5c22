// DrawFrame, IsInsideFrame and the highlight on a frame: the panels every screen draws.
#include "screen_kit/frames.h"

#include "device/screen.h"

// Eight pixels of margin around the text cells on every side.
FrameRectangle FrameOf(int16_t row, int16_t column, int16_t rows, int16_t columns) {
  return {8 * column - 16, 16 * row - 24, 8 * (column + columns), 16 * (row + rows) - 8};
}

void DrawFrame(int16_t row, int16_t column, int16_t rows, int16_t columns, int16_t style) {
  const bool raised = style == 1;
  const int16_t outline = raised ? 0 : 3, face = raised ? 12 : 13, light = raised ? 7 : 14,
                dark = raised ? 14 : 7;
  auto [x0, y0, x1, y1] = FrameOf(row, column, rows, columns);
  DrawBox(x0, y0, x1, y1, outline);
  DrawBox(x0 + 1, y0 + 1, x1 - 1, y1 - 1, outline);
  FillBox(x0 + 4, y0 + 4, x1 - 4, y1 - 4, face);
  DrawLine(x0 + 2, y0 + 2, x1 - 2, y0 + 2, light);
  DrawLine(x0 + 2, y0 + 2, x0 + 2, y1 - 2, light);
  DrawLine(x0 + 3, y0 + 3, x1 - 3, y0 + 3, light);
  DrawLine(x0 + 3, y0 + 3, x0 + 3, y1 - 3, light);
  // The dark edge is drawn last and so owns the corner pixels it shares with the light edge.
  DrawLine(x1 - 2, y1 - 2, x1 - 2, y0 + 3, dark);
  DrawLine(x1 - 2, y1 - 2, x0 + 3, y1 - 2, dark);
  DrawLine(x1 - 3, y1 - 3, x1 - 3, y0 + 4, dark);
  DrawLine(x1 - 3, y1 - 3, x0 + 4, y1 - 3, dark);
}

// Colour 5, the palette's vivid purple, stands out on every face, edge and background the
// screens have; four pixels wide it covers the outline and the bevel and leaves the face.
void DrawFrameHighlight(int16_t row, int16_t column, int16_t rows, int16_t columns) {
  constexpr int16_t highlightColour = 5;
  auto [x0, y0, x1, y1] = FrameOf(row, column, rows, columns);
  for (int ring = 0; ring < 4; ++ring)
    DrawBox(x0 + ring, y0 + ring, x1 - ring, y1 - ring, highlightColour);
}

bool IsInsideFrame(int y, int x, int16_t row, int16_t column, int16_t rows, int16_t columns) {
  auto [x0, y0, x1, y1] = FrameOf(row, column, rows, columns);
  return x0 < x && x < x1 && y0 < y && y < y1;
}
