// The clock, and the fixed costs that make the program's polling loops take time.
#pragma once

#include <cstdint>
#include <string>

#include "device/backend.h"

std::string TimeOfDay();  // "hh:mm:ss"
double SecondsSinceMidnight();
// One empty step of a counted pause (the cat's turn).
void IdleStep();

namespace device {

// What one keyboard or mouse poll costs, and one idle step. A cat picture at catDelay 1000
// stays 0.1 s; the credits screen's 500-poll frames last as long.
inline constexpr int64_t pollCostMicros = 200;
inline constexpr int64_t idleStepMicros = 100;

// A wait that came back later than asked counts for at most this much more, on every back end.
inline constexpr int64_t maxLateMicros = 50'000;

// On a wall clock the program may run this far ahead of real time while it does nothing the
// player can see; then it sleeps.
inline constexpr int64_t aheadLimitMicros = 1'000'000;

// What a cost was spent on. A program that polls a kind of input every few hundred µs would
// see that input at once; between such polls (idle steps, polls of the other kind only) it is
// blind to it.
enum class Cost { keyboardPoll, mousePoll, idleStep };
// What arrived from the back end (device/input.h's callbacks say so).
enum class InputKind { key, pointer, stopOrQuit };

// Adds time the program owes for a cost; when it is paid is the clock's pacing (clock.cpp).
void OweTime(int64_t micros, Cost cost);
// Called before anything the player can see or hear (a change of the screen, a beep): on a
// wall clock, sleeps until real time has caught up with the program's time.
void CatchUp();
// An input event reached the device layer.
void NoteInput(InputKind kind);
// Whether a virtual clock's back end has nothing to do until the clock tells it of more time
// (Backend::QuietMicros). Read at every device operation, so kept here.
extern bool backendQuiet;
// Asks the back end for its pending input when that is due.
void TakeEventsWhenNotQuiet();
// Another back end is installed: the time held for the one before and what it said of its quiet
// are dropped, so the new one is asked at once.
void ForgetQuietTime();
// The start of a device operation: asks the back end for its pending input when that is due.
inline void TakeEventsWhenDue() {
  if (!(virtualClockInstalled && backendQuiet)) TakeEventsWhenNotQuiet();
}
// All the time the program's polls and idle steps have taken since the start. Reading it asks
// nothing of the back end, so input callbacks may use it.
int64_t ProgramMicros();
// All the costs owed since the start, none forgiven: the program time of a virtual clock, and of a
// recording (a replay on a virtual clock meets the same times). Read at every device operation
// of a recorded run, so kept here.
extern int64_t spentMicros;
inline int64_t SpentMicros() { return spentMicros; }
// No time owed and none passed: the clock as at start-up.
void ResetClock();

}  // namespace device
