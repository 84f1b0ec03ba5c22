// ClearWorkArea: the text rows and the pixels below the title bar, cleared together.
#include "screen_kit/work_area.h"

#include "device/screen.h"

void ClearWorkArea(int16_t colour) {
  SetTextWindow(2, 25);
  ClearScreen(ClearKind::textWindow);
  FillBox(0, 16, 639, 399, colour);
  SetTextWindow(1, 25);
}
