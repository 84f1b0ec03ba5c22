// The clock and the pacing of every back end: when owed time is paid, when input is asked for.
#include "device/clock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "device/backend.h"
#include "device/operation.h"

namespace {

struct Pacing {
  int64_t paymentMicros;  // owed time is paid once this much has gathered
  int eventCalls;         // input is asked for at every so-many-th operation since the last wait
};

// A virtual clock costs nothing to move or to ask: every cost is paid at once and every
// operation asks, so input lands at the very poll it is due and a run is the same every time.
//
// On the wall clock each wake costs processor time, so owed time is paid in waits, which input
// ends at once. A change to the screen is shown within the wait that follows it, so the payment
// is also how finely the player sees the program's timing (with 10 ms waits a cat picture of
// 100 ms shows for 90-110 ms): a page, whose wakes cost ten times a process's, pays in 25 ms
// waits. Between waits the program runs its polls in a burst of microseconds (a few hundred
// operations), so it is asked for input there only while it is busy without polling (drawing,
// loading: a few µs an operation, so every few ms).
constexpr Pacing virtualPacing{0, 1};
constexpr Pacing wallClockPacing{10'000, 1024};
constexpr Pacing costlyWallClockPacing{25'000, 1024};

int64_t owedMicros = 0;
int64_t programMicros = 0;
constexpr int firstCallAsks = 1 << 30;
int callsSinceInput = firstCallAsks;

const Pacing& PacingOf(const device::Backend& backend) {
  switch (backend.Waits()) {
    case device::WaitKind::wallClock: return wallClockPacing;
    case device::WaitKind::costlyWallClock: return costlyWallClockPacing;
    case device::WaitKind::virtualClock: break;
  }
  return virtualPacing;
}

}  // namespace

namespace device {

int64_t ProgramMicros() { return programMicros; }

void ResetClock() {
  owedMicros = 0;
  programMicros = 0;
  callsSinceInput = firstCallAsks;
}

void OweTime(int64_t micros) {
  programMicros += micros;
  owedMicros += micros;
  Backend& backend = CurrentBackend();
  if (owedMicros <= 0 || owedMicros < PacingOf(backend).paymentMicros) return;
  // Input ends a wait early; the rest stays owed for the next payment, so the program polls
  // again at once and sees the input. A late wait is credited up to maxLateMicros more: after a
  // short stall the program catches up, after a long one it goes on from where it was instead
  // of racing through the time it missed.
  const int64_t passed = backend.PassTime(owedMicros);
  owedMicros -= std::min(passed, owedMicros + maxLateMicros);
  callsSinceInput = 0;
}

void TakeEventsWhenDue() {
  Backend& backend = CurrentBackend();
  if (++callsSinceInput < PacingOf(backend).eventCalls) return;
  callsSinceInput = 0;
  backend.TakeEvents();
}

}  // namespace device

double SecondsSinceMidnight() {
  device::BeginOperation();
  return device::CurrentBackend().SecondsSinceMidnight();
}

std::string TimeOfDay() {
  device::BeginOperation();
  auto seconds = static_cast<long>(std::floor(device::CurrentBackend().SecondsSinceMidnight()));
  seconds %= 24 * 3600;
  char text[16];
  std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return text;
}

void IdleStep() {
  device::BeginOperation();
  device::OweTime(device::idleStepMicros);
}
