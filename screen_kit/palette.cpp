// SetPalette: the program's sixteen colours put into the screen's palette.
#include "screen_kit/palette.h"

#include "device/screen.h"

void SetPalette() {
  for (int16_t index = 0; index < 16; ++index)
    SetPaletteEntry(index, static_cast<int16_t>(programPalette[index]));
}
