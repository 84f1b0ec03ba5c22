// The simulated wall clock's back end: waits, input at real times, frames and beeps recorded.
#include "tests/support/wall_clock_recorder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "device/clock.h"
#include "device/screen.h"

namespace {

uint64_t HashOfScreen() {
  auto frame = std::make_unique<std::array<uint32_t, screen::width * screen::height>>();
  device::ComposeFrame(*frame);
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (uint32_t pixel : *frame) {
    hash ^= pixel;
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace

void WallClockRecorder::At(int64_t atMicros, std::function<void()> action) {
  pending.emplace(atMicros, std::move(action));
}

std::string WallClockRecorder::Recording() const {
  std::string text;
  for (const Shown& s : shown) {
    if (s.kind == Shown::Kind::frame) {
      text += "frame " + std::to_string(s.realMicros) + " " + std::to_string(s.programMicros) +
              " " + std::to_string(s.frameHash) + "\n";
    } else {
      text += "beep " + std::to_string(s.realMicros) + " " + std::to_string(s.programMicros) + "\n";
    }
  }
  return text;
}

bool WallClockRecorder::FramePending() const { return device::ScreenVersion() != presentedVersion; }

void WallClockRecorder::PresentIfDue() {
  if (!FramePending() || realMicros - lastPresentMicros < frameMicros) return;
  presentedVersion = device::ScreenVersion();
  lastPresentMicros = realMicros;
  shown.push_back({Shown::Kind::frame, realMicros, device::ProgramMicros(), HashOfScreen()});
}

bool WallClockRecorder::DeliverDue() {
  bool any = false;
  while (!pending.empty() && pending.begin()->first <= realMicros) {
    auto action = std::move(pending.begin()->second);
    pending.erase(pending.begin());
    action();
    any = true;
  }
  return any;
}

void WallClockRecorder::EndWhenDue() const {
  if (realMicros >= endMicros) throw RecordingEnded("the recording's time is up");
}

void WallClockRecorder::TakeEvents() {
  DeliverDue();
  PresentIfDue();
  EndWhenDue();
}

int64_t WallClockRecorder::PassTime(int64_t micros) {
  ++waits;
  const int64_t start = realMicros;
  int64_t end = start + std::max<int64_t>(micros, 0);
  // A frame due within a millisecond after the end is waited for, as on the desktop.
  const int64_t slot = lastPresentMicros + frameMicros;
  if (FramePending() && slot <= end + 1000) end = std::max(end, slot);
  for (;;) {
    PresentIfDue();
    if (DeliverDue() || realMicros >= end) break;
    int64_t next = end;
    if (FramePending()) next = std::min(next, lastPresentMicros + frameMicros);
    if (!pending.empty()) next = std::min(next, pending.begin()->first);
    realMicros = std::max(realMicros, next);
  }
  PresentIfDue();
  EndWhenDue();
  return realMicros - start;
}

int64_t WallClockRecorder::FrameDueInMicros() {
  if (!FramePending()) return -1;
  return std::max<int64_t>(0, lastPresentMicros + frameMicros - realMicros);
}

double WallClockRecorder::SecondsSinceMidnight() {
  ++clockReads;
  return startOfDay + double(realMicros) / 1e6;
}

void WallClockRecorder::Beep() {
  shown.push_back({Shown::Kind::beep, realMicros, device::ProgramMicros(), 0});
}
