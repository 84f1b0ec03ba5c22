// The headless back end: a virtual clock, input from a session script, no window, no sound.
#pragma once

// Only a back end, main() and the tests and tools that drive a back end may see this header.
#if !defined(MIRA_BACKEND_SIDE)
#error \
    "a back-end header: only the back ends and main() include it; the program and the device layer never do"
#endif

#include <istream>

#include "device/backend.h"
#include "device/backends/session_script.h"

namespace device {

// The exit status of a run whose script asked for an output (shot, text, beeps) that could not
// be written whole; a bad script line ends with 2.
constexpr int outputFailedStatus = 3;

class HeadlessBackend final : public Backend {
 public:
  HeadlessBackend(std::istream& script, bool hasMouse);

  bool HasMouse() override { return hasMouse; }
  WaitKind Waits() const override { return WaitKind::virtualClock; }
  void TakeEvents() override;
  int64_t PassTime(int64_t micros) override;
  // Nothing happens until the next script line is due.
  int64_t QuietMicros() const override { return dueMicros - nowMicros; }
  double SecondsSinceMidnight() override;
  void Beep() override {}
  void ShowPointer(bool) override {}
  void WarpPointer(int, int) override {}

 private:
  // Runs every command whose time has come; the end of the script ends the program.
  void RunDueCommands();
  void Execute(const ScriptCommand& command);

  ScriptReader reader;
  bool hasMouse;
  int64_t nowMicros = 0;             // virtual time since the start
  int64_t dueMicros = 0;             // when the next command runs
  double clockOffset = 12 * 3600.0;  // time of day at virtual time 0
};

}  // namespace device
