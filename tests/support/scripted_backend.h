// The unit tests' back end: a virtual clock, input scripted at program times, the STOP key at a
// chosen operation, the files written, a mouse that can be taken away, and an end to a run that
// waits for input long after the script ran out.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "device/quiet_backend.h"

// Thrown when the program still runs long after the last scripted input: a screen that waits for
// input that never comes. It escapes the test body, which gtest reports as a failure.
class StillWaiting : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ScriptedBackend final : public device::VirtualClockBackend {
 public:
  // Program time the program may run on after the last scripted input (after the start, when
  // there is none) before StillWaiting ends the run. A test of a long screen may raise it.
  static constexpr int64_t defaultWaitLimitMicros = 10'000'000;
  int64_t waitLimitMicros = defaultWaitLimitMicros;
  // Whether the mouse driver is there.
  bool mouse = true;
  // What its waits are to the clock (a wall clock: owed time gathers before it is paid).
  device::WaitKind waits = device::WaitKind::virtualClock;
  // What the clock's waits become: given the time asked, returns the time that passed (default:
  // exactly that). A test of the pacing makes waits come back early or late here.
  std::function<int64_t(int64_t askedMicros)> onWait;
  // The clock's requests for input so far.
  int asks = 0;
  // The files the device layer reported written completely, in order.
  std::vector<std::string> written;
  // The saves begun (FileToReplace) and ended (SaveEnded), by path, in order; what runs when one
  // begins, before the save reads the file it replaces.
  std::vector<std::string> savesBegun, savesEnded;
  std::function<void(const std::string& path)> onSaveBegun;

  // Runs the action (typically device::input calls) once program time reaches atMicros; actions
  // at the same time run in the order given.
  void At(int64_t atMicros, std::function<void()> action);
  // Presses the STOP key as the operations-th device operation from now begins.
  void StopBeforeOperation(int operations);

  bool HasMouse() override { return mouse; }
  device::WaitKind Waits() const override { return waits; }
  void TakeEvents() override;
  int64_t PassTime(int64_t micros) override;
  void FileWritten(const std::string& path) override { written.push_back(path); }
  void FileToReplace(const std::string& path) override {
    savesBegun.push_back(path);
    if (onSaveBegun) onSaveBegun(path);
  }
  void SaveEnded(const std::string& path) override { savesEnded.push_back(path); }

 private:
  std::multimap<int64_t, std::function<void()>> pending;
  int64_t lastInputMicros = 0;
  int operationsToStop = 0;
  bool gaveUp = false;
};
