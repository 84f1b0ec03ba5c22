// The STOP trap and the wish to quit, acted on at the start of the next device operation.
#include "device/stop_trap.h"

#include "device/clock.h"
#include "device/input.h"
#include "device/operation.h"
#include "device/recording.h"

namespace {

enum class TrapState { disarmed, armed, suspended };

// All the trap keeps, with its start-up values; ResetStopTrap puts a fresh one in place.
struct StopTrapState {
  TrapState trapState = TrapState::disarmed;
  bool pressPending = false;     // a press waiting for the next operation (armed)
  bool pressRemembered = false;  // a press made while suspended
  bool quitPending = false;
};

StopTrapState state;

}  // namespace

void ArmStopTrap() {
  state.trapState = TrapState::armed;
  if (state.pressRemembered) {
    state.pressRemembered = false;
    state.pressPending = true;
  }
}

void SuspendStopTrap() {
  state.trapState = TrapState::suspended;
  state.pressPending = false;
}

void DisarmStopTrap() {
  state.trapState = TrapState::disarmed;
  state.pressPending = false;
  state.pressRemembered = false;
}

namespace device::input {

void StopKeyHit() {
  NoteInput(InputKind::stopOrQuit);
  switch (state.trapState) {
    case TrapState::armed: state.pressPending = true; break;
    case TrapState::suspended: state.pressRemembered = true; break;
    case TrapState::disarmed: break;
  }
}

void QuitWished() {
  NoteInput(InputKind::stopOrQuit);
  state.quitPending = true;
}

}  // namespace device::input

namespace device {

void ResetStopTrap() { state = StopTrapState{}; }

int64_t operationCount = 0;

void BeginOperation() {
  ++operationCount;
  if (recording::on) recording::OperationBegins();
  TakeEventsWhenDue();
  if (state.quitPending) {
    state.quitPending = false;
    if (recording::on) recording::NoteQuit();
    throw QuitRequested{};
  }
  if (state.pressPending && state.trapState == TrapState::armed) {
    state.pressPending = false;
    if (recording::on) recording::NoteStop();
    throw StopKeyPressed{};
  }
}

}  // namespace device
