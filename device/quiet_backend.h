// The quiet back end: a virtual clock from noon, no window, no sound, a mouse. It runs when no
// other back end is installed (unit tests), and test back ends build on it.
#pragma once

#include "device/backend.h"

namespace device {

class VirtualClockBackend : public Backend {
 public:
  bool HasMouse() override { return true; }
  WaitKind Waits() const override { return WaitKind::virtualClock; }
  void TakeEvents() override {}
  int64_t PassTime(int64_t micros) override {
    nowMicros += micros;
    return micros;
  }
  double SecondsSinceMidnight() override { return startOfDay + double(nowMicros) / 1e6; }
  void Beep() override {}
  void ShowPointer(bool) override {}
  void WarpPointer(int, int) override {}

  int64_t nowMicros = 0;            // program time since the start
  double startOfDay = 12 * 3600.0;  // the time of day at the start
};

}  // namespace device
