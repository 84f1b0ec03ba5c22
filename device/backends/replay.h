// The replay of a recording: the headless back end gives the program what the recorded run saw.
#pragma once

// Only a back end, main() and the tests and tools that drive a back end may see this header.
#if !defined(MIRA_BACKEND_SIDE)
#error \
    "a back-end header: only the back ends and main() include it; the program and the device layer never do"
#endif

#include <cstddef>
#include <string>

#include "device/backend.h"
#include "device/backends/recording_reader.h"

namespace device {

// The exit status of a replay that went otherwise than the recording: a screen check that
// differs, an operation reached at another program time, a clock read with no answer.
constexpr int replayDivergedStatus = 4;

// Replays `recording` on a virtual clock. Each event is handed over at the start of its device
// operation: a key (ReadKey returns it), a mouse poll's answer, STOP, a wish to quit, a clock
// answer (the clock's reads get it until the next), a screen check compared. Past the last line
// the run ends (status 0) with a line on stderr saying where; an `end` line ends it quietly.
class ReplayBackend final : public Backend {
 public:
  // `runningVersion`: this program's, named in a divergence's message when it is not the
  // recording's.
  ReplayBackend(recording::Recording recording, std::string runningVersion);

  bool HasMouse() override { return recorded.opening.hasMouse; }
  WaitKind Waits() const override { return WaitKind::virtualClock; }
  void TakeEvents() override { Play(); }
  int64_t PassTime(int64_t micros) override;
  // Nothing happens until the program time of the next event.
  int64_t QuietMicros() const override;
  double SecondsSinceMidnight() override;
  void Beep() override {}
  void ShowPointer(bool) override {}
  void WarpPointer(int, int) override {}

 private:
  // Hands over every event whose operation has come; stops the run where it went otherwise.
  void Play();
  void Apply(const recording::Event& event);
  [[noreturn]] void Diverged(int line, const std::string& what) const;

  recording::Recording recorded;
  std::string runningVersion;
  std::size_t next = 0;  // the next event to hand over
  int64_t nowMicros = 0;
  bool answered = false;  // a clock answer has been handed over
  double answer = 0;
};

}  // namespace device
