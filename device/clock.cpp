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
constexpr Pacing virtualPacing{0, 1};
// On the wall clock each wake costs processor time (30-55 µs on the desktop, ~0.4 ms in a
// browser), so owed time is paid in waits that input ends at once and within which a changed
// screen is presented; the one thing a longer wait delays is noticing the clock's next second.
// Between waits the program runs its polls in a burst of microseconds, so asking for input there
// only matters while it is busy without polling (drawing, loading), and asking rarely costs
// nothing in a polling loop. A late wait is credited up to device::maxLateMicros: after a short
// stall the program catches up, after a long one it goes on from where it was instead of racing
// through the time it missed.
constexpr Pacing wallClockPacing{device::paymentMicros, device::eventCalls};

int64_t owedMicros = 0;
int64_t programMicros = 0;
int callsSinceInput = 1 << 30;  // the first operation asks

const Pacing& PacingOf(const device::Backend& backend) {
  return backend.RealTime() ? wallClockPacing : virtualPacing;
}

}  // namespace

namespace device {

int64_t ProgramMicros() { return programMicros; }

void OweTime(int64_t micros) {
  programMicros += micros;
  owedMicros += micros;
  Backend& backend = CurrentBackend();
  if (owedMicros <= 0 || owedMicros < PacingOf(backend).paymentMicros) return;
  // Input ends a wait early; the rest stays owed for the next payment, so the program polls
  // again at once and sees the input.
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
