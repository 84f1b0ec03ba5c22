// The beeper: counted here, sounded by the back end.
#include "device/beeper.h"

#include "device/backend.h"
#include "device/clock.h"
#include "device/operation.h"

namespace {
int64_t beeps = 0;
}

void Beep() {
  device::BeginOperation();
  device::CatchUp();  // heard when the program's time says
  ++beeps;
  device::CurrentBackend().Beep();
}

int64_t device::BeepCount() { return beeps; }

void device::ResetBeepCount() { beeps = 0; }
