// The clock and the owed time of polls and idle steps, paid to the back end in waits.
#include "device/clock.h"

#include <cmath>
#include <cstdio>

#include "device/backend.h"
#include "device/operation.h"

namespace {
int64_t owedMicros = 0;
int64_t programMicros = 0;
}

namespace device {

int64_t ProgramMicros() { return programMicros; }

void ResetClock() {
  owedMicros = 0;
  programMicros = 0;
}

void OweTime(int64_t micros) {
  programMicros += micros;
  owedMicros += micros;
  Backend& backend = CurrentBackend();
  // Input that arrives during a wait ends it early; the rest stays owed for the next payment,
  // so the program polls again at once and sees the input.
  if (owedMicros > 0 && owedMicros >= backend.PaymentInterval()) owedMicros -= backend.PassTime(owedMicros);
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
