// The unit tests' back end: scripted input delivered at program times, and the end of a run
// that waits too long.
#include "tests/support/scripted_backend.h"

#include <string>

#include "device/input.h"

void ScriptedBackend::At(int64_t atMicros, std::function<void()> action) {
  pending.emplace(atMicros, std::move(action));
}

void ScriptedBackend::StopBeforeOperation(int operations) { operationsToStop = operations; }

int64_t ScriptedBackend::PassTime(int64_t micros) {
  const int64_t passed = onWait ? onWait(micros) : micros;
  nowMicros += passed;
  return passed;
}

void ScriptedBackend::TakeEvents() {
  ++asks;
  if (operationsToStop > 0 && --operationsToStop == 0) device::input::StopKeyHit();
  while (!pending.empty() && pending.begin()->first <= nowMicros) {
    auto action = std::move(pending.begin()->second);
    lastInputMicros = pending.begin()->first;
    pending.erase(pending.begin());
    action();
  }
  // Given up once only: the operations of the unwinding (guards, hiding the cursor) still run.
  if (pending.empty() && !gaveUp && nowMicros - lastInputMicros > waitLimitMicros) {
    gaveUp = true;
    throw StillWaiting("the program still waits for input " +
                       std::to_string(waitLimitMicros / 1000) +
                       " ms of program time after the last scripted input (at " +
                       std::to_string(lastInputMicros / 1000) + " ms): a screen never returned");
  }
}
