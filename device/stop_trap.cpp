// The STOP trap and the wish to quit, acted on at the start of the next device operation.
#include "device/stop_trap.h"

#include "device/clock.h"
#include "device/input.h"
#include "device/operation.h"

namespace {

enum class TrapState { disarmed, armed, suspended };

TrapState trapState = TrapState::disarmed;
bool pressPending = false;     // a press waiting for the next operation (armed)
bool pressRemembered = false;  // a press made while suspended
bool quitPending = false;

}  // namespace

void ArmStopTrap() {
  trapState = TrapState::armed;
  if (pressRemembered) {
    pressRemembered = false;
    pressPending = true;
  }
}

void SuspendStopTrap() {
  trapState = TrapState::suspended;
  pressPending = false;
}

void DisarmStopTrap() {
  trapState = TrapState::disarmed;
  pressPending = false;
  pressRemembered = false;
}

namespace device::input {

void StopKeyHit() {
  NoteInput(InputKind::stopOrQuit);
  switch (trapState) {
    case TrapState::armed: pressPending = true; break;
    case TrapState::suspended: pressRemembered = true; break;
    case TrapState::disarmed: break;
  }
}

void QuitWished() {
  NoteInput(InputKind::stopOrQuit);
  quitPending = true;
}

}  // namespace device::input

namespace device {

void ResetStopTrap() {
  DisarmStopTrap();
  quitPending = false;
}

void BeginOperation() {
  TakeEventsWhenDue();
  if (quitPending) {
    quitPending = false;
    throw QuitRequested{};
  }
  if (pressPending && trapState == TrapState::armed) {
    pressPending = false;
    throw StopKeyPressed{};
  }
}

}  // namespace device
