// A back end on a simulated wall clock that records what is presented when: real time moves only
// in its waits, input comes at real times, frames are shown with the desktop's policy.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "device/backend.h"

// Thrown from the back end once real time reaches the end of the recording.
class RecordingEnded : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class WallClockRecorder final : public device::Backend {
 public:
  static constexpr int64_t frameMicros = 16'667;  // at most one frame per display refresh

  struct Shown {
    enum class Kind { frame, beep } kind;
    int64_t realMicros;
    int64_t programMicros;
    uint64_t frameHash;  // of the composed frame (0 for a beep)
  };

  explicit WallClockRecorder(int64_t endMicros) : endMicros(endMicros) {}

  // Runs the action (device::input calls) once real time reaches atMicros; an action that is
  // due ends the wait it falls in, as input does.
  void At(int64_t atMicros, std::function<void()> action);

  // The record as text: one line per frame or beep, "frame REAL PROGRAM HASH" / "beep REAL
  // PROGRAM".
  std::string Recording() const;

  bool HasMouse() override { return true; }
  device::WaitKind Waits() const override { return device::WaitKind::wallClock; }
  void TakeEvents() override;
  int64_t PassTime(int64_t micros) override;
  int64_t FrameDueInMicros() override;
  double SecondsSinceMidnight() override;
  void Beep() override;
  void ShowPointer(bool) override {}
  void WarpPointer(int, int) override {}

  std::vector<Shown> shown;
  int waits = 0;       // PassTime calls: the process's wakes on a real clock
  int clockReads = 0;  // SecondsSinceMidnight calls
  int64_t realMicros = 0;
  double startOfDay =
      12 * 3600.0;  // the wall clock's time of day at real time 0 (a test may step it)

 private:
  bool FramePending() const;
  void PresentIfDue();
  // Runs the actions due by now; true when there was one.
  bool DeliverDue();
  void EndWhenDue() const;

  std::multimap<int64_t, std::function<void()>> pending;
  int64_t endMicros;
  int64_t lastPresentMicros = -frameMicros;
  uint64_t presentedVersion = ~uint64_t{0};
};
