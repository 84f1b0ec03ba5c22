// A virtual clock's back end that says how long it has nothing to do is asked far less often, and
// the program sees exactly what it sees when the back end is asked at every operation: the same
// keys at the same polls, the same clock readings at the same program times, across seconds that
// fall between polls, a time of day set at the start and set back, and midnight.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "device/backend.h"
#include "device/clock.h"
#include "device/input.h"
#include "device/keyboard.h"
#include "device/machine.h"
#include "device/quiet_backend.h"

namespace {

constexpr int64_t ms = 1000;

// Input and changes of the time of day at set times of its own clock.
class TimedBackend final : public device::VirtualClockBackend {
 public:
  struct Event {
    int64_t atMicros;
    std::function<void(TimedBackend&)> action;
  };

  TimedBackend(bool tellsQuiet, std::vector<Event> events)
      : tellsQuiet(tellsQuiet), events(std::move(events)) {}

  void TakeEvents() override {
    ++calls;
    while (next < events.size() && nowMicros >= events[next].atMicros) events[next++].action(*this);
  }
  int64_t PassTime(int64_t micros) override {
    nowMicros += micros;
    TakeEvents();
    return micros;
  }
  int64_t QuietMicros() const override {
    if (!tellsQuiet) return 0;
    return next < events.size() ? events[next].atMicros - nowMicros
                                : std::numeric_limits<int64_t>::max() / 4;
  }

  int calls = 0;

 private:
  bool tellsQuiet;
  std::vector<Event> events;
  std::size_t next = 0;
};

std::vector<TimedBackend::Event> Events() {
  const auto key = [](const char* name) {
    return [name](TimedBackend&) { device::input::KeyTyped(name); };
  };
  return {
      // Seen at the first operation; seconds change between polls.
      {0, [](TimedBackend& b) { b.startOfDay = 8 * 3600.0 + 0.000037; }},
      {1'000'037, key("a")},
      {1'000'037, key("b")},
      {1'600'000, key("c")},  // at a poll's very time
      {2'500'111, [](TimedBackend& b) { b.startOfDay -= 5; }},
      // Seconds change at polls from here, midnight among them.
      {3'000'000, [](TimedBackend& b) { b.startOfDay = 24 * 3600.0 - 5.5; }},
      {5'999'999, key("d")},
  };
}

// Every poll's program time, time of day and key, and now and then the exact seconds.
std::vector<std::string> Polls(bool tellsQuiet, int* calls) {
  device::ResetMachine();
  TimedBackend backend(tellsQuiet, Events());
  device::InstallBackend(&backend);
  std::vector<std::string> seen;
  for (int poll = 0; device::ProgramMicros() < 7'000 * ms; ++poll) {
    std::string line = std::to_string(device::ProgramMicros()) + " " + TimeOfDay();
    line += " " + ReadKey();
    if (poll % 7 == 0) IdleStep();
    if (poll % 101 == 0) {
      char seconds[40];
      std::snprintf(seconds, sizeof seconds, " %a", SecondsSinceMidnight());
      line += seconds;
    }
    seen.push_back(line);
  }
  *calls = backend.calls;
  device::ResetMachine();
  return seen;
}

TEST(VirtualClockQuietTest, TheProgramSeesTheSameWhileTheBackEndIsAskedLess) {
  int askedEachTime = 0, toldQuiet = 0;
  const std::vector<std::string> reference = Polls(false, &askedEachTime);
  const std::vector<std::string> seen = Polls(true, &toldQuiet);
  ASSERT_EQ(seen.size(), reference.size());
  EXPECT_EQ(seen.front().substr(0, 11), "0 08:00:00 ");
  for (std::size_t poll = 0; poll < seen.size(); ++poll)
    ASSERT_EQ(seen[poll], reference[poll]) << "poll " << poll;
  EXPECT_GT(askedEachTime, 30'000);
  EXPECT_LT(toldQuiet, askedEachTime / 10);
}

// What a quiet back end said holds only for it: the next one installed is asked at the next
// operation, and its input is seen there.
TEST(VirtualClockQuietTest, ABackEndInstalledAfterAQuietOneIsAskedAtOnce) {
  device::ResetMachine();
  TimedBackend quiet(true, {});  // nothing to do, ever
  device::InstallBackend(&quiet);
  for (int poll = 0; poll < 10; ++poll) ReadKey();
  TimedBackend next(false, {{0, [](TimedBackend&) { device::input::KeyTyped("x"); }}});
  device::InstallBackend(&next);
  EXPECT_EQ(ReadKey(), "x");
  device::ResetMachine();
}

}  // namespace
