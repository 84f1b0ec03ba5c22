// The beeper.
#pragma once

#include <cstdint>

// One short beep of the standard pitch; returns at once.
void Beep();

namespace device {
int64_t BeepCount();  // beeps since the program started
void ResetBeepCount();
}  // namespace device
