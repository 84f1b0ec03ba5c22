// How the clock paces a wall clock: the program runs ahead while nothing can be seen and is back
// in step when it shows something; input it was watching for forgives the rest of a sleep, input
// it was blind to does not; late waits are capped; clock reads ask only when the answer changes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "device/backend.h"
#include "device/clock.h"
#include "device/input.h"
#include "device/keyboard.h"
#include "device/mouse.h"
#include "device/operation.h"
#include "device/screen.h"
#include "tests/support/machine_test.h"
#include "tests/support/wall_clock_recorder.h"

namespace {

using device::WaitKind;
constexpr int64_t ms = 1000;

void KeyPolls(int polls) {
  for (int poll = 0; poll < polls; ++poll) ReadKey();
}

void MousePolls(int polls) {
  int16_t y = 0, x = 0;
  bool left = false, right = false;
  for (int poll = 0; poll < polls; ++poll) MouseGetState(y, x, left, right);
}

void IdleSteps(int steps) {
  for (int step = 0; step < steps; ++step) IdleStep();
}

class ClockPacingTest : public MachineTest {
 protected:
  void TearDown() override {
    device::InstallBackend(&backend);
    MachineTest::TearDown();
  }

  WallClockRecorder recorder{3'600'000 * ms};
};

struct InputCase {
  const char* name;
  std::function<void()> polls;  // 100 ms of program time before the screen changes
  std::function<void()> input;  // arrives at 30 ms of real time
  int64_t changeAtMicros;       // real time when the change is made
};

// Input the program was watching for is seen when it comes; the rest of the run ahead is
// dropped. Input it was blind to (idle steps, polls of the other kind) leaves the sleep to run
// to the end of that blind stretch. Program time is real time again at the change.
TEST_F(ClockPacingTest, InputEndsASleepOnlyWhereTheProgramWouldHaveSeenIt) {
  const auto key = [] { device::input::KeyTyped("k"); };
  const auto motion = [] { device::input::PointerMoved(10, 10); };
  const InputCase cases[] = {
      {"key polls, a key", [] { KeyPolls(500); }, key, 30 * ms},
      {"key polls, a pointer motion", [] { KeyPolls(500); }, motion, 100 * ms},
      {"mouse polls, a pointer motion", [] { MousePolls(500); }, motion, 30 * ms},
      {"mouse polls, a key", [] { MousePolls(500); }, key, 100 * ms},
      {"idle steps, a key", [] { IdleSteps(1000); }, key, 100 * ms},
      {"idle steps, STOP", [] { IdleSteps(1000); }, [] { device::input::StopKeyHit(); }, 30 * ms},
      {"idle steps, a wish to quit", [] { IdleSteps(1000); }, [] { device::input::QuitWished(); },
       30 * ms},
      {"idle then key polls, a key while idle", [] { IdleSteps(500), KeyPolls(250); }, key,
       50 * ms},
      {"key polls then idle steps, a key", [] { KeyPolls(250), IdleSteps(500); }, key, 100 * ms},
      {"key polls, nothing", [] { KeyPolls(500); }, [] {}, 100 * ms},
  };
  for (const InputCase& c : cases) {
    SCOPED_TRACE(c.name);
    device::ResetMachine();
    recorder = WallClockRecorder{3'600'000 * ms};
    device::InstallBackend(&recorder);
    ASSERT_TRUE(MouseAvailable());
    recorder.At(30 * ms, c.input);
    c.polls();
    FillBox(0, 0, 9, 9, 1);
    EXPECT_NEAR(double(recorder.realMicros), double(c.changeAtMicros), 1000);
    EXPECT_NEAR(double(device::ProgramMicros()), double(recorder.realMicros), 1000);
    // A key that came during the sleep waits in the buffer.
    if (c.input.target_type() == typeid(key)) {
      EXPECT_EQ(ReadKey(), "k");
    }
  }
}

// A click that came while the program slept is dated when it came: one the program was watching
// for is seen; one 170 ms before the end of 200 ms of idle steps is stale, as on the machine.
TEST_F(ClockPacingTest, AClickDuringASleepIsDatedWhenItCame) {
  struct ClickCase {
    const char* name;
    std::function<void()> before;
    bool seen;
  };
  const ClickCase cases[] = {
      {"mouse polls", [] { MousePolls(1000); }, true},
      {"idle steps", [] { IdleSteps(2000); }, false},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    device::ResetMachine();
    recorder = WallClockRecorder{3'600'000 * ms};
    device::InstallBackend(&recorder);
    ASSERT_TRUE(MouseAvailable());
    recorder.At(30 * ms, [] {
      device::input::PointerButton(device::input::MouseButton::left, true);
      device::input::PointerButton(device::input::MouseButton::left, false);
    });
    c.before();
    FillBox(0, 0, 9, 9, 1);
    int16_t y = 0, x = 0;
    bool left = false, right = false;
    MouseGetState(y, x, left, right);
    EXPECT_EQ(left, c.seen);
  }
}

// The change is shown at its program time and at once; polling on, the program sleeps in long
// waits.
TEST_F(ClockPacingTest, AChangeIsShownWhenItIsMadeAndAStillScreenSleepsLong) {
  device::InstallBackend(&recorder);
  KeyPolls(500);
  FillBox(0, 0, 9, 9, 1);
  KeyPolls(5'000 * 5);                   // 5 s
  ASSERT_EQ(recorder.shown.size(), 2u);  // the screen as it started, then the change
  EXPECT_NEAR(double(recorder.shown[1].realMicros), 100 * ms, 1000);
  EXPECT_LE(recorder.waits, 7);
  EXPECT_NEAR(double(recorder.realMicros), 5'100 * ms - device::aheadLimitMicros,
              device::aheadLimitMicros);
}

struct LateCase {
  const char* name;
  int64_t firstWaitOff;      // how much later than asked the first wait comes back
  int64_t secondWaitMicros;  // program time of the second wait
};

// The first wait comes after the program ran aheadLimitMicros ahead. A late wait credits at most
// maxLateMicros more than asked: the rest of a stall is forgotten, not raced through.
TEST_F(ClockPacingTest, ALateWaitIsCreditedAtMostTheCapMore) {
  const int64_t limit = device::aheadLimitMicros, cap = device::maxLateMicros;
  const LateCase cases[] = {
      {"on time", 0, 2 * limit},
      {"20 ms late", 20 * ms, 2 * limit + 20 * ms},
      {"late by the cap", cap, 2 * limit + cap},
      {"a 10 s stall", 10'000 * ms, 2 * limit + cap},
  };
  for (const LateCase& c : cases) {
    SCOPED_TRACE(c.name);
    device::ResetMachine();
    backend = ScriptedBackend{};
    backend.waits = WaitKind::wallClock;
    backend.waitLimitMicros = 3'600'000 * ms;
    std::vector<int64_t> waitsAt;
    backend.onWait = [&](int64_t asked) {
      waitsAt.push_back(device::ProgramMicros());
      return waitsAt.size() == 1 ? asked + c.firstWaitOff : asked;
    };
    device::InstallBackend(&backend);
    while (waitsAt.size() < 2) ReadKey();
    EXPECT_EQ(waitsAt[0], limit);
    EXPECT_EQ(waitsAt[1], c.secondWaitMicros);
  }
}

// A virtual clock is asked at every operation. On a wall clock the waits deliver the input, and
// between them (running ahead, or busy without polling) it is asked at every 1024th operation.
TEST_F(ClockPacingTest, TheBackEndIsAskedForInputAtEveryOperationOrWhileBusyWithoutPolling) {
  struct AskCase {
    const char* name;
    WaitKind kind;
    int polls, operations, asks;
  };
  const AskCase cases[] = {
      {"virtual clock, polling", WaitKind::virtualClock, 300, 0, 300},
      {"virtual clock, drawing", WaitKind::virtualClock, 0, 10, 10},
      {"wall clock, polling", WaitKind::wallClock, 1'023, 0, 0},
      {"wall clock, polling on", WaitKind::wallClock, 1'024, 0, 1},
      {"wall clock, drawing", WaitKind::wallClock, 0, 3'000, 2},
      {"wall clock, polling then drawing", WaitKind::wallClock, 300, 724, 1},
  };
  for (const AskCase& c : cases) {
    SCOPED_TRACE(c.name);
    device::ResetMachine();
    backend = ScriptedBackend{};
    backend.waits = c.kind;
    bool waited = false;
    backend.onWait = [&](int64_t asked) {
      waited = true;
      return asked;
    };
    device::InstallBackend(&backend);
    while (!waited) ReadKey();
    backend.asks = 0;
    KeyPolls(c.polls);
    for (int operation = 0; operation < c.operations; ++operation) device::BeginOperation();
    EXPECT_EQ(backend.asks, c.asks);
  }
}

// Polling the clock and the keyboard for 3.5 s: the back end's clock is read once a second,
// when the answer changes, and each change comes on time.
TEST_F(ClockPacingTest, AClockReadThatKeepsItsSecondDoesNotAskTheBackEnd) {
  device::InstallBackend(&recorder);
  std::vector<int64_t> changes;
  std::string last = TimeOfDay();
  EXPECT_EQ(last, "12:00:00");
  while (device::ProgramMicros() < 3'500 * ms) {
    const std::string now = TimeOfDay();
    if (now != last) changes.push_back(recorder.realMicros);
    last = now;
    ReadKey();
  }
  EXPECT_EQ(last, "12:00:03");
  ASSERT_EQ(changes.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(double(changes[i]), (i + 1) * 1e6, 1000);
  EXPECT_EQ(recorder.clockReads, 4);
}

// A loop that reads only the clock, on a wall clock that moves 100 µs a read: it still sees the
// second change, as it reads the wall clock once it has read the same program time long.
TEST_F(ClockPacingTest, ALoopOnTheClockAloneSeesTheSecondChange) {
  struct BusyWallClock : device::VirtualClockBackend {
    device::WaitKind Waits() const override { return device::WaitKind::wallClock; }
    double SecondsSinceMidnight() override {
      nowMicros += 100;
      return VirtualClockBackend::SecondsSinceMidnight();
    }
  } wallClock;
  device::InstallBackend(&wallClock);
  const std::string start = TimeOfDay();
  while (TimeOfDay() == start) {
  }
  EXPECT_EQ(TimeOfDay(), "12:00:01");
  EXPECT_NEAR(double(wallClock.nowMicros), 1e6, 1000);
}

// The wall clock set back 5 s: the answers stay where they were until it has caught up.
TEST_F(ClockPacingTest, TheAnswerNeverGoesBack) {
  device::InstallBackend(&recorder);
  double lastSeconds = SecondsSinceMidnight();
  std::string lastText = TimeOfDay();
  while (device::ProgramMicros() < 9'000 * ms) {
    if (device::ProgramMicros() == 1'500 * ms) recorder.startOfDay -= 5;
    const double seconds = SecondsSinceMidnight();
    const std::string text = TimeOfDay();
    ASSERT_GE(seconds, lastSeconds) << "at " << device::ProgramMicros();
    ASSERT_GE(text, lastText) << "at " << device::ProgramMicros();
    lastSeconds = seconds, lastText = text;
    ReadKey();
  }
  EXPECT_EQ(lastText, "12:00:03");  // 9 s on, 5 s of them taken back
}

// The random seed's reads: a read in the same 1/32 s window asks nothing; a read in the next
// one asks the back end and is in step with it.
TEST_F(ClockPacingTest, SecondsSinceMidnightAsksOncePerThirtySecondOfASecond) {
  device::InstallBackend(&recorder);
  EXPECT_DOUBLE_EQ(SecondsSinceMidnight(), 12 * 3600.0);
  KeyPolls(100);  // 20 ms
  EXPECT_NEAR(SecondsSinceMidnight(), 12 * 3600.0 + 0.02, 1e-9);
  EXPECT_EQ(recorder.clockReads, 1);
  KeyPolls(100);  // 40 ms: the next window
  EXPECT_NEAR(SecondsSinceMidnight(), 12 * 3600.0 + 0.04, 1e-9);
  EXPECT_EQ(recorder.clockReads, 2);
  EXPECT_EQ(recorder.realMicros, 40 * ms);
}

}  // namespace
