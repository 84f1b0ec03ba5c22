// The screen's state as its own files share it (device/screen*.cpp only): the machine's planes,
// what the composer keeps beside them, the version, and the steps every change goes through.
#pragma once

#include <algorithm>
#include <cstdint>

#include "device/screen.h"
#include "device/screen_planes.h"

namespace device::planes {

extern ScreenState state;
extern ComposeState composing;
extern uint64_t version;

// A request that the machine refuses: report code 5 until the handler leaves (a retry of the
// same arguments fails the same way).
void RequireValid(bool valid);

// Every change of the planes or the palette: on a wall clock the program first catches up with
// real time, so that no frame shows the change before its time.
void Changed();

// A change is stamped with the version that the operation's Changed() will make.
inline void MarkCellIndex(int index) {
  composing.changedAt[index] = version + 1;
  composing.rowChangedAt[index / screen::textColumns] = version + 1;
}

// The pixels (x1, y1) to (x2, y2), inclusive and on the screen, changed.
inline void MarkPixels(int x1, int y1, int x2, int y2) {
  for (int row = y1 / cellHeight; row <= y2 / cellHeight; ++row) {
    std::fill(composing.changedAt.begin() + row * screen::textColumns + x1 / cellWidth,
              composing.changedAt.begin() + row * screen::textColumns + x2 / cellWidth + 1,
              version + 1);
    composing.rowChangedAt[row] = version + 1;
  }
}

// Every cell and the palette changed.
void MarkEverything();

// No cell draws a glyph.
void ForgetGlyphs();

// One pixel, where it is on the screen.
inline void SetPixel(int x, int y, uint8_t colour) {
  if (x >= 0 && x < screen::width && y >= 0 && y < screen::height) {
    state.pixels[y * screen::width + x] = colour;
    MarkCellIndex(y / cellHeight * screen::textColumns + x / cellWidth);
  }
}

}  // namespace device::planes
