// The mouse module over the mouse driver (functions 0-4 of the Microsoft interface).
#pragma once

#include <cstdint>

// Calls the driver with the four registers and replaces them with what it returns.
void MouseCall(int16_t& ax, int16_t& bx, int16_t& cx, int16_t& dx);

bool MouseAvailable();
void MouseShowCursor();
void MouseHideCursor();
void MouseReset();
void MouseSetPosition(int16_t y, int16_t x);
void MouseGetState(int16_t& y, int16_t& x, bool& left, bool& right);
// Forgets the presses latched for the next poll: after a stretch that reads no mouse, the next
// poll sees only a button still held, as the machine's driver, which latches nothing.
void MouseForgetClicks();

namespace device {
struct MouseDriverStats {
  int calls[5] = {};  // how often each driver function was called
};
const MouseDriverStats& MouseStats();
// Back to the power-on state: not found, cursor flag false (tests).
void ResetMouseModule();
bool PointerVisible();  // the driver shows its cursor now
// A wall clock's wait delivered input that happened at this program time: the releases it
// brought are dated so (the clock knows it only once the wait has ended).
void DateReleases(int64_t programMicros);
}  // namespace device
