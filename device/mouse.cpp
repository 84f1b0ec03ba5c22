// The mouse module and the mouse driver it calls, over the back end's pointer.
#include "device/mouse.h"

#include <algorithm>

#include "device/backend.h"
#include "device/clock.h"
#include "device/failure.h"
#include "device/input.h"
#include "device/operation.h"
#include "device/recording.h"
#include "device/touch_targets.h"

namespace {

// The driver: its own position, buttons and show counter (visible at 0, reset to -1).
struct Driver {
  int x = 320, y = 200;
  bool leftDown = false, rightDown = false;
  bool leftLatched = false, rightLatched = false;   // pressed since the last poll
  int64_t leftReleasedAt = 0, rightReleasedAt = 0;  // device::ProgramMicros(), or DateReleases
  bool leftUndated = false, rightUndated = false;   // released during a wait not yet dated
  int showCounter = -1;
};

// A press released between two polls is reported by the next poll, so a quick click is never
// lost; but not after a long time without polls. A screen that stops polling for a while (the
// rules screen's test of the cat) forgets the presses made meanwhile with MouseForgetClicks.
constexpr int64_t latchMicros = 100'000;

bool LatchStillFresh(bool latched, bool down, int64_t releasedAt) {
  if (!latched || down) return latched;
  return device::ProgramMicros() - releasedAt <= latchMicros;
}

// All the module keeps, with its start-up values; ResetMouseModule puts a fresh one in place.
struct MouseState {
  Driver driver;
  device::MouseDriverStats stats;
  bool mouseFound = false;   // MouseAvailable found the driver, and need not ask again
  bool cursorShown = false;  // shown by MouseShowCursor, not yet hidden
};

MouseState state;

void SetPointerShown(int oldCounter) {
  bool was = oldCounter == 0, now = state.driver.showCounter == 0;
  if (was != now) device::CurrentBackend().ShowPointer(now);
}

void RequireMouse() {
  while (!MouseAvailable()) ReportFailure(failure::deviceUnavailable);
}

}  // namespace

void MouseCall(int16_t& ax, int16_t& bx, int16_t& cx, int16_t& dx) {
  Driver& driver = state.driver;
  device::Backend& backend = device::CurrentBackend();
  if (!backend.HasMouse()) {
    ax = 0;  // no driver answers
    return;
  }
  int old = driver.showCounter;
  switch (ax) {
    case 0:
      ++state.stats.calls[0];
      driver.showCounter = -1;
      driver.x = 320;
      driver.y = 200;
      backend.WarpPointer(driver.x, driver.y);
      device::recording::MouseMovedByProgram();
      ax = -1;
      bx = 2;
      break;
    case 1:
      ++state.stats.calls[1];
      if (driver.showCounter < 0) ++driver.showCounter;
      break;
    case 2:
      ++state.stats.calls[2];
      --driver.showCounter;
      break;
    case 3:
      ++state.stats.calls[3];
      cx = static_cast<int16_t>(driver.x);
      dx = static_cast<int16_t>(driver.y);
      driver.leftLatched =
          LatchStillFresh(driver.leftLatched, driver.leftDown, driver.leftReleasedAt);
      driver.rightLatched =
          LatchStillFresh(driver.rightLatched, driver.rightDown, driver.rightReleasedAt);
      bx = static_cast<int16_t>(((driver.leftDown || driver.leftLatched) ? 1 : 0) |
                                ((driver.rightDown || driver.rightLatched) ? 2 : 0));
      driver.leftLatched = driver.rightLatched = false;
      break;
    case 4:
      ++state.stats.calls[4];
      driver.x = std::clamp<int>(cx, 0, 639);
      driver.y = std::clamp<int>(dx, 0, 399);
      backend.WarpPointer(driver.x, driver.y);
      device::recording::MouseMovedByProgram();
      break;
    default: break;
  }
  SetPointerShown(old);
}

bool MouseAvailable() {
  device::BeginOperation();
  if (state.mouseFound) return true;
  int16_t ax = 0, bx = 0, cx = 0, dx = 0;
  MouseCall(ax, bx, cx, dx);
  state.mouseFound = ax != 0;
  return state.mouseFound;
}

void MouseShowCursor() {
  RequireMouse();
  if (state.cursorShown) return;
  int16_t ax = 1, bx = 0, cx = 0, dx = 0;
  MouseCall(ax, bx, cx, dx);
  state.cursorShown = true;
}

void MouseHideCursor() {
  RequireMouse();
  if (!state.cursorShown) return;
  int16_t ax = 2, bx = 0, cx = 0, dx = 0;
  MouseCall(ax, bx, cx, dx);
  state.cursorShown = false;
}

void MouseReset() {
  RequireMouse();
  int16_t ax = 0, bx = 0, cx = 0, dx = 0;
  MouseCall(ax, bx, cx, dx);
}

void MouseSetPosition(int16_t y, int16_t x) {
  RequireMouse();
  int16_t ax = 4, bx = 0, cx = x, dx = y;
  MouseCall(ax, bx, cx, dx);
}

void MouseGetState(int16_t& y, int16_t& x, bool& left, bool& right) {
  RequireMouse();
  device::OweTime(device::pollCostMicros, device::Cost::mousePoll);
  int16_t ax = 3, bx = 0, cx = 0, dx = 0;
  MouseCall(ax, bx, cx, dx);
  y = dx;
  x = cx;
  left = (bx & 1) != 0;
  right = (bx & 2) != 0;
  if (device::recording::on) device::recording::NoteMouse(x, y, left, right);
}

void MouseForgetClicks() { state.driver.leftLatched = state.driver.rightLatched = false; }

namespace device {

const MouseDriverStats& MouseStats() { return state.stats; }

void ResetMouseModule() { state = MouseState{}; }

bool PointerVisible() { return state.driver.showCounter == 0; }

void DateReleases(int64_t programMicros) {
  if (state.driver.leftUndated) state.driver.leftReleasedAt = programMicros;
  if (state.driver.rightUndated) state.driver.rightReleasedAt = programMicros;
  state.driver.leftUndated = state.driver.rightUndated = false;
}

void input::PointerMoved(int x, int y) {
  NoteInput(InputKind::pointer);
  state.driver.x = std::clamp(x, 0, 639);
  state.driver.y = std::clamp(y, 0, 399);
}

void input::FingerAt(int x, int y) {
  const ScreenPoint point = TouchPoint(x, y);
  PointerMoved(point.x, point.y);
}

void input::PointerButton(MouseButton button, bool down) {
  Driver& driver = state.driver;
  bool& held = button == MouseButton::left ? driver.leftDown : driver.rightDown;
  bool& latched = button == MouseButton::left ? driver.leftLatched : driver.rightLatched;
  int64_t& releasedAt =
      button == MouseButton::left ? driver.leftReleasedAt : driver.rightReleasedAt;
  NoteInput(InputKind::pointer);
  held = down;
  if (down) latched = true;
  if (!down) {
    releasedAt = ProgramMicros();
    (button == MouseButton::left ? driver.leftUndated : driver.rightUndated) = true;
  }
}

}  // namespace device
