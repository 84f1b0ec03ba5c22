// The screen's state: both planes and the palette, the version that rises with every change,
// and the marks that tell the composer which cells changed.
#include "device/screen.h"

#include "device/clock.h"
#include "device/failure.h"
#include "device/operation.h"
#include "device/screen_planes.h"
#include "device/screen_state.h"

namespace device::planes {

ScreenState state;
ComposeState composing;
uint64_t version = 0;

void RequireValid(bool valid) {
  // NOLINTNEXTLINE(bugprone-infinite-loop): left by the handler
  while (!valid) ReportFailure(failure::badArgument);
}

void Changed() {
  CatchUp();
  ++version;
}

void MarkEverything() {
  composing.changedAt.fill(version + 1);
  composing.rowChangedAt.fill(version + 1);
  composing.paletteChangedAt = version + 1;
}

void ForgetGlyphs() {
  composing.glyph.fill(nullptr);
  for (auto& row : composing.dots) row.fill(0);
  composing.cellsWithDots.fill(0);
}

const ComposeState& Composing() { return composing; }

}  // namespace device::planes

using namespace device::planes;

void SetPaletteEntry(int16_t index, int16_t code) {
  device::BeginOperation();
  RequireValid(index >= 0 && index <= 15 && code >= 0 && code <= 0xFFF);
  if (state.palette[index] != code)
    composing.paletteChangedAt = version + 1;  // else nothing to compose again
  state.palette[index] = static_cast<uint16_t>(code);
  Changed();
}

namespace device {

const ScreenState& Screen() { return state; }

uint64_t ScreenVersion() { return version; }

uint32_t RgbOfPaletteCode(uint16_t code) {
  uint32_t g = (code >> 8) & 15, r = (code >> 4) & 15, b = code & 15;
  return (r * 17) << 16 | (g * 17) << 8 | (b * 17);
}

void ResetScreenState() {
  state = ScreenState{};
  ForgetGlyphs();
  MarkEverything();
  Changed();
}

}  // namespace device
