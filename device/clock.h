// The clock, and the fixed costs that make the program's polling loops take time.
#pragma once

#include <cstdint>
#include <string>

std::string TimeOfDay();        // "hh:mm:ss"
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

// Adds time the program owes; it is paid to the back end in waits (see Backend::PassTime).
void OweTime(int64_t micros);
// The start of a device operation: asks the back end for its pending input when that is due.
void TakeEventsWhenDue();
// All the time the program's polls and idle steps have taken since the start. Reading it asks
// nothing of the back end, so input callbacks may use it.
int64_t ProgramMicros();
// No time owed and none passed: the clock as at start-up.
void ResetClock();

}  // namespace device
